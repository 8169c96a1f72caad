/*
 * Builds the monthly registration log and the yearly registration table. listMonth reads from
 * `olvaso` the readers registered in one department within the month, turns each into a log row
 * and rewrites `beirnaplo` with those rows in one transaction; logRows reads that table back in
 * the same order. summarize counts the rows by sex, age band and the department's occupations, and
 * logReport lays out the printed log with those counts as its closing band. yearCells and
 * registeredInYear query `olvaso` directly for the whole year, across every department. The
 * department text "Felnőtt" selects the adult headings and bands, and any other text selects the
 * child ones.
 */
#include "statistics/RegistrationLog.h"

#include "db/Connection.h"
#include "db/DateText.h"
#include "db/Prepared.h"
#include "statistics/UsageSheet.h"

namespace zentar::statistics::registration {

namespace report = platform::report;

namespace {

// Only the exact text "Felnőtt" counts as adult; every other department name, including an empty
// one, gets the child headings and bands.
bool adults(const QString& department)
{
    return department == QStringLiteral("Felnőtt");
}

// These two headings take count positions 0 and 1 in summarize, and position 0 is used only for
// rows whose sex is "Férfi".
QStringList sexHeadings(const QString& department)
{
    return adults(department) ? QStringList { "Férfi", "Nő" } : QStringList { "Fiú", "Lány" };
}

// There are six headings, one per band that ageBand can return, and they take count positions 2 to
// 7 in summarize.
QStringList ageHeadings(const QString& department)
{
    return adults(department) ? QStringList { "<15", "15-19", "20-29", "30-49", "50-59", "60<" }
                              : QStringList { "<7", "7-8", "9-10", "11-12", "13-14", "14<" };
}

// Maps an age to a band from 0 to 5, using inclusive upper bounds. For adults, 19 gives 1
// ("15-19") and 60 gives 5; for children, 7 gives 1 and 15 gives 5. An age of 0, which listMonth
// stores when the birth date is unknown, falls into band 0 for both kinds, and so does any
// negative age.
int ageBand(int age, const QString& department)
{
    if (adults(department)) {
        if (age <= 14)
            return 0;
        if (age <= 19)
            return 1;
        if (age <= 29)
            return 2;
        if (age <= 49)
            return 3;
        if (age <= 59)
            return 4;
        return 5;
    }
    if (age <= 6)
        return 0;
    if (age <= 8)
        return 1;
    if (age <= 10)
        return 2;
    if (age <= 12)
        return 3;
    if (age <= 14)
        return 4;
    return 5;
}

// The text is cut to 15 characters before it is lowercased and trimmed, so "  Tanár" and "tanár"
// both give "tanár", and leading spaces use up part of the 15 characters.
QString occupationKey(const QString& text)
{
    return text.left(15).toLower().trimmed();
}

} // namespace

// The month range is half-open because the query uses >= from and < until. The readers are fetched
// before the transaction opens.
QList<QVariantMap> listMonth(db::Connection& db, int year, int month, const QString& department, const QDate& today)
{
    const db::DateRange range = db::monthRange(year, month);
    const auto readers
        = db.rows(QStringLiteral("select id, nyilvszam, nev, szulido, neme, allvaros, allcim, beirdatum, fogl, "
                                 "reszleg from olvaso where beirdatum >= ? and beirdatum < ? and reszleg = ? "
                                 "order by beirdatum, nyilvszam"),
            { range.from, range.until, department });
    QList<QVariantMap> rows;
    db::Transaction transaction(db);
    // The table holds only the latest listing, so each call first removes every earlier row.
    db.exec(QStringLiteral("delete from beirnaplo"));
    db::Prepared insert(db,
        QStringLiteral("insert into beirnaplo (id, nyilvszam, kelt, nev, lakhely, neme, kor, fogl) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariantMap& r : readers) {
        QVariantMap row;
        // Numbers run consecutively from 1 in query order (registration date, then reader number),
        // so they become the Sorszám column and the order that logRows uses.
        row["id"] = int(rows.size()) + 1;
        const int number = r.value("nyilvszam").toInt();
        // A zero, negative or non-numeric reader number is stored as a typed null Int, which the
        // window shows as an empty cell.
        row["nyilvszam"] = number > 0 ? QVariant(number) : QVariant(QMetaType(QMetaType::Int));
        const QDate registered = r.value("beirdatum").toDate();
        // A registration date later than today is stored as a null date.
        row["kelt"] = registered <= today ? QVariant(registered) : QVariant(QMetaType(QMetaType::QDate));
        row["nev"] = r.value("nev").toString();
        QStringList address;
        // Joins city and street, each trimmed, and skips the empty ones: a city "Pécs" with an
        // empty street gives just "Pécs".
        for (const char* part : { "allvaros", "allcim" })
            if (!r.value(part).toString().trimmed().isEmpty())
                address << r.value(part).toString().trimmed();
        row["lakhely"] = address.join(QStringLiteral(", "));
        // Only "f" becomes "Férfi"; any other value, including empty or null, becomes "Nő", and
        // summarize counts those in the second sex column.
        row["neme"] = r.value("neme").toString() == QLatin1String("f") ? QStringLiteral("Férfi") : QStringLiteral("Nő");
        const QDate born = r.value("szulido").toDate();
        // The age is the chosen year minus the birth year, ignoring month and day, so anyone born
        // in year Y-30 is 30 in a listing for year Y. An invalid birth date, or one not after
        // birthSentinel, gives 0.
        row["kor"] = born.isValid() && born > db::datetext::birthSentinel() ? year - born.year() : 0;
        const QString occupation = r.value("fogl").toString();
        // An empty occupation is stored as a single space. occupationKey trims it back to empty,
        // so summarize never matches it to an occupation.
        row["fogl"] = occupation.isEmpty() ? QStringLiteral(" ") : occupation;
        // The same values go into the table and into the returned rows, so the window shows
        // exactly what was written.
        insert.run({ row["id"], row["nyilvszam"], row["kelt"], row["nev"], row["lakhely"], row["neme"], row["kor"],
            row["fogl"] });
        rows << row;
    }
    transaction.commit();
    return rows;
}

// Ordering by id restores the numbering that listMonth assigned.
QList<QVariantMap> logRows(db::Connection& db)
{
    return db.rows(QStringLiteral("select * from beirnaplo order by id"));
}

// A name is dropped only if it is blank after trimming. Kept names are returned untrimmed, in
// alphabetical order.
QStringList occupations(db::Connection& db, const QString& department)
{
    QStringList names;
    for (const QVariantMap& r :
        db.rows(QStringLiteral("select foglalk from foglalk where reszleg = ? order by foglalk"), { department }))
        if (!r.value("foglalk").toString().trimmed().isEmpty())
            names << r.value("foglalk").toString();
    return names;
}

// The counts are laid out as 0–1 for sex, 2–7 for age bands and 8 onward for occupations, one per
// kept name, of which at most maxOccupations are kept. Each row adds one to a sex count, one to an
// age count and at most one to an occupation count. For example, an adult row "Nő", age 25,
// "Tanár" raises counts[1], counts[4], and counts[8+o] where o is the position of "Tanár".
Summary summarize(const QList<QVariantMap>& rows, const QString& department, const QStringList& occupationList)
{
    Summary s;
    s.occupationNames = occupationList.mid(0, maxOccupations);
    s.headings = sexHeadings(department) + ageHeadings(department);
    for (const QString& o : s.occupationNames)
        s.headings << o.left(5);
    s.counts = QList<int>(s.headings.size(), 0);
    for (const QVariantMap& row : rows) {
        ++s.counts[row.value("neme").toString() == QStringLiteral("Férfi") ? 0 : 1];
        ++s.counts[2 + ageBand(row.value("kor").toInt(), department)];
        const QString key = occupationKey(row.value("fogl").toString());
        for (int o = 0; o < s.occupationNames.size(); ++o) {
            // The empty-key check stops a blank occupation from matching anything. break makes
            // only the first matching name count, so two names that agree in their first 15
            // characters credit only the earlier one.
            if (!key.isEmpty() && occupationKey(s.occupationNames.at(o)) == key) {
                ++s.counts[8 + o];
                break;
            }
        }
    }
    return s;
}

report::ReportDefinition logReport(const QString& department, int year, int month, const Summary& summary)
{
    report::ReportDefinition d;
    // The month is 1-based. value(month - 1) gives an empty name for an out-of-range month instead
    // of failing.
    d.title = QStringLiteral("Beiratkozási Napló %1. %2").arg(year).arg(usage::monthNames().value(month - 1));
    d.margins = report::Margins { 10, 10, 10, 10 };
    d.font = report::Font().withSize(8);
    d.pageHeader << report::Line({ report::Cell(QStringLiteral("Beiratkozási Napló")),
                                     report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        report::Font().withBold().withSize(12))
                 << report::Line({ report::Cell(QStringLiteral("%1  %2. %3 hó")
                                                    .arg(department)
                                                    .arg(year)
                                                    .arg(usage::monthNames().value(month - 1).toLower())) },
                        report::Font().withBold());
    // The column keys are the `beirnaplo` field names, so the rows from logRows fill these columns
    // directly.
    d.columns << report::Column("id", "Sorszám", 0, 12, Qt::AlignRight)
              << report::Column("nyilvszam", "nyilv.sz.", 14, 14, Qt::AlignRight)
              << report::Column("kelt", "Kelt", 30, 20) << report::Column("nev", "Az olvasó neve", 51, 45)
              << report::Column("lakhely", "Az olvasó lakhelye", 97, 50) << report::Column("neme", "Neme", 148, 10)
              << report::Column("kor", "Kora", 159, 8, Qt::AlignRight)
              << report::Column("fogl", "Foglalkozása", 169, 21);
    d.sumLabel.clear();
    const report::Font bold = report::Font().withSize(8).withBold();
    d.summary << report::Line({ report::Cell(QStringLiteral("Összesen:")) }, bold);
    // The lambda reads with value(), so an index past the end gives an empty heading and a count
    // of 0.
    auto label
        = [&](int i) { return QStringLiteral("%1: %2").arg(summary.headings.value(i)).arg(summary.counts.value(i)); };
    d.summary << report::Line({ report::Cell(QStringLiteral("Nem:"), 0, 25, Qt::AlignLeft, bold),
        report::Cell(label(0), 26, 40), report::Cell(label(1), 70, 40) });
    report::Line ages({ report::Cell(QStringLiteral("Kor:"), 0, 25, Qt::AlignLeft, bold) });
    // Six age cells, each 27 wide and starting at 26, carry headings and counts 2 to 7.
    for (int i = 0; i < 6; ++i)
        ages.cells << report::Cell(label(2 + i), 26 + i * 27, 27);
    d.summary << ages;
    // Up to 15 occupation labels in two columns; labels beyond the occupations stay empty.
    const int occupationCount = int(summary.occupationNames.size());
    // The number of lines is the occupation count divided by two, rounded up: 14 occupations give
    // 7 lines, and 3 give 2 lines with a single label on the second.
    for (int line = 0; line < (occupationCount + 1) / 2; ++line) {
        report::Line l(
            { report::Cell(line == 0 ? QStringLiteral("Foglalkozás:") : QString(), 0, 25, Qt::AlignLeft, bold) });
        for (int col = 0; col < 2; ++col) {
            // Occupation o goes on line o/2 in column o%2, and its count is read from position
            // 8+o.
            const int o = line * 2 + col;
            if (o < occupationCount)
                l.cells << report::Cell(
                    QStringLiteral("%1: %2").arg(summary.occupationNames.at(o)).arg(summary.counts.value(8 + o)),
                    26 + col * 80, 78);
        }
        d.summary << l;
    }
    d.pageFooter << report::Line({ report::Cell(QStringLiteral("Zentar Integrált Könyvtári Rendszer")),
                                     report::Cell(QStringLiteral("{page}/{pages}"), 0, 0, Qt::AlignRight) },
        report::Font().withSize(7));
    return d;
}

QStringList yearHeadings()
{
    // These headings follow the order of yearCells' columns: the month name, then the six counts
    // in the order of `fields`.
    return { "Hónap", "Férfi", "Nő", "<14", "14-65", ">65", "Fogyatékos" };
}

QList<QStringList> yearCells(db::Connection& db, int year, const QDate& today)
{
    const db::DateRange range = db::yearRange(year);
    // Both age limits are January 1 counted back from today's year, not from the chosen year. With
    // today in year Y, anyone born after January 1 of Y-14 counts as under 14, anyone born on or
    // between January 1 of Y-65 and January 1 of Y-14 counts as 14-65, and anyone born earlier
    // counts as over 65. A reader with a null birth date falls into none of the three.
    const QDate limit14(today.year() - 14, 1, 1);
    const QDate limit65(today.year() - 65, 1, 1);
    const auto rows = db.rows(QStringLiteral("select extract(month from beirdatum) as honap, "
                                             "sum(case when neme = 'f' then 1 else 0 end) as ferfi, "
                                             "sum(case when neme = 'n' then 1 else 0 end) as nok, "
                                             "sum(case when szulido > ? then 1 else 0 end) as k14, "
                                             "sum(case when szulido <= ? and szulido >= ? then 1 else 0 end) as k1465, "
                                             "sum(case when szulido < ? then 1 else 0 end) as k65, "
                                             "sum(case when fogy = 'i' then 1 else 0 end) as fogy "
                                             "from olvaso where beirdatum >= ? and beirdatum < ? group by 1"),
        { limit14, limit14, limit65, limit65, range.from, range.until });
    // The order of these names matches columns 1 to 6 of yearHeadings.
    const QStringList fields { "ferfi", "nok", "k14", "k1465", "k65", "fogy" };
    QList<QList<int>> months(12, QList<int>(6, 0));
    for (const QVariantMap& r : rows) {
        // The database month 1–12 becomes an index 0–11, and any other value is skipped.
        const int m = r.value("honap").toInt() - 1;
        if (m < 0 || m > 11)
            continue;
        for (int f = 0; f < 6; ++f)
            months[m][f] = r.value(fields.at(f)).toInt();
    }
    QList<QStringList> cells;
    QList<int> total(6, 0);
    // Every month starts at zero, so a month with no registrations still gets a row of zeros. The
    // totals are summed while the rows are built.
    for (int m = 0; m < 12; ++m) {
        QStringList row { usage::monthNames().at(m) };
        for (int f = 0; f < 6; ++f) {
            row << QString::number(months[m][f]);
            total[f] += months[m][f];
        }
        cells << row;
    }
    QStringList last { QStringLiteral("Év összesen") };
    for (int f = 0; f < 6; ++f)
        last << QString::number(total[f]);
    cells << last;
    return cells;
}

// Counts every department over the same half-open year range as yearCells.
int registeredInYear(db::Connection& db, int year)
{
    const db::DateRange range = db::yearRange(year);
    return db
        .scalar(QStringLiteral("select count(id) from olvaso where beirdatum >= ? and beirdatum < ?"),
            { range.from, range.until })
        .toInt();
}

} // namespace zentar::statistics::registration
