/*
 * Builds overdue-loan reminders for library readers. collect rebuilds felszolito1 (one row per
 * reader to remind, keyed by sorszam, with level felsz) and felszolito2 (that reader's late
 * documents) from kolcson and olvaso, and levelList and letters later read only those two tables
 * back, level by level, so collect must run first. raiseLevels separately moves each overdue
 * reader's keskod forward by the age of their oldest late loan, at most once a day. mailSettings
 * picks the SMTP server and sender from reszleg, send mails the composed letters and stops at the
 * first failure, and the *Message functions turn the results into text for the librarian.
 */
#include "circulation/Reminders.h"

#include "db/DateText.h"
#include "db/Prepared.h"
#include "platform/Smtp.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QHash>

namespace zentar::circulation::reminders {

namespace {

// A null value becomes an empty string, so callers can trim and compare without checking isNull
// first.
QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}
// True only when the value has some non-whitespace text; a null or blank column counts as absent.
bool present(const QVariant& value)
{
    return !text(value).trimmed().isEmpty();
}

// The overdue loans of every reader, by reader code, each reader's loans in author order.
QHash<QString, QList<QVariantMap>> overdueLoans(db::Connection& db, const QDate& today)
{
    QHash<QString, QList<QVariantMap>> loans;
    const auto rows = db.rows(QStringLiteral("select olvkod, szerzo, cim, doktipus, lejardatum from kolcson "
                                             "where lejardatum < ? and olvkod > '' order by olvkod, szerzo, cim"),
        { today });
    // Rows arrive sorted by olvkod, so appending keeps each reader's loans in szerzo, cim order; a
    // code with no late loans gets no key, and value() on it yields an empty list.
    for (const QVariantMap& row : rows)
        loans[row.value(QStringLiteral("olvkod")).toString()] << row;
    return loans;
}

// Where to set what the letters need, named in every message about it.
QString whereToSet()
{
    return QStringLiteral("Beállítása: Karbantartás → Könytár adatai → Részleg/Lelőhely, a részleg \"SMTP szerver\" "
                          "és \"E-mail cím\" oszlopa.");
}

} // namespace

// Joins the parts as "code town, street" and skips empty ones. For example "1234", "Town", ""
// gives "1234 Town,", and "", "Town", "Main 1" gives " Town, Main 1", which the final trim turns
// into "Town, Main 1". The postal code is cut to 80 characters.
QString address(const QString& postalCode, const QString& town, const QString& street)
{
    QString result = postalCode.trimmed().left(80);
    if (!town.trimmed().isEmpty())
        result += QLatin1Char(' ') + town.trimmed() + QLatin1Char(',');
    if (!street.trimmed().isEmpty())
        result += QLatin1Char(' ') + street.trimmed();
    return result.trimmed();
}

// Every delete and insert runs inside one db::Transaction, and commit is reached only after the
// last reader. Readers, documents and unknown codes are counted into the result as they are
// processed.
Collection collect(db::Connection& db, const QDate& today, const Progress& progress)
{
    Collection result;
    db::Transaction transaction(db);
    // The document rows go first, before the reader rows whose sorszam they refer to.
    db.exec(QStringLiteral("delete from felszolito2"));
    db.exec(QStringLiteral("delete from felszolito1"));
    progress.say(QStringLiteral("Törlés OK"));

    // The loans are read once and grouped in memory; the code list uses the same filter, so every
    // code in it has loans. The filter olvkod > '' leaves out empty codes.
    const auto loans = overdueLoans(db, today);
    QStringList codes;
    for (const QVariantMap& row : db.rows(QStringLiteral("select distinct olvkod from kolcson "
                                                         "where lejardatum < ? and olvkod > '' order by olvkod"),
             { today }))
        codes << row.value(QStringLiteral("olvkod")).toString();
    result.readerCodes = int(codes.size());
    progress.counted(result.readerCodes);

    // When several olvaso rows share a barcode, "first 1 ... order by id" takes the one with the
    // lowest id.
    db::Prepared reader(db,
        QStringLiteral("select first 1 nev, keskod, fkap, allvaros, allcim, allirsz, email "
                       "from olvaso where vonalkod = ? order by id"));
    db::Prepared insertReader(db,
        QStringLiteral("insert into felszolito1 (sorszam, nev, cim, felsz, email) "
                       "values (?, ?, ?, ?, ?)"));
    db::Prepared insertDocument(db,
        QStringLiteral("insert into felszolito2 (sorszam, szerzo, cim, doktipus, id, "
                       "lejardatum) values (?, ?, ?, ?, ?, ?)"));
    // sorszam counts only the readers actually inserted, so it runs 1, 2, 3… without gaps even
    // when codes are skipped.
    int key = 0;
    for (const QString& code : codes) {
        progress.say(QStringLiteral("Olvasó vonalkódja: %1").arg(code));
        QSqlQuery& found = reader.run({ code });
        if (!found.next()) {
            // A loan whose reader is gone: no letter can be addressed, the librarian is told.
            result.unknownCodes << code;
            continue;
        }
        const QVariantMap row = db::rowToMap(found);
        found.finish();
        // A reader whose fkap is "n" gets no reminder and takes no sorszam.
        if (text(row.value(QStringLiteral("fkap"))).trimmed() == QLatin1String("n"))
            continue;
        // A null keskod counts as level 0, and negative values are raised to 0; e.g. keskod -1
        // becomes felsz 0, the first letter. Values above 2 are stored as they are.
        const int level = row.value(QStringLiteral("keskod")).isNull()
            ? 0
            : std::max(0, row.value(QStringLiteral("keskod")).toInt());
        ++key;
        insertReader.run({ key, row.value(QStringLiteral("nev")),
            address(text(row.value(QStringLiteral("allirsz"))), text(row.value(QStringLiteral("allvaros"))),
                text(row.value(QStringLiteral("allcim")))),
            level, present(row.value(QStringLiteral("email"))) ? row.value(QStringLiteral("email")) : QVariant() });
        ++result.readers;
        // felszolito2.id is a running number within one reader, 1, 2… in szerzo, cim order; the
        // lists and letters sort each reader's documents by it.
        int item = 0;
        for (const QVariantMap& loan : loans.value(code)) {
            insertDocument.run({ key, loan.value(QStringLiteral("szerzo")), loan.value(QStringLiteral("cim")),
                loan.value(QStringLiteral("doktipus")), ++item, loan.value(QStringLiteral("lejardatum")) });
            ++result.documents;
        }
    }
    transaction.commit();
    return result;
}

QStringList levelList(db::Connection& db, int level)
{
    // The heading shows level + 1, so level 0 prints as the first list.
    QStringList lines { QStringLiteral("%1. Felszólítók:").arg(level + 1) };
    // Document lines are grouped by sorszam first, so the reader loop below can attach them
    // without running one query per reader.
    QHash<int, QStringList> documents;
    for (const QVariantMap& row :
        db.rows(QStringLiteral("select d.sorszam, d.szerzo, d.cim from felszolito2 d, felszolito1 r "
                               "where r.sorszam = d.sorszam and r.felsz = ? order by d.sorszam, d.id"),
            { level })) {
        // Each document is indented by three spaces, and "author: " comes before the title only
        // when an author is present.
        QString line = QStringLiteral("   ");
        if (present(row.value(QStringLiteral("szerzo"))))
            line += text(row.value(QStringLiteral("szerzo"))) + QStringLiteral(": ");
        line += text(row.value(QStringLiteral("cim")));
        documents[row.value(QStringLiteral("sorszam")).toInt()] << line;
    }
    for (const QVariantMap& row : db.rows(
             QStringLiteral("select sorszam, nev, cim from felszolito1 where felsz = ? order by sorszam"), { level })) {
        lines << QStringLiteral(" ");
        lines << text(row.value(QStringLiteral("nev"))) + QStringLiteral("   ")
                + text(row.value(QStringLiteral("cim")));
        lines << documents.value(row.value(QStringLiteral("sorszam")).toInt());
    }
    return lines;
}

QString levelListDone(int level)
{
    // The level is clamped to 0..2, so any higher level reuses the third name.
    static const char* const names[] = { "Első", "Második", "Harmadik" };
    return QStringLiteral("%1 felszólítók listája rendben.").arg(QString::fromUtf8(names[std::clamp(level, 0, 2)]));
}

// Lists the readers whose keskod is above 2, ordered by name, each followed by every one of their
// loans in lszam order. Loans are matched by olvkod alone, so items that are not yet late are
// listed too.
QStringList handOverList(db::Connection& db, const Progress& progress)
{
    QStringList lines { QStringLiteral("Végrehajtónak átadandók listája") };
    db::Prepared loans(db,
        QStringLiteral("select olvkod, lejardatum, szerzo, cim, lszam, lhely1 from kolcson "
                       "where olvkod = ? order by lszam"));
    const auto readers = db.rows(QStringLiteral("select sorszam, nyilvszam, olvkod, nev, allvaros, allcim, allirsz "
                                                "from olvaso where keskod > 2 order by nev"));
    int n = 0;
    for (const QVariantMap& reader : readers) {
        const QString code = text(reader.value(QStringLiteral("olvkod")));
        // Readers without an olvkod are left out of the list and are not counted in the progress.
        if (code.isEmpty())
            continue;
        progress.counted(++n);
        QString line = text(reader.value(QStringLiteral("nev")));
        for (const char* column : { "allvaros", "allcim", "allirsz" }) {
            if (present(reader.value(QLatin1String(column))))
                line += QLatin1Char(' ') + text(reader.value(QLatin1String(column)));
        }
        lines << line;
        QSqlQuery& query = loans.run({ code });
        // The mapper is built once per run of the query and then maps each of its rows.
        const db::RowMapper mapper(query);
        while (query.next()) {
            const QVariantMap loan = mapper.map(query);
            QString item = (text(loan.value(QStringLiteral("szerzo"))) + QLatin1Char(' ')
                + text(loan.value(QStringLiteral("cim"))))
                               .trimmed();
            const QString number = text(loan.value(QStringLiteral("lszam"))).trimmed();
            // The lszam is added after the item unless it is empty or "0".
            if (!number.isEmpty() && number != QLatin1String("0"))
                item += QLatin1Char(' ') + number;
            lines << item;
        }
        // The prepared query is finished before it is run again for the next reader.
        query.finish();
        lines << QStringLiteral(" ");
    }
    return lines;
}

// A null or non-positive level becomes 1. Level 1 becomes 2 once the oldest due date lies more
// than 28 days back, and 2 becomes 3 past 56 days; 3 and above stay as they are. For example, with
// the oldest loan 33 days overdue, level 1 becomes 2 and level 2 stays 2. An invalid date never
// raises the level.
int nextLevel(const QVariant& level, const QDate& oldestDue, const QDate& today)
{
    if (level.isNull() || level.toInt() <= 0)
        return 1;
    const int current = level.toInt();
    if (current == 1 && oldestDue.isValid() && oldestDue < today.addDays(-28))
        return 2;
    if (current == 2 && oldestDue.isValid() && oldestDue < today.addDays(-56))
        return 3;
    return current;
}

// Each reader code with a late loan is looked up by vonalkod. Codes with no reader are collected,
// and the rest get their keskod from nextLevel and felszdatum set to today, in one transaction.
Raise raiseLevels(db::Connection& db, const QDate& today, const Progress& progress)
{
    Raise result;
    db::Transaction transaction(db);
    // Each reader's oldest late document decides: "more than 28 days overdue" is about any of them.
    const auto overdue = db.rows(QStringLiteral("select olvkod, min(lejardatum) as lejardatum from kolcson "
                                                "where lejardatum < ? and olvkod > '' group by olvkod order by olvkod"),
        { today });
    db::Prepared reader(db,
        QStringLiteral("select first 1 id, keskod, felszdatum from olvaso where vonalkod = ? "
                       "order by id"));
    db::Prepared update(db, QStringLiteral("update olvaso set keskod = ?, felszdatum = ? where id = ?"));
    for (const QVariantMap& loan : overdue) {
        const QString code = loan.value(QStringLiteral("olvkod")).toString();
        QSqlQuery& found = reader.run({ code });
        if (!found.next()) {
            result.unknownCodes << code;
            continue;
        }
        const QVariantMap row = db::rowToMap(found);
        found.finish();
        progress.say(QStringLiteral("Vonalkód: %1   Sorszám: %2").arg(code, text(row.value(QStringLiteral("id")))));
        // Raised once a day at most: a second press the same day must not skip a letter.
        if (row.value(QStringLiteral("felszdatum")).toDate() == today)
            continue;
        const QVariant level = row.value(QStringLiteral("keskod"));
        const int next = nextLevel(level, loan.value(QStringLiteral("lejardatum")).toDate(), today);
        // An unchanged, non-null level writes nothing and is not counted. A null keskod is always
        // written, because nextLevel turns it into 1.
        if (!level.isNull() && level.toInt() == next)
            continue;
        update.run({ next, today, row.value(QStringLiteral("id")) });
        ++result.changed;
    }
    transaction.commit();
    return result;
}

QString raiseMessage(const Raise& raise)
{
    // The second number counts the reader codes that had no matching olvaso row.
    return QStringLiteral("%1 db késedelmi kód bejegyzése megtörtént.  %2 db hibás adat javításra került.")
        .arg(raise.changed)
        .arg(raise.unknownCodes.size());
}

// The texts of levels 0, 1 and 2 are the eighth, ninth and tenth lines of the file. value() gives
// an empty text when the ninth or tenth line is missing. ok stays false when the file is missing,
// cannot be read or has fewer than eight lines.
LetterTexts readLetterTexts(const QString& sysFile)
{
    LetterTexts result;
    if (!QFileInfo(sysFile).isFile())
        return result;
    bool ok = false;
    const QStringList lines = platform::readTextFile(sysFile, &ok);
    // A file without an eighth line holds no reminder text at all.
    if (!ok || lines.size() < 8)
        return result;
    for (int i = 0; i < 3; ++i)
        result.texts[size_t(i)] = lines.value(7 + i);
    result.ok = true;
    return result;
}

std::optional<MailSettings> mailSettings(db::Connection& db, const QString& department, QString* problem)
{
    // Each failure returns nullopt and, when problem is given, stores the reason followed by
    // whereToSet().
    const auto fail = [&](const QString& message) -> std::optional<MailSettings> {
        if (problem)
            *problem = message + QLatin1Char('\n') + whereToSet();
        return std::nullopt;
    };
    const auto rows = db.rows(QStringLiteral("select reszleg, smtp, email from reszleg order by reszleg"));
    std::optional<QVariantMap> chosen;
    // A row of the given department wins when it has an SMTP server.
    for (const QVariantMap& row : rows) {
        if (row.value(QStringLiteral("reszleg")).toString() == department && present(row.value(QStringLiteral("smtp"))))
            chosen = row;
    }
    // Otherwise the first row in reszleg order that has any server is used; once chosen is set,
    // this loop changes nothing.
    for (const QVariantMap& row : rows) {
        if (!chosen && present(row.value(QStringLiteral("smtp"))))
            chosen = row;
    }
    if (!chosen)
        return fail(QStringLiteral("Nincs megadva SMTP szerver: e-mailt nem lehet küldeni."));

    MailSettings settings;
    settings.department = chosen->value(QStringLiteral("reszleg")).toString();
    settings.server = chosen->value(QStringLiteral("smtp")).toString().trimmed();
    settings.sender = text(chosen->value(QStringLiteral("email"))).trimmed();
    QString error;
    const auto url = platform::smtp::serverUrl(settings.server, &error);
    if (!url)
        return fail(QStringLiteral("A(z) \"%1\" részleg SMTP szervere: %2").arg(settings.department, error));
    settings.url = *url;
    if (settings.sender.isEmpty())
        return fail(QStringLiteral("A(z) \"%1\" részlegnek nincs megadva e-mail címe: ez a levelek feladója.")
                        .arg(settings.department));
    if (!platform::smtp::isMailAddress(settings.sender))
        return fail(QStringLiteral("A(z) \"%1\" részleg e-mail címe nem e-mail cím: \"%2\".")
                        .arg(settings.department, settings.sender));
    // The sender name is the kvtnev of the first konyvtar row. The login comes from the
    // ZENTAR_SMTP_USER and ZENTAR_SMTP_PASSWORD environment variables, which are empty when unset.
    settings.senderName = text(db.scalar(QStringLiteral("select first 1 kvtnev from konyvtar"))).trimmed();
    settings.user = qEnvironmentVariable("ZENTAR_SMTP_USER");
    settings.password = qEnvironmentVariable("ZENTAR_SMTP_PASSWORD");
    return settings;
}

QList<Letter> letters(db::Connection& db, const LetterTexts& texts)
{
    QList<Letter> result;
    // Only levels 0..2 get letters, so readers stored with a higher felsz get none.
    for (int level = 0; level < 3; ++level) {
        QHash<int, QStringList> documents;
        for (const QVariantMap& row :
            db.rows(QStringLiteral("select d.sorszam, d.szerzo, d.cim, d.lejardatum from felszolito2 d, felszolito1 r "
                                   "where r.sorszam = d.sorszam and r.felsz = ? order by d.sorszam, d.id"),
                { level })) {
            QString line;
            if (present(row.value(QStringLiteral("szerzo"))))
                line += text(row.value(QStringLiteral("szerzo"))) + QStringLiteral(": ");
            line += text(row.value(QStringLiteral("cim")));
            const QDate due = row.value(QStringLiteral("lejardatum")).toDate();
            // The due date is added in display form only when the stored value gives a valid date.
            if (due.isValid())
                line += QStringLiteral(", lejárati idő: ") + db::datetext::display(due);
            documents[row.value(QStringLiteral("sorszam")).toInt()] << line;
        }
        for (const QVariantMap& row :
            db.rows(QStringLiteral("select sorszam, nev, email from felszolito1 where felsz = ? order by sorszam"),
                { level })) {
            const QString to = text(row.value(QStringLiteral("email"))).trimmed();
            // Readers stored without an e-mail address get no letter.
            if (to.isEmpty())
                continue;
            Letter letter;
            letter.level = level;
            letter.name = text(row.value(QStringLiteral("nev"))).trimmed();
            letter.address = to;
            letter.subject = QStringLiteral("%1. Felszólító").arg(level + 1);
            // The level's text, two empty entries and then the document lines, joined by newlines.
            // This gives "text\n\n\nline1", i.e. two blank lines before the first document.
            QStringList body { texts.texts[size_t(level)], QString(), QString() };
            body << documents.value(row.value(QStringLiteral("sorszam")).toInt());
            letter.body = body.join(QLatin1Char('\n'));
            result << letter;
        }
    }
    return result;
}

// Letters whose address fails isMailAddress are skipped and listed as "name: address". The first
// error from client.send ends the run, records that address and the error, and leaves finished
// false; letters sent before it stay counted in sent and sentTo.
Mailing send(platform::smtp::Client& client, const MailSettings& settings, const QList<Letter>& letters,
    const Progress& progress)
{
    Mailing result;
    for (const Letter& letter : letters) {
        if (!platform::smtp::isMailAddress(letter.address)) {
            result.skipped << QStringLiteral("%1: %2").arg(letter.name, letter.address);
            continue;
        }
        progress.say(QStringLiteral("Felszólító küldése: %1").arg(letter.address));
        platform::smtp::Message message;
        message.fromAddress = settings.sender;
        message.fromName = settings.senderName;
        message.toAddress = letter.address;
        message.toName = letter.name;
        message.subject = letter.subject;
        message.body = letter.body;
        QString error;
        if (!client.send(message, &error)) {
            result.failedTo = letter.address;
            result.error = error;
            return result;
        }
        ++result.sent;
        // A recipient without a name is recorded by address alone, otherwise as "name <address>".
        result.sentTo << (letter.name.isEmpty() ? letter.address
                                                : QStringLiteral("%1 <%2>").arg(letter.name, letter.address));
        progress.counted(result.sent);
    }
    result.finished = true;
    return result;
}

// A finished run reports the number sent. An interrupted run reports the failed address, the error
// and the recipients reached before it. In both cases any skipped addresses follow after a blank
// line.
QString mailingMessage(const Mailing& mailing)
{
    QStringList parts;
    if (mailing.finished) {
        parts << QStringLiteral("Felszólítók elküldése sikeresen megtörtént!")
              << QStringLiteral("Elküldve: %1 db.").arg(mailing.sent);
    } else {
        parts << QStringLiteral("A felszólítók küldése megszakadt: a(z) %1 címre nem sikerült elküldeni.")
                     .arg(mailing.failedTo)
              << QStringLiteral("Hiba: %1").arg(mailing.error);
        QString sent = QStringLiteral("Elküldve előtte: %1 db").arg(mailing.sent);
        if (!mailing.sentTo.isEmpty())
            sent += QStringLiteral(":\n") + mailing.sentTo.join(QLatin1Char('\n'));
        else
            sent += QLatin1Char('.');
        parts << QString() << sent;
    }
    if (!mailing.skipped.isEmpty())
        parts << QString() << QStringLiteral("Nem e-mail cím, ezért nem ment felszólító:") << mailing.skipped;
    return parts.join(QLatin1Char('\n'));
}

} // namespace zentar::circulation::reminders
