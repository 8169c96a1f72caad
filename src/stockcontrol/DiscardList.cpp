/*
 * Handles the discard lists of stock control, stored as rows of `selejtj` grouped by list number
 * (`jegyzek`). It supplies the list, insert, update and delete SQL for a list's lines, looks up an
 * item in the inventory book (`lkonyv`) and the copies (`kpld`) before it goes on a list, and
 * writes a list off. Writing off removes the copy and, for its last copy, the catalogue record,
 * then marks or creates the inventory line. Every item is named by document type, an optional
 * letter and a number, through the paired `itemCondition` and `itemParams`. The rest builds the
 * texts of saved files, tallies rows by subject and reason, and gives the help text.
 */
#include "stockcontrol/DiscardList.h"

#include "db/Keys.h"
#include "db/Like.h"
#include "reports/Formats.h"

namespace zentar::stockcontrol::discard {

namespace {

// Microfilm is the one document type whose write-off skips the copy and catalogue rows and goes
// straight to the inventory line.
const QString kMicrofilm = QStringLiteral("Mikrofilm");

// "doktipus = ? [and lbetu = ?] and lszam = ?": the letter takes part only when it is given.
QString itemCondition(const QString& letter)
{
    return letter.isEmpty() ? QStringLiteral("doktipus = ? and lszam = ?")
                            : QStringLiteral("doktipus = ? and lbetu = ? and lszam = ?");
}

// Must give its values in the order and number of `itemCondition`'s placeholders: letter "A" with
// number 12 gives (type, "A", 12) for three "?", and an empty letter gives (type, 12) for two.
db::Params itemParams(const QString& type, const QString& letter, qint64 number)
{
    if (letter.isEmpty())
        return { type, number };
    return { type, letter, number };
}

// A null value or one of only spaces counts as absent, so an inventory line whose `tnyt` is "  "
// still counts as in stock.
bool present(const QVariant& v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Blank text is stored as null, so the cell stays empty; present text is passed on untrimmed.
QVariant textOrNull(const QVariant& v)
{
    return present(v) ? QVariant(v.toString()) : QVariant();
}

// Gives "A 12" with a letter and "12" without one, for the notes of the write-off status.
QString itemLabel(const QString& letter, qint64 number)
{
    return letter.isEmpty() ? QString::number(number) : letter + QLatin1Char(' ') + QString::number(number);
}

} // namespace

QStringList documentTypes()
{
    return { QStringLiteral("Könyv"), QStringLiteral("AV"), QStringLiteral("Multimédia"), QStringLiteral("Hangzó"),
        QStringLiteral("Szakdolgozat"), QStringLiteral("Periodika"), kMicrofilm };
}

QStringList reasons()
{
    return { QStringLiteral("Elhasználódás"), QStringLiteral("Elavulás"), QStringLiteral("Fölös példány"),
        QStringLiteral("Elveszett"), QStringLiteral("Vis major") };
}

// The order matters: `count` uses each reason's index here as its slot in `Counters::reason`, so
// the five reasons take slots 0 to 4 and the shortage reason slot 5.
QStringList allReasons()
{
    return reasons() << shortageReason();
}

Statement listStatement(const QString& list, Order order)
{
    // By default lines sort by letter descending, then by number; any order other than Author or
    // Title keeps this.
    QString orderBy = QStringLiteral("lbetu desc, lszam");
    if (order == Order::Author)
        orderBy = QStringLiteral("szerzo");
    else if (order == Order::Title)
        orderBy = QStringLiteral("cim");
    // Only fixed column names go into the text; the list number is bound as a parameter, and `id`
    // breaks ties so lines of the same author or title keep a steady order.
    return { QStringLiteral("select * from selejtj where jegyzek = ? order by %1, id").arg(orderBy), { list } };
}

QString insertSql()
{
    // The key is supplied by the caller; `addLine` takes it from `nextKey`.
    return QStringLiteral("insert into selejtj (id, jegyzek, doktipus, lbetu, lszam, lszam2, szerzo, cim, db, ar, "
                          "pnem, szakj, raktj, lhely, torles) values (:id, :jegyzek, :doktipus, :lbetu, :lszam, "
                          ":lszam2, :szerzo, :cim, :db, :ar, :pnem, :szakj, :raktj, :lhely, :torles)");
}

QString updateSql()
{
    // `old_id` is separate from `id`, so an update can also change the line's key.
    return QStringLiteral("update selejtj set jegyzek = :jegyzek, doktipus = :doktipus, lbetu = :lbetu, "
                          "lszam = :lszam, lszam2 = :lszam2, szerzo = :szerzo, cim = :cim, db = :db, ar = :ar, "
                          "pnem = :pnem, szakj = :szakj, raktj = :raktj, lhely = :lhely, torles = :torles "
                          "where id = :old_id");
}

QString deleteSql()
{
    return QStringLiteral("delete from selejtj where id = :old_id");
}

QString Totals::sumText() const
{
    // A sum of zero or less shows as a plain "0"; only a positive sum goes through `decimalText`.
    return sum > 0 ? reports::decimalText(sum) : QStringLiteral("0");
}

Totals totals(db::Connection& db, const QString& list)
{
    // `sum` skips null prices; for a list with no lines `sum(ar)` is null and reads as 0, while
    // `lines` is 0.
    Totals t;
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("select sum(ar) as total, count(*) as lines from selejtj where jegyzek = ?"), { list });
    if (!rows.isEmpty()) {
        t.sum = rows.first().value(QStringLiteral("total")).toDouble();
        t.lines = rows.first().value(QStringLiteral("lines")).toInt();
    }
    return t;
}

Lookup findItem(db::Connection& db, const QString& type, const QString& letter, qint64 number)
{
    Lookup lookup;
    const QList<QVariantMap> lines
        = db.rows(QStringLiteral("select * from lkonyv where %1 order by id").arg(itemCondition(letter)),
            itemParams(type, letter, number));
    // With no inventory line the copies are counted, to tell a copy that lacks its inventory line
    // from an item not registered at all.
    if (lines.isEmpty()) {
        const int copies = db.scalar(QStringLiteral("select count(*) from kpld where %1").arg(itemCondition(letter)),
                                 itemParams(type, letter, number))
                               .toInt();
        lookup.result = copies > 0 ? Lookup::Result::CopyOnly : Lookup::Result::NotRegistered;
        lookup.message = copies > 0
            ? QStringLiteral("A dokumentum példányadata megvan, azonban nem szerepel a leltárkönyvben!")
            : QStringLiteral("A dokuemntum nem szerepel a nyilvántartásban!");
        return lookup;
    }
    // A line still in stock is the one to put on the list; only when every line found carries
    // a deletion number has the item been written off already.
    for (const QVariantMap& line : lines) {
        if (!present(line.value(QStringLiteral("tnyt")))) {
            lookup.result = Lookup::Result::Found;
            lookup.line = line;
            // `count` is every inventory line matched, written-off ones included: three lines of
            // which one is in stock give Found with a count of 3.
            lookup.count = int(lines.size());
            return lookup;
        }
    }
    lookup.result = Lookup::Result::AlreadyDiscarded;
    // For an item already written off, the first line by id is handed back for display.
    lookup.line = lines.first();
    lookup.message = QStringLiteral("A dokumentum már selejtezésre került!");
    return lookup;
}

QString earlierList(db::Connection& db, const QString& type, const QString& letter, qint64 number)
{
    // Looks for the earliest discard line of the same item, so the caller can warn with
    // `earlierWarning` about the list that already holds it.
    return db
        .scalar(QStringLiteral("select first 1 jegyzek from selejtj where %1 order by id").arg(itemCondition(letter)),
            itemParams(type, letter, number))
        .toString();
}

QString earlierWarning(const QString& list)
{
    return QStringLiteral("Ilyen leltári számú dokumentum már selejtezésre került! Jegyzékszám: ") + list;
}

int addLine(db::Connection& db, const NewLine& line)
{
    const QVariantMap& f = line.found;
    // A price or second number of zero or less is stored as null, like an empty cell.
    auto positive = [](const QVariant& v) { return !v.isNull() && v.toDouble() > 0 ? v : QVariant(); };
    // Key and row in one transaction: another workstation adding a line meanwhile gets the next key.
    int id = 0;
    db::writeWithNewKeys(db, [&] {
        // The key is taken inside the write so the insert uses it; `id` keeps it for the return
        // value.
        id = db::nextKey(db, QStringLiteral("selejtj"), QStringLiteral("id"));
        db.execNamed(insertSql(),
            {
                { QStringLiteral("id"), id },
                { QStringLiteral("jegyzek"), line.list },
                { QStringLiteral("doktipus"), line.type },
                { QStringLiteral("lbetu"), line.letter.isEmpty() ? QVariant() : QVariant(line.letter) },
                { QStringLiteral("lszam"), line.number > 0 ? QVariant(line.number) : QVariant() },
                { QStringLiteral("lszam2"), positive(f.value(QStringLiteral("lszam2"))) },
                { QStringLiteral("szerzo"), textOrNull(f.value(QStringLiteral("szerzo"))) },
                { QStringLiteral("cim"), textOrNull(f.value(QStringLiteral("cim"))) },
                { QStringLiteral("db"), line.count },
                { QStringLiteral("ar"), positive(f.value(QStringLiteral("ar"))) },
                { QStringLiteral("pnem"), textOrNull(f.value(QStringLiteral("pnem"))) },
                { QStringLiteral("szakj"), textOrNull(f.value(QStringLiteral("szakj"))) },
                { QStringLiteral("raktj"), textOrNull(f.value(QStringLiteral("raktj"))) },
                { QStringLiteral("lhely"), textOrNull(f.value(QStringLiteral("lhely"))) },
                { QStringLiteral("torles"), line.reason },
            });
    });
    return id;
}

WriteOffResult writeOff(db::Connection& db, const QString& list, const std::function<void(int, int)>& progress)
{
    WriteOffResult result;
    QString notes;
    const QList<QVariantMap> lines
        = db.rows(QStringLiteral("select * from selejtj where jegyzek = ? order by id"), { list });
    int done = 0;
    for (const QVariantMap& line : lines) {
        // The letter is trimmed and cut to 10 characters before it is matched against the copies
        // and the inventory book.
        const QString letter = line.value(QStringLiteral("lbetu")).toString().trimmed().left(10);
        const qint64 number = line.value(QStringLiteral("lszam")).toLongLong();
        const QString type = line.value(QStringLiteral("doktipus")).toString().trimmed();
        if (number <= 0 || type.isEmpty()) {
            // A line that cannot name its item is left alone and said so; the run goes on.
            ++result.skipped;
            // The note names the item by its number when known, otherwise by up to 30 characters
            // of its title, or "üres tétel" when that too is empty.
            const QString what
                = number > 0 ? itemLabel(letter, number) : line.value(QStringLiteral("cim")).toString().left(30);
            notes += QStringLiteral(" Kihagyva: ") + (what.isEmpty() ? QStringLiteral("üres tétel") : what);
        } else {
            // The copy, the record with its index rows and the inventory line change together or
            // not at all.
            db::Transaction transaction(db);
            bool lent = false;
            if (type != kMicrofilm) {
                const QList<QVariantMap> copies = db.rows(
                    QStringLiteral("select sorszam, id, vonalkod from kpld where %1").arg(itemCondition(letter)),
                    itemParams(type, letter, number));
                // Only a single matching copy is removed; with none or several, `kpld` is left as
                // it is, `lent` stays false and the inventory line is still handled.
                if (copies.size() == 1) {
                    const QVariantMap& copy = copies.first();
                    const QString barcode = copy.value(QStringLiteral("vonalkod")).toString().trimmed();
                    // A copy without a barcode never counts as lent; otherwise it is lent while
                    // its barcode has a row in `kolcson`.
                    lent = !barcode.isEmpty()
                        && db.scalar(QStringLiteral("select count(*) from kolcson where vonalkod = ?"), { barcode })
                                .toInt()
                            > 0;
                    if (!lent) {
                        const QVariant id = copy.value(QStringLiteral("id"));
                        // The record with its author and title index rows goes only with its last
                        // copy: for two copies of record 40, only this copy's `kpld` row, found by
                        // `sorszam`, is deleted.
                        const int siblings
                            = db.scalar(QStringLiteral("select count(*) from kpld where id = ?"), { id }).toInt();
                        if (siblings <= 1) {
                            db.exec(QStringLiteral("delete from kszerzo where id = ?"), { id });
                            db.exec(QStringLiteral("delete from kcim where id = ?"), { id });
                            db.exec(QStringLiteral("delete from konyv where id = ?"), { id });
                        }
                        db.exec(QStringLiteral("delete from kpld where sorszam = ?"),
                            { copy.value(QStringLiteral("sorszam")) });
                    }
                }
            }
            // A lent item changes nothing and its transaction is left uncommitted; the line can be
            // written off by a later run after the item is returned.
            if (lent) {
                ++result.onLoan;
                notes += QStringLiteral(" Kölcsönözve: ") + itemLabel(letter, number);
            } else {
                const QList<QVariantMap> inventory
                    = db.rows(QStringLiteral("select id from lkonyv where %1").arg(itemCondition(letter)),
                        itemParams(type, letter, number));
                // Several inventory lines for one item cannot be told apart, so none is marked and
                // only the number is noted.
                if (inventory.size() > 1) {
                    ++result.ambiguous;
                    notes += QStringLiteral(" Hiba: ") + QString::number(number);
                } else {
                    // With no inventory line, one is created from the discard line, already marked
                    // as written off: `tnyt` holds the list number, `megvane` is 'n' and the note
                    // says "Selejtezve".
                    if (inventory.isEmpty()) {
                        auto positive = [&](const char* c) {
                            const QVariant v = line.value(QString::fromLatin1(c));
                            return !v.isNull() && v.toDouble() > 0 ? v : QVariant();
                        };
                        auto text = [&](const char* c) { return textOrNull(line.value(QString::fromLatin1(c))); };
                        db.exec(QStringLiteral("insert into lkonyv (id, doktipus, lszam, lbetu, cim, szerzo, egyszam, "
                                               "ar, pnem, lhely, szakj, raktj, tnyt, megvane, lmegj) "
                                               "values (?,?,?,?,?,?,?,?,?,?,?,?,?,'n','Selejtezve')"),
                            { db::nextKey(db, QStringLiteral("lkonyv"), QStringLiteral("id")), type, number,
                                letter.isEmpty() ? QVariant() : QVariant(letter), text("cim"), text("szerzo"),
                                positive("db"), positive("ar"), text("pnem"), text("lhely"), text("szakj"),
                                text("raktj"), list });
                    } else {
                        // The existing line gets the list number as its deletion number, which
                        // `findItem` later reads as written off.
                        db.exec(QStringLiteral("update lkonyv set tnyt = ?, megvane = 'n', lmegj = 'Selejtezve' "
                                               "where id = ?"),
                            { list, inventory.first().value(QStringLiteral("id")) });
                    }
                    ++result.written;
                }
                transaction.commit();
            }
        }
        // Every line advances the progress, skipped and lent ones included, so it always ends at
        // the number of lines.
        ++done;
        if (progress)
            progress(done, int(lines.size()));
    }

    // The plain success text appears only when no line was ambiguous, lent or skipped; otherwise
    // each nonzero count adds its own sentence.
    if (result.ambiguous == 0 && result.onLoan == 0 && result.skipped == 0) {
        result.status = QStringLiteral("A selejtezés rendben megtörtént!");
    } else {
        result.status = QStringLiteral("A selejtezés befejeződött. ");
        if (result.ambiguous > 0)
            result.status += QString::number(result.ambiguous)
                + QStringLiteral(" Esetben nem történt meg a selejtezés, mert nem lehetett egyértelműen azonosítani "
                                 "a dokumentumot.");
        if (result.onLoan > 0)
            result.status += QStringLiteral(" %1 kölcsönzött dokumentum nem került selejtezésre (kölcsönözve), "
                                            "visszahozatala után futtassa újra a selejtezést.")
                                 .arg(result.onLoan);
        if (result.skipped > 0)
            result.status += QStringLiteral(" %1 tétel kimaradt, mert hiányzik a leltári száma vagy a dokumentum "
                                            "típusa.")
                                 .arg(result.skipped);
    }
    // The per-item notes follow the counts, e.g. "... 1 kölcsönzött dokumentum ... Kölcsönözve: A
    // 12", trimmed at both ends.
    result.status = (result.status + notes).trimmed();
    return result;
}

Statement discardedSearch(SearchBy by, const QString& text)
{
    switch (by) {
    case SearchBy::Author: {
        // Author and title searches match the typed text as a prefix through `matchText`, which is
        // given 29 as its limit.
        const db::TextMatch m = db::matchText(QStringLiteral("szerzo"), text, db::Match::Prefix, 29);
        return { QStringLiteral("select * from selejtkv where %1 order by szerzo, lszam").arg(m.sql), { m.value } };
    }
    case SearchBy::Title: {
        const db::TextMatch m = db::matchText(QStringLiteral("cim"), text, db::Match::Prefix, 29);
        return { QStringLiteral("select * from selejtkv where %1 order by cim, lszam").arg(m.sql), { m.value } };
    }
    // Falls through to the search by inventory number below.
    case SearchBy::InventoryNumber:
        break;
    }
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    // Text that is not a whole number gives an empty statement rather than a query.
    if (!ok)
        return {};
    return { QStringLiteral("select * from selejtkv where lszam = ? order by lszam, id"), { number } };
}

QStringList savedLines(const QList<QVariantMap>& rows)
{
    QStringList lines;
    for (const QVariantMap& row : rows) {
        // Each row becomes one line starting with its list number; empty parts are dropped, so no
        // double spaces appear.
        QString line = row.value(QStringLiteral("jegyzek")).toString();
        auto add = [&](const QString& part) {
            if (!part.isEmpty())
                line += QLatin1Char(' ') + part;
        };
        add(reports::positiveInteger(row.value(QStringLiteral("id"))));
        add(row.value(QStringLiteral("lbetu")).toString());
        add(reports::positiveInteger(row.value(QStringLiteral("lszam"))));
        add(row.value(QStringLiteral("szerzo")).toString());
        add(row.value(QStringLiteral("cim")).toString());
        const QString units = reports::positiveInteger(row.value(QStringLiteral("db")));
        // The unit count is followed by " db" only when `positiveInteger` gave a value for it.
        add(units.isEmpty() ? QString() : units + QStringLiteral(" db"));
        add(reports::priceText(row.value(QStringLiteral("ar"))));
        add(row.value(QStringLiteral("pnem")).toString());
        lines << line;
    }
    return lines;
}

QStringList listFileLines(const QString& list, const QString& type, const QList<QVariantMap>& rows)
{
    // The file starts with five header lines: blank, the list number with the document type,
    // blank, the column heading, blank.
    QStringList lines { QString(),
        QStringLiteral("   Selejtjegyzék ") + list + QStringLiteral("         Dokumentum típus: ") + type, QString(),
        QStringLiteral("  Leltári szám Szerző      Cím      db  ár   Lelőhely"), QString() };
    int n = 0;
    for (const QVariantMap& row : rows) {
        // Rows are numbered from 1 and their nonempty parts joined by two spaces; the location
        // (`pnem`) is appended with no separator.
        QString line = QString::number(++n);
        for (const QString& part : { reports::positiveInteger(row.value(QStringLiteral("lszam"))),
                 row.value(QStringLiteral("szerzo")).toString(), row.value(QStringLiteral("cim")).toString(),
                 reports::positiveInteger(row.value(QStringLiteral("db"))),
                 reports::priceText(row.value(QStringLiteral("ar"))) }) {
            if (!part.isEmpty())
                line += QStringLiteral("  ") + part;
        }
        line += row.value(QStringLiteral("pnem")).toString();
        lines << line;
    }
    return lines;
}

QString fileMessage(const QString& path)
{
    return QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path);
}

qint64 Counters::subjectTotal() const
{
    qint64 total = 0;
    // Only classes 0 to 5 are summed, so the class for subjects that could not be read (6) stays
    // out of the total.
    for (int i = 0; i < 6; ++i)
        total += subject[i];
    return total;
}

int subjectClass(const QString& szakj)
{
    // Maps the leading digit of the subject code to a class: "0" to 0, "1"–"3" to 1, "4" and "8"
    // to 2, "5" to 3, "6" to 4, "7" to 5; "913" gives 3, "94" gives 1, and an empty code gives 6.
    const QString s = szakj.trimmed();
    if (s.isEmpty() || !s.at(0).isDigit())
        return 6;
    switch (s.at(0).unicode()) {
    case '0':
        return 0;
    case '1':
    case '2':
    case '3':
        return 1;
    case '4':
    case '8':
        return 2;
    case '5':
        return 3;
    case '6':
        return 4;
    case '7':
        return 5;
    case '9':
        return s.startsWith(QStringLiteral("91")) ? 3 : 1;
    default:
        return 6; // a digit of another script
    }
}

Counters count(const QList<QVariantMap>& rows)
{
    Counters c;
    const QStringList reasonTexts = allReasons();
    for (const QVariantMap& row : rows) {
        // A negative or missing unit count counts as 0; the units go to the total, the subject
        // class and, when the reason is known, the reason.
        const qint64 units = qMax<qint64>(0, row.value(QStringLiteral("db")).toLongLong());
        c.units += units;
        // Only positive prices add to the value; null or zero prices leave it unchanged.
        const double value = row.value(QStringLiteral("ar")).toDouble();
        if (value > 0)
            c.value += value;
        c.subject[subjectClass(row.value(QStringLiteral("szakj")).toString())] += units;
        // Reason texts are compared after trimming; a text outside `allReasons` gives -1 and is
        // not counted by reason.
        const int reason = int(reasonTexts.indexOf(row.value(QStringLiteral("torles")).toString().trimmed()));
        if (reason >= 0)
            c.reason[reason] += units;
    }
    return c;
}

QString helpText()
{
    // The help lines are joined by newlines into one text.
    return QStringList {
        QStringLiteral("Selejtjegyzékre a következőképpen tehet könyvet:"),
        QStringLiteral("1. Aja meg a selejtjegyzék számát, majd nyomja meg a Lista gombot"),
        QStringLiteral("(Ha nem ad meg sorszámot, a program a teljes jegyzéket listázza -"),
        QStringLiteral("Ha még nem létezik a jegyzék, a program automatikusan létrehozza.)"),
        QStringLiteral("2. Válasssza ki a dokumentum típust, majd leltári szám alapján keresse ki a dokumentumot"),
        QStringLiteral("3. Nyomja meg a Selejtjegyzékre tesz gombot."),
        QStringLiteral("A további dokumentumok selejtezéséhez már nem kell a selejttjegyzéket újra kiválasztania."),
        QStringLiteral("Egy jegyzéken csak egy fajta dokumentum szerepelhet!"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zentar::stockcontrol::discard
