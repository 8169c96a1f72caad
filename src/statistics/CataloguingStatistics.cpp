/*
 * Computes the cataloguing counts of up to five librarians, per day of a month or per month of a
 * year, from four tables: konyv records created and modified, kpld copies, and rkonyv old-book
 * records. grouped runs one grouped query per kind with an IN list of placeholders for the names.
 * count then spreads the results into a Table whose rows are days or months and whose columns are
 * librarians, with running totals. bookGrid, oldBookGrid and dayGrid turn a Table or one row of it
 * into string cells for display. The remaining helpers supply the period choices, the list of
 * cataloguers and the stock total.
 */
#include "statistics/CataloguingStatistics.h"

#include "db/Connection.h"
#include "db/DateText.h"
#include "statistics/UsageSheet.h"

#include <QMap>

namespace zentar::statistics::cataloguing {

namespace {

// Names are cut to 40 characters so they compare equal to the names the cataloguing windows store.
// Only the first maxLibrarians names are kept.
QStringList firstFive(const QStringList& librarians)
{
    QStringList names;
    for (const QString& name : librarians.mid(0, maxLibrarians))
        names << name.left(40);
    return names;
}

// Counts of `sql` (columns datum, nev, n) by date and name, for the names given.
QMap<QPair<QDate, QString>, int> grouped(
    db::Connection& db, const QString& sql, const QDate& from, const QDate& until, const QStringList& names)
{
    QMap<QPair<QDate, QString>, int> counts;
    // An empty name list returns before the query, which would otherwise contain an empty "in ()".
    if (names.isEmpty())
        return counts;
    // The two date bounds come first, followed by one parameter per name. With two names the IN
    // list becomes "(?,?)" and the parameters are from, until, name1, name2.
    db::Params params { from, until };
    QStringList marks;
    for (const QString& name : names) {
        params << name;
        marks << QStringLiteral("?");
    }
    for (const QVariantMap& r : db.rows(sql.arg(marks.join(QLatin1Char(','))), params))
        counts[qMakePair(r.value("datum").toDate(), r.value("nev").toString())] += r.value("n").toInt();
    return counts;
}

} // namespace

const QStringList& monthChoices()
{
    // "Szeptermber" is the list's own spelling of September.
    static const QStringList choices { "Január", "Február", "Március", "Április", "Május", "Június", "Július",
        "Augusztus", "Szeptermber", "Október", "November", "December", "Év összesen" };
    // Index i stands for month i+1, so the last entry, "Év összesen" at index 12, is passed to
    // count as month 13.
    return choices;
}

QPair<int, int> proposedPeriod(const QDate& today)
{
    // QDate::addMonths clamps the day, so March 31 becomes the last day of February and the month
    // is still 2.
    const QDate previous = today.addMonths(-1);
    return { previous.year(), previous.month() };
}

QStringList cataloguers(db::Connection& db)
{
    QStringList names;
    for (const QVariantMap& r : db.rows(QStringLiteral("select kod, nev, jogkod from kvtaros order by nev"))) {
        const QString rights = r.value("jogkod").toString();
        // A rights string shorter than two characters never qualifies. "01…" qualifies, "10…" does
        // not.
        if (rights.size() >= 2 && rights.at(1) == QLatin1Char('1'))
            names << r.value("nev").toString();
    }
    return names;
}

Table count(db::Connection& db, int year, int month, const QStringList& librarians)
{
    Table table;
    // The table keeps the full names for display and code lookup, while the queries use the names
    // cut to 40 characters.
    table.librarians = librarians.mid(0, maxLibrarians);
    const QStringList names = firstFive(librarians);
    for (const QString& name : table.librarians)
        table.codes << db.scalar(QStringLiteral("select first 1 kod from kvtaros where nev = ?"), { name }).toString();
    const bool wholeYear = month == 13;
    // The range is half-open, and every query compares with ">=" and "<" against it.
    const db::DateRange range = wholeYear ? db::yearRange(year) : db::monthRange(year, month);
    const auto kk = grouped(db,
        QStringLiteral("select rdatum as datum, kvtaros1 as nev, count(id) as n from konyv "
                       "where rdatum >= ? and rdatum < ? and kvtaros1 in (%1) group by rdatum, kvtaros1"),
        range.from, range.until, names);
    const auto mk = grouped(db,
        QStringLiteral("select mdatum as datum, kvtaros2 as nev, count(id) as n from konyv "
                       "where mdatum >= ? and mdatum < ? and kvtaros2 in (%1) group by mdatum, kvtaros2"),
        range.from, range.until, names);
    const auto pk = grouped(db,
        QStringLiteral("select rdatum as datum, kvtaros1 as nev, count(*) as n from kpld "
                       "where rdatum >= ? and rdatum < ? and kvtaros1 in (%1) group by rdatum, kvtaros1"),
        range.from, range.until, names);
    const auto old = grouped(db,
        QStringLiteral("select rdatum as datum, kvtaros1 as nev, count(*) as n from rkonyv "
                       "where rdatum >= ? and rdatum < ? and kvtaros1 in (%1) group by rdatum, kvtaros1"),
        range.from, range.until, names);
    // A whole year has 12 rows. A single month has one row per day, for example 29 for February of
    // a leap year.
    const int rowCount = wholeYear ? 12 : range.from.daysInMonth();
    for (int r = 0; r < rowCount; ++r) {
        table.rowCaptions << (wholeYear ? usage::monthNames().at(r) : QString::number(r + 1));
        // Every row holds one zeroed Counts per queried librarian, so the add lambda can index any
        // cell directly.
        table.rows << QList<Counts>(names.size());
    }
    table.totals = QList<Counts>(names.size());
    // `field` picks which of the four counts a query feeds. Each value goes both into its row cell
    // and into the librarian's total.
    auto add = [&](const QMap<QPair<QDate, QString>, int>& counts, int Counts::*field) {
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            const int l = int(names.indexOf(it.key().second));
            // Names that are not among the queried ones are skipped.
            if (l < 0)
                continue;
            // The row index is month-1 for a whole year and day-1 for a month, so a count dated on
            // the 15th goes to row 14.
            const int r = wholeYear ? it.key().first.month() - 1 : it.key().first.day() - 1;
            table.rows[r][l].*field += it.value();
            table.totals[l].*field += it.value();
        }
    };
    add(kk, &Counts::kk);
    add(mk, &Counts::mk);
    add(pk, &Counts::pk);
    add(old, &Counts::old);
    return table;
}

QList<Counts> countDay(db::Connection& db, const QDate& day, const QStringList& librarians)
{
    const Table table = count(db, day.year(), day.month(), librarians);
    // This counts the whole month and returns the day's row. An index outside the rows would give
    // an empty list.
    return table.rows.value(day.day() - 1);
}

QList<QStringList> bookGrid(const Table& table)
{
    // Each librarian takes three columns after the caption column: 1 + 3 × 5 = 16.
    const int columns = 1 + 3 * maxLibrarians;
    QStringList codes(columns);
    QStringList kinds(columns);
    codes[0] = QStringLiteral("Nap");
    for (int l = 0; l < table.librarians.size(); ++l) {
        // Librarian l occupies columns 3l+1 to 3l+3. Its code sits over the middle column, so for
        // l = 1 the code is at column 5, above MK.
        codes[3 * l + 2] = table.codes.value(l);
        kinds[3 * l + 1] = QStringLiteral("KK");
        kinds[3 * l + 2] = QStringLiteral("MK");
        kinds[3 * l + 3] = QStringLiteral("PK");
    }
    QList<QStringList> cells { codes, kinds };
    auto line = [&](const QString& caption, const QList<Counts>& counts) {
        QStringList row(columns);
        row[0] = caption;
        // Only as many librarians as the row holds are filled in. The other cells stay empty
        // strings.
        for (int l = 0; l < counts.size(); ++l) {
            row[3 * l + 1] = QString::number(counts.at(l).kk);
            row[3 * l + 2] = QString::number(counts.at(l).mk);
            row[3 * l + 3] = QString::number(counts.at(l).pk);
        }
        return row;
    };
    for (int r = 0; r < table.rows.size(); ++r)
        cells << line(table.rowCaptions.at(r), table.rows.at(r));
    cells << line(QStringLiteral("Össz:"), table.totals);
    return cells;
}

QList<QStringList> oldBookGrid(const Table& table)
{
    // The grid has one column per listed librarian plus the caption column, not a fixed width.
    QList<QStringList> cells { QStringList { QStringLiteral("Nap") } + table.librarians };
    auto line = [](const QString& caption, const QList<Counts>& counts) {
        QStringList row { caption };
        for (const Counts& c : counts)
            row << QString::number(c.old);
        return row;
    };
    for (int r = 0; r < table.rows.size(); ++r)
        cells << line(table.rowCaptions.at(r), table.rows.at(r));
    cells << line(QStringLiteral("Össz:"), table.totals);
    return cells;
}

QStringList dayHeadings()
{
    return { QStringLiteral("Könyvtáros"), QStringLiteral("Kód"), QStringLiteral("KK"), QStringLiteral("MK"),
        QStringLiteral("PK"), QStringLiteral("Régi könyv") };
}

QList<QStringList> dayGrid(const QStringList& librarians, const QStringList& codes, const QList<Counts>& counts)
{
    QList<QStringList> cells;
    // The totals are summed here across librarians. This is unlike Table.totals, which are
    // per-librarian totals over rows.
    Counts total;
    for (int l = 0; l < counts.size(); ++l) {
        const Counts& c = counts.at(l);
        // A librarian or code list shorter than counts yields empty cells for the missing entries.
        cells << QStringList { librarians.value(l), codes.value(l), QString::number(c.kk), QString::number(c.mk),
            QString::number(c.pk), QString::number(c.old) };
        total.kk += c.kk;
        total.mk += c.mk;
        total.pk += c.pk;
        total.old += c.old;
    }
    cells << QStringList { QStringLiteral("Össz:"), QString(), QString::number(total.kk), QString::number(total.mk),
        QString::number(total.pk), QString::number(total.old) };
    return cells;
}

int stockTotal(db::Connection& db)
{
    // "is distinct from" also counts copies whose statusz is null, which a plain "<>" would leave
    // out.
    return db.scalar(QStringLiteral("select count(*) from kpld where statusz is distinct from 'Selejtezve'")).toInt();
}

} // namespace zentar::statistics::cataloguing
