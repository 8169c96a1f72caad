/*
 * Implements the widget-free reader rules of the circulation window. Each function either builds
 * SQL with its parameters for the caller to run, or runs its own queries through the given
 * db::Connection and returns a value or a message. Messages come back as strings where empty means
 * no warning or refusal, so callers test isEmpty before showing anything. Row values are read
 * through the local textOf and dateOf helpers, which trim text and accept date or datetime
 * columns. The functions keep no state, and the two that write, learnPostalCode and
 * moveToNewBarcode, run in whatever transaction the caller has open.
 */
#include "circulation/Readers.h"

#include "db/DateText.h"
#include "db/Keys.h"
#include "db/Like.h"

#include <algorithm>

namespace zentar::circulation::readers {

namespace {

using db::datetext::display;

// Looks the column up by its Latin-1 name and trims it, so a value of only spaces counts as empty
// in every check below; a missing column gives an empty string.
QString textOf(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// Accepts both date and timestamp columns: a QDateTime is cut to its date, and anything else goes
// through toDate, which gives an invalid date for a null or missing value.
QDate dateOf(const QVariantMap& row, const char* column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// A typed number, or nothing when the text is not one (such a search finds nobody).
std::optional<qlonglong> numberOf(const QString& text)
{
    // Surrounding spaces are ignored; an empty text or one like "12a" fails to parse and yields
    // nullopt.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Runs `sql` with the one value and lists every matching row under `heading`, one line per reader:
// the serial number only when positive, the mother's name when set, and the birth date only when
// displayIfAfter shows one past the birth sentinel. No matching row gives an empty text, which
// callers read as no warning.
QString duplicateWarning(db::Connection& db, const QString& heading, const QString& sql, const QString& value)
{
    const QList<QVariantMap> rows = db.rows(sql, { value });
    if (rows.isEmpty())
        return {};
    QString text = heading + QLatin1Char('\n') + QStringLiteral("Az olvasó(k) adata(i): ");
    for (const QVariantMap& row : rows) {
        text += QLatin1Char('\n');
        if (row.value(QStringLiteral("id")).toLongLong() > 0)
            text += QStringLiteral("  ") + row.value(QStringLiteral("id")).toString();
        if (!textOf(row, "anev").isEmpty())
            text += QStringLiteral("  ") + textOf(row, "anev");
        const QString born = db::datetext::displayIfAfter(dateOf(row, "szulido"), db::datetext::birthSentinel());
        if (!born.isEmpty())
            text += QStringLiteral("  ") + born;
    }
    return text;
}

} // namespace

// The order must follow the SearchBy enumerators, because the combo box index is cast straight to
// SearchBy.
QStringList searchCaptions()
{
    return { QStringLiteral("Vonalkód szerint"), QStringLiteral("Név szerint"), QStringLiteral("Nyilv. szám szerint"),
        QStringLiteral("Sorszám szerint") };
}

// Name searches go through db::matchText as a prefix match cut to nameLength. Number searches bind
// the parsed number. Barcode searches bind the text as typed, untrimmed.
Statement search(SearchBy by, const QString& text, int nameLength)
{
    switch (by) {
    case SearchBy::Name: {
        const db::TextMatch m = db::matchText(QStringLiteral("nev"), text, db::Match::Prefix, nameLength);
        return { QStringLiteral("select * from olvaso where %1 order by nev").arg(m.sql), { m.value } };
    }
    case SearchBy::RegistrationNumber:
    case SearchBy::SerialNumber: {
        // A serial number search reads the id column, and a registration number search reads
        // nyilvszam.
        const QString column = by == SearchBy::SerialNumber ? QStringLiteral("id") : QStringLiteral("nyilvszam");
        const auto n = numberOf(text);
        // Text that is not a number gives a select that can return no row, so the caller sees an
        // empty result rather than an error.
        if (!n)
            return { QStringLiteral("select * from olvaso where 1 = 0"), {} };
        return { QStringLiteral("select * from olvaso where %1 = ? order by id").arg(column), { *n } };
    }
    // Barcode falls through to the statement after the switch, which also serves any value outside
    // the enumerators.
    case SearchBy::Barcode:
        break;
    }
    return { QStringLiteral("select * from olvaso where vonalkod = ? order by id"), { text } };
}

std::optional<Statement> neighbour(SearchBy by, const QVariant& currentNumber, int direction)
{
    if (by != SearchBy::RegistrationNumber && by != SearchBy::SerialNumber)
        return std::nullopt;
    if (currentNumber.isNull())
        return std::nullopt;
    const qlonglong n = currentNumber.toLongLong();
    // The select going back keeps only numbers above 0, so from 1 there is nothing below. Example:
    // n = 1, direction -1 gives nullopt. Going forward from 0 or a negative number is refused too.
    if ((direction < 0 && n < 2) || (direction > 0 && n <= 0))
        return std::nullopt;
    const QString column = by == SearchBy::SerialNumber ? QStringLiteral("id") : QStringLiteral("nyilvszam");
    // Only the first row is taken, ordered so the closest number wins. Equal numbers are broken by
    // id: the highest id going back, the lowest going forward.
    if (direction < 0)
        return Statement { QStringLiteral(
                               "select first 1 * from olvaso where %1 < ? and %1 > 0 order by %1 desc, id desc")
                               .arg(column),
            { n } };
    return Statement { QStringLiteral("select first 1 * from olvaso where %1 > ? order by %1, id").arg(column), { n } };
}

bool registrationExpired(const QDate& registered, const QDate& today)
{
    if (!registered.isValid())
        return false;
    // Last year's number followed by today's month and day: "2023.03.15" on 2024.03.15.
    // Compared as texts, so 29 February works too.
    const QString oneYearAgo = QString::number(today.year() - 1) + db::datetext::compact(today).mid(4);
    return db::datetext::compact(registered) < oneYearAgo;
}

// Checks run in order. First the barcode, which the registered member category may leave empty.
// Then the sex, which must be exactly "f" or "n". Only the first failure's message is returned.
QString saveRefusal(const QString& category, const QString& barcode, const QString& sex)
{
    if (category != registeredMemberCategory() && barcode.trimmed().isEmpty())
        return barcodeRequiredText();
    if (sex != QLatin1String("f") && sex != QLatin1String("n"))
        return sexRequiredText();
    return {};
}

// Takes the larger of the two next keys. Example: olvaso ids up to 40 give 41 and lending events
// naming reader 57 give 58, so the result is 58.
int nextSerialNumber(db::Connection& db)
{
    return std::max(db::nextKey(db, QStringLiteral("olvaso"), QStringLiteral("id")),
        db::nextKey(db, QStringLiteral("kolcsdok"), QStringLiteral("olvid")));
}

int nextRegistrationNumber(db::Connection& db)
{
    return db::nextKey(db, QStringLiteral("olvaso"), QStringLiteral("nyilvszam"));
}

QString duplicateNameWarning(db::Connection& db, const QString& name)
{
    // A blank name gives no warning and runs no query; the name match below is exact on nev.
    if (name.trimmed().isEmpty())
        return {};
    return duplicateWarning(db, QStringLiteral("Ilyen nevű olvasó már van az adatbázisban!"),
        QStringLiteral("select id,nyilvszam,anev,szulido from olvaso where nev = ? order by id"), name);
}

QString duplicateBarcodeWarning(db::Connection& db, const QString& barcode)
{
    if (barcode.trimmed().isEmpty())
        return {};
    return duplicateWarning(db, QStringLiteral("Ilyen vonalkódú olvasó már van az adatbázisban!"),
        QStringLiteral("select id,nyilvszam,anev,szulido,vonalkod from olvaso where vonalkod = ? order by id"),
        barcode);
}

QString barcodeTakenRefusal(db::Connection& db, const QString& barcode, const QVariant& serialNumber)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return {};
    // For a new reader the serial number is null, so every row with the code counts. For a stored
    // reader its own row is left out by id. Only the lowest-id holder is named in the message.
    const QList<QVariantMap> others = serialNumber.isNull()
        ? db.rows(QStringLiteral("select id, nev from olvaso where vonalkod = ? order by id"), { code })
        : db.rows(QStringLiteral("select id, nev from olvaso where vonalkod = ? and id <> ? order by id"),
            { code, serialNumber });
    if (others.isEmpty())
        return {};
    const QVariantMap& other = others.first();
    return QStringLiteral("Ilyen vonalkódú olvasó már van az adatbázisban!\n"
                          "Az olvasó (%1  %2) vonalkódja nem adható másnak, az adatok nem menthetők.")
        .arg(other.value(QStringLiteral("id")).toString(), textOf(other, "nev"));
}

int postalCode(db::Connection& db, const QString& town)
{
    if (town.trimmed().isEmpty())
        return 0;
    // Rows with a code of 0 or less are ignored. When a town has several codes, the first row
    // returned is used, since the select sets no order.
    const QList<QVariantMap> rows
        = db.rows(QStringLiteral("select irszam from irszam where helyseg = ? and irszam > 0"), { town.trimmed() });
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("irszam")).toInt();
}

bool learnPostalCode(db::Connection& db, const QString& town, const QString& code)
{
    const auto number = numberOf(code);
    // Refuses a blank town, a code that does not parse, and a number outside 1..999999. Example:
    // town "X" with code "0123" parses to 123 and is inserted when X has no code yet.
    if (town.trimmed().isEmpty() || !number || *number <= 0 || *number > 999999)
        return false;
    // A town that already has a positive code is never overwritten.
    if (postalCode(db, town) > 0)
        return false;
    db.exec(QStringLiteral("insert into irszam (helyseg, irszam) values (?, ?)"), { town.trimmed(), int(*number) });
    return true;
}

QString deleteRefusal(db::Connection& db, const QVariant& serialNumber, const QString& barcode)
{
    // A null, zero or negative serial number is refused first. Only after that is a reader whose
    // barcode still appears as olvkod in kolcson refused. A reader without a barcode skips the
    // loan check.
    if (serialNumber.toLongLong() <= 0)
        return QStringLiteral("Törölni csak azt az olvasót lehet, akinek a sorszáma>0!");
    if (!barcode.trimmed().isEmpty()
        && db.scalar(QStringLiteral("select count(*) from kolcson where olvkod = ?"), { barcode }).toLongLong() > 0)
        return QStringLiteral("Az olvasó nem törölhető, mert kikölcsönzött dokumentumok vannak nála!");
    return {};
}

int moveToNewBarcode(db::Connection& db, const QString& oldBarcode, const QString& newBarcode)
{
    // Loans without a reader code belong to nobody: a reader without a barcode has none.
    if (oldBarcode.trimmed().isEmpty() || newBarcode.trimmed().isEmpty() || oldBarcode == newBarcode)
        return 0;
    // The count is taken before the update, so it reports the loans about to move. Reservations in
    // elojegyz are moved too but are not counted.
    const int moved
        = db.scalar(QStringLiteral("select count(*) from kolcson where olvkod = ?"), { oldBarcode }).toInt();
    db.exec(QStringLiteral("update kolcson set olvkod = ? where olvkod = ?"), { newBarcode, oldBarcode });
    db.exec(QStringLiteral("update elojegyz set olvkod = ? where olvkod = ?"), { newBarcode, oldBarcode });
    return moved;
}

QString address(const QVariantMap& reader)
{
    const QString town = textOf(reader, "allvaros");
    const QString street = textOf(reader, "allcim");
    // Example: town "Pécs" and street "Fő u. 1." give "Pécs,  Fő u. 1."; the joined text is cut to
    // 50 characters.
    const QString text = street.isEmpty() ? town : town + QStringLiteral(",  ") + street;
    return text.left(50);
}

QString categoryFee(db::Connection& db, const QString& category)
{
    if (category.trimmed().isEmpty())
        return {};
    // Only the first olvkat row with this category name is read. A null or negative fee shows as
    // empty, while 0 shows as "0".
    const QList<QVariantMap> rows = db.rows(QStringLiteral("select tagdij from olvkat where katnev = ?"), { category });
    if (rows.isEmpty())
        return {};
    const QVariant fee = rows.first().value(QStringLiteral("tagdij"));
    return !fee.isNull() && fee.toLongLong() >= 0 ? fee.toString() : QString();
}

ReaderFacts facts(db::Connection& db, const QVariantMap& reader, const QDate& today)
{
    ReaderFacts f;
    f.address = address(reader);
    // Only a null or zero id gets the message; a negative id passes.
    if (reader.value(QStringLiteral("id")).isNull() || reader.value(QStringLiteral("id")).toLongLong() == 0)
        f.messages << QStringLiteral("Az olvasónak nincs sorszáma!");
    const QString barcode = textOf(reader, "vonalkod");
    f.canBorrow = !barcode.isEmpty();
    if (!f.canBorrow)
        f.messages << QStringLiteral("Az olvasónak nincs vonalkódja!\nÍgy nem kölcsönözhet!");
    if (registrationExpired(dateOf(reader, "beirdatum"), today))
        f.messages << QStringLiteral("Az olvasónak lejárt a beiratkozási ideje");

    const QString category = textOf(reader, "kat");
    if (!category.isEmpty()) {
        const QList<QVariantMap> rows
            = db.rows(QStringLiteral("select tagdij, kolcsdok from olvkat where katnev = ?"), { category });
        if (!rows.isEmpty()) {
            // Same rule as categoryFee: null or negative values are shown as empty.
            const auto shown
                = [](const QVariant& v) { return !v.isNull() && v.toLongLong() >= 0 ? v.toString() : QString(); };
            f.fee = shown(rows.first().value(QStringLiteral("tagdij")));
            f.loanAllowance = shown(rows.first().value(QStringLiteral("kolcsdok")));
        }
    }

    // Loans are found only by barcode, so a reader without one keeps loanCount 0 and is never
    // late.
    if (f.canBorrow) {
        const QList<QVariantMap> loans = db.rows(
            QStringLiteral("select lejardatum from kolcson where olvkod = ? order by lejardatum, kolcsdatum, szerzo"),
            { barcode });
        f.loanCount = int(loans.size());
        if (!loans.isEmpty()) {
            // The select orders by due date, so the first loan is the earliest due, and that loan
            // alone decides lateness.
            const QDate due = dateOf(loans.first(), "lejardatum");
            if (due.isValid() && due < today) {
                f.late = true;
                // The late fee comes from kesed by the reader's reminder level keskod; a missing
                // keskod converts to 0, and a null result leaves lateFee empty.
                const int level = reader.value(QStringLiteral("keskod")).toInt();
                const QVariant fee = db.scalar(QStringLiteral("select kesdij from kesed where id = ?"), { level });
                f.lateFee = fee.isNull() ? QString() : fee.toString();
            }
        }
    }
    return f;
}

QList<CardLine> cardLines(const QVariantMap& reader, const QDate& today)
{
    QList<CardLine> lines;
    // add drops blank lines, so a reader without a mother's name simply gets one line fewer.
    const auto add = [&lines](const QString& text, bool bold = false) {
        if (!text.trimmed().isEmpty())
            lines << CardLine { text, bold };
    };
    // Puts two spaces between the parts and drops an empty part, so no line starts or ends with
    // the separator.
    const auto joined = [](const QString& a, const QString& b) {
        if (a.isEmpty())
            return b;
        return b.isEmpty() ? a : a + QStringLiteral("  ") + b;
    };
    add(textOf(reader, "nev"), true);
    const QDate born = dateOf(reader, "szulido");
    // The birth date is printed only when valid and before today; the registration line below
    // likewise needs a date on or before today.
    add(joined(textOf(reader, "szhely"), born.isValid() && born < today ? display(born) : QString()));
    add(textOf(reader, "anev"));
    add(joined(textOf(reader, "allvaros"), textOf(reader, "allcim")));
    const QDate registered = dateOf(reader, "beirdatum");
    if (registered.isValid() && registered <= today)
        add(QStringLiteral("Beiratkozás dátuma: ") + display(registered));
    return lines;
}

} // namespace zentar::circulation::readers
