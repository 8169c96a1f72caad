/*
 * Carries out the year-end renumbering of readers' registration numbers (olvaso.nyilvszam), one
 * step at a time. For each Step, the helpers give the button caption, the confirmation text, the
 * select of the rows it works on and its status texts. run reads those rows first, then deletes or
 * renumbers them inside one transaction, reporting progress through an optional callback. The file
 * also holds the removal of old statistics rows and the plain-text yearly and old-reader lists.
 * saveList writes those lists as a fixed-pitch RTF document.
 */
#include "shell/YearEnd.h"

#include "db/Prepared.h"
#include "platform/Rtf.h"

#include <QFont>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

namespace zentar::shell::yearend {

namespace {

// The generation a renumbering step reads and the one it writes.
struct Renumbering {
    int from;
    int to;
    // The status prefix that foundStatus appends the row count to.
    const char* status;
};

// Only the four renumbering steps have a mapping. DeleteOld and ResetCurrent fall to the zero
// default, which callers never read: run uses `to` only outside those two steps, and confirmation
// handles them before calling this.
Renumbering renumbering(Step step)
{
    switch (step) {
    case Step::ToMinus4:
        return { -3, -4, "Négy éve beiratkozott olvasók: " };
    case Step::ToMinus3:
        return { -2, -3, "Három éve beiratkozott olvasók: " };
    case Step::ToMinus2:
        return { -1, -2, "Két éve beiratkozott olvasók: " };
    case Step::ToMinus1:
        return { 0, -1, "Tavaly beiratkozott olvasók: " };
    default:
        return { 0, 0, "" };
    }
}

// In a step of 450 rows, progress is reported after the 200th and the 400th row.
constexpr int kProgressEvery = 200;

QString text(const QVariantMap& row, const char* column)
{
    // A column absent from the row yields an empty string, because the invalid QVariant converts
    // to "".
    return row.value(QLatin1String(column)).toString().trimmed();
}

// Parts that are present, joined by a separator (an absent part leaves no separator behind).
QString joinPresent(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& p : parts) {
        if (!p.isEmpty())
            present << p;
    }
    // For example, ("", "Town") joined by " " gives "Town", not " Town".
    return present.join(separator);
}

} // namespace

QString caption(Step step)
{
    switch (step) {
    case Step::DeleteOld:
        return QStringLiteral("Az 5 évnél régebbi olvasók törlése");
    case Step::ToMinus4:
        return QStringLiteral("A 4 éve beiratkozottak nyilvántartási száma -4 re állítása");
    case Step::ToMinus3:
        return QStringLiteral("A 3 éve beiratkozottak nyilvántartási száma -3 re állítása");
    case Step::ToMinus2:
        return QStringLiteral("A 2 éve beiratkozottak nyilvántartási száma -2 re állítása");
    case Step::ToMinus1:
        return QStringLiteral("Az 1 éve beiratkozottak nyilvántartási száma -1 re állítása");
    case Step::ResetCurrent:
        return QStringLiteral("Az aktuális nyilvántartási számok nullázása");
    }
    // Reached only for a value outside the enumerators, which then gets an empty caption.
    return {};
}

QString confirmation(Step step)
{
    // DeleteOld opens the sequence, so its text describes every later step as well. The other
    // steps share the warning about running them in order.
    if (step == Step::DeleteOld) {
        return QStringList { QStringLiteral("Csak ha új évet kezd, akkor nyomja meg az OK gombot!"),
            QStringLiteral("Az idén beiratkozottak sorszáma lenullázódik,"),
            QStringLiteral("akik tavaly óta nem voltak, azoké -1 lesz,"),
            QStringLiteral("a tavaly előttieké -2, a két éve beiratkozottaké -3,"),
            QStringLiteral("a három éve beiratkozottaké -4, és a 4 éve nem voltaké törlődik.") }
            .join(QLatin1Char('\n'));
    }
    const QString order = QStringLiteral("Ha az előző lépést még nem futtatta le, két év olvasói összekeverednek!");
    if (step == Step::ResetCurrent) {
        return QStringLiteral("Az idén beiratkozott olvasók nyilvántartási száma 0 lesz "
                              "(a közös vonalkódúaké marad, ezeket a vonalkod.rtf sorolja fel).\n%1\nFolytatja?")
            .arg(order);
    }
    // For ToMinus3 this reads "A -2 ... számú olvasók ... -3 lesz". ResetCurrent has returned
    // above, so the zero default of renumbering never shows here.
    const Renumbering r = renumbering(step);
    return QStringLiteral("A %1 nyilvántartási számú olvasók nyilvántartási száma %2 lesz.\n%3\nFolytatja?")
        .arg(r.from)
        .arg(r.to)
        .arg(order);
}

// Every branch selects sorszam, nyilvszam and vonalkod in the same order, because run reads the
// serial at index 0 and the barcode at index 2. DeleteOld also adds keskod, at index 4.
QString rowsSelect(Step step)
{
    switch (step) {
    case Step::DeleteOld:
        return QStringLiteral("select sorszam, nyilvszam, vonalkod, nev, keskod from olvaso "
                              "where nyilvszam = -4 and keskod = 0 order by sorszam");
    // ToMinus1 and ResetCurrent skip readers with an empty barcode (vonalkod > ''). The older
    // generations are moved regardless of barcode.
    case Step::ToMinus1:
        return QStringLiteral("select sorszam, nyilvszam, vonalkod, nev from olvaso "
                              "where nyilvszam = 0 and vonalkod > '' order by sorszam");
    case Step::ResetCurrent:
        return QStringLiteral("select sorszam, nyilvszam, vonalkod, nev from olvaso "
                              "where nyilvszam > 0 and vonalkod > '' order by sorszam");
    default:
        // ToMinus4, ToMinus3 and ToMinus2 reach this branch. For ToMinus3, `from` is -2, so the
        // select reads "where nyilvszam = -2".
        return QStringLiteral("select sorszam, nyilvszam, vonalkod, nev from olvaso where nyilvszam = %1 "
                              "order by sorszam")
            .arg(renumbering(step).from);
    }
}

QString foundStatus(Step step, int count)
{
    switch (step) {
    case Step::DeleteOld:
        return QStringLiteral("Öt éve beiratkozott olvasók törlése - ha nincs náluk dokumentum %1").arg(count);
    case Step::ResetCurrent:
        return QStringLiteral("Aktuális évben beiratkozott olvasók: %1").arg(count);
    default:
        // For example, ToMinus4 with 12 rows gives "Négy éve beiratkozott olvasók: 12".
        return QString::fromUtf8(renumbering(step).status) + QString::number(count);
    }
}

Result run(db::Connection& db, Step step, const std::function<void(const QString&)>& status)
{
    // `status` defaults to an empty std::function, so every report is guarded and run also works
    // without a listener.
    auto say = [&](const QString& text) {
        if (status)
            status(text);
    };
    Result result;
    // commit is reached only after every write has succeeded. A thrown database error leaves run
    // before that line.
    db::Transaction transaction(db);
    // The step's readers are read first; the writes below never change which rows they are.
    QList<std::pair<int, QString>> readers; // serial number, barcode
    {
        // The select's scope ends here, so its query object is gone before the deletes or updates
        // start on the same connection.
        db::Prepared select(db, rowsSelect(step));
        QSqlQuery& q = select.run();
        while (q.next())
            readers << std::pair<int, QString> { q.value(0).toInt(), q.value(2).toString() };
    }
    result.found = int(readers.size());
    say(foundStatus(step, result.found));

    if (step == Step::DeleteOld) {
        // "first 1 1" returns a single constant row when any loan exists, so the scalar is valid
        // exactly when the lookup matched something.
        db::Prepared loans(db, QStringLiteral("select first 1 1 from kolcson where olvkod = ?"));
        db::Prepared remove(db, QStringLiteral("delete from olvaso where id = ?"));
        for (int i = 0; i < readers.size(); ++i) {
            const auto& [serial, barcode] = readers.at(i);
            // A reader is deleted only when the loan lookup, keyed by its barcode, returns no row.
            // The removal is keyed by the reader's serial number.
            if (!loans.scalar({ barcode }).isValid()) {
                remove.run({ serial });
                ++result.changed;
            }
            // This reports the rows still left. With 450 rows it says "250 db" after the 200th and
            // "50 db" after the 400th.
            if ((i + 1) % kProgressEvery == 0)
                say(QStringLiteral("%1 db").arg(readers.size() - i - 1));
        }
        result.finalStatus = QStringLiteral("%1 db törölve").arg(result.changed);
    } else {
        const bool reset = step == Step::ResetCurrent;
        // ResetCurrent writes 0. The other renumbering steps write their generation's target, for
        // example -4 for ToMinus4.
        const int to = reset ? 0 : renumbering(step).to;
        db::Prepared update(db, QStringLiteral("update olvaso set nyilvszam = ? where id = ?"));
        db::Prepared holders(db, QStringLiteral("select count(*) from olvaso where vonalkod = ?"));
        QSet<QString> shared;
        for (int i = 0; i < readers.size(); ++i) {
            const auto& [serial, barcode] = readers.at(i);
            // Only ResetCurrent checks sharing. A barcode held by two or more readers leaves each
            // of its selected holders unchanged. The set makes sure each barcode goes into
            // sharedBarcodes only once: three holders of one barcode give one entry and no
            // updates.
            if (reset && holders.scalar({ barcode }).toInt() > 1) {
                if (!shared.contains(barcode)) {
                    shared.insert(barcode);
                    result.sharedBarcodes << barcode;
                }
            } else if (serial > 0) {
                update.run({ to, serial });
                ++result.changed;
            } else {
                ++result.withoutSerial;
                say(QStringLiteral("Nincs sorszáma"));
            }
            // For renumbering, progress repeats the found status with the rows handled so far, for
            // example "…: 450 / 200".
            if ((i + 1) % kProgressEvery == 0)
                say(QStringLiteral("%1 / %2").arg(foundStatus(step, result.found)).arg(i + 1));
        }
        result.finalStatus = reset
            ? QStringLiteral("Olvasók sorszámának nullázása befejeződött!")
            : QStringLiteral("%1 / %2 db átszámozva").arg(foundStatus(step, result.found)).arg(result.changed);
    }
    transaction.commit();
    // Reported only after a successful commit, so listeners never see the final status of a
    // rolled-back step.
    say(result.finalStatus);
    return result;
}

QDate statisticsLimit(const QDate& today)
{
    // Any day of year Y gives January 1 of year Y-4. Rows dated in years Y-4 to Y are kept.
    return QDate(today.year() - 4, 1, 1);
}

int deleteOldStatistics(db::Connection& db, const QDate& today)
{
    const QDate limit = statisticsLimit(today);
    db::Transaction transaction(db);
    // The returned count is the sum of the rows removed from both tables, with the same limit
    // applied to each.
    int removed = db.exec(QStringLiteral("delete from forgstat where datum < ?"), { limit }).numRowsAffected();
    removed += db.exec(QStringLiteral("delete from keresstat where datum < ?"), { limit }).numRowsAffected();
    transaction.commit();
    return removed;
}

QList<QVariantMap> yearlyReaders(db::Connection& db, int year)
{
    // The whole year, January 1 included.
    return db.rows(QStringLiteral("select id, vonalkod, nev, allirsz, allvaros, allcim, beirdatum from olvaso "
                                  "where beirdatum >= ? and beirdatum < ? order by nev"),
        { QDate(year, 1, 1), QDate(year + 1, 1, 1) });
}

QString yearlyLine(int number, const QVariantMap& reader)
{
    QString line = QStringLiteral("%1.  %2").arg(number, 4).arg(text(reader, "nev"));
    // The postal code and town are joined by a space, and that place is then joined to the street
    // address by ", ". Missing parts leave no stray separators.
    const QString place = joinPresent({ text(reader, "allirsz"), text(reader, "allvaros") }, QStringLiteral(" "));
    const QString address = joinPresent({ place, text(reader, "allcim") }, QStringLiteral(", "));
    if (!address.isEmpty())
        line += QStringLiteral("   ") + address;
    return line + QStringLiteral("    ") + text(reader, "vonalkod");
}

// Readers with a blank name are skipped. Numbering follows the lines already written, so the
// numbers have no gaps.
QStringList yearlyList(db::Connection& db, int year)
{
    QStringList lines;
    for (const QVariantMap& reader : yearlyReaders(db, year)) {
        if (!text(reader, "nev").isEmpty())
            lines << yearlyLine(int(lines.size()) + 1, reader);
    }
    return lines;
}

QString generationLabel(int registrationNumber)
{
    // The label names the year of registration one step older than the number suggests: 0 is last
    // year, -1 two years ago, down to -4 five years ago.
    switch (registrationNumber) {
    case 0:
        return QStringLiteral("tavaly");
    case -1:
        return QStringLiteral("2 éve");
    case -2:
        return QStringLiteral("3 éve");
    case -3:
        return QStringLiteral("4 éve");
    case -4:
        return QStringLiteral("5 éve");
    default:
        return {};
    }
}

QString oldReaderLine(int number, const QVariantMap& reader)
{
    QString line = QStringLiteral("%1.  %2").arg(number, 4).arg(text(reader, "nev"));
    // Unlike yearlyLine, this line leaves out the postal code and shows only town and street.
    const QString address = joinPresent({ text(reader, "allvaros"), text(reader, "allcim") }, QStringLiteral(", "));
    if (!address.isEmpty())
        line += QStringLiteral("   ") + address;
    return line + QStringLiteral("    ") + text(reader, "vonalkod") + QStringLiteral("    ")
        + generationLabel(reader.value(QStringLiteral("nyilvszam")).toInt());
}

QStringList oldReadersList(db::Connection& db)
{
    // The heading is the first line, and the reader numbers start after it at 1.
    QStringList lines { oldReadersHeading() };
    const QList<QVariantMap> readers
        = db.rows(QStringLiteral("select sorszam, nyilvszam, vonalkod, nev, allvaros, allcim from olvaso "
                                 "where nyilvszam <= 0 order by nyilvszam, nev"));
    int number = 0;
    for (const QVariantMap& reader : readers) {
        if (!text(reader, "nev").isEmpty())
            lines << oldReaderLine(++number, reader);
    }
    return lines;
}

bool saveList(const QStringList& lines, const QString& path, QString* error)
{
    QTextDocument document;
    QFont font(QStringLiteral("Courier New"));
    // The TypeWriter hint asks for a fixed-pitch substitute where Courier New is not installed, so
    // the columns stay aligned.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        // A block is inserted only between lines, so the document has no trailing empty paragraph.
        // An empty list saves an empty document.
        if (i > 0)
            cursor.insertBlock();
        // Each insert carries the format explicitly, so every line uses the 10-point font and not
        // only the document default.
        cursor.insertText(lines.at(i), format);
    }
    return platform::rtf::save(document, path, error);
}

} // namespace zentar::shell::yearend
