/*
 * Counts library use per day and rolls it up into the monthly sheet and the yearly table.
 * countDays runs one grouped query per source (registrations, loans, visitors, events, internet
 * use and searches) over a half-open date range, and adds the positive values into a per-date
 * array of FieldCount figures. countMonth expands that into one Day per calendar day, listMonth
 * writes those days into `olvstat`, and sheetReport describes the landscape print of that table.
 * yearCells folds the same daily counts into months, quarters and a year total, and two ranking
 * queries return a year's most active readers and most borrowed titles.
 */
#include "statistics/UsageSheet.h"

#include "db/Connection.h"
#include "db/DateText.h"
#include "db/Prepared.h"

#include <QMap>

#include <algorithm>

namespace zentar::statistics::usage {

namespace report = platform::report;

namespace {

using Counts = std::array<int, FieldCount>;

// The department condition of a statement over a table with a `reszleg` column.
QString departmentCondition(const std::optional<QString>& department, db::Params& params)
{
    // There are three cases. No department adds no condition, so every department is counted. A
    // blank text matches rows whose reszleg is null or empty. Any other text appends one parameter
    // after from and until, matching the order of the placeholders in the statements.
    if (!department)
        return {};
    if (department->trimmed().isEmpty())
        return QStringLiteral(" and (reszleg is null or reszleg = '')");
    params << *department;
    return QStringLiteral(" and reszleg = ?");
}

// Every counted figure of every day in [from, until), by date; days without anything are missing.
QMap<QDate, Counts> countDays(
    db::Connection& db, const QDate& from, const QDate& until, const std::optional<QString>& department)
{
    QMap<QDate, Counts> days;
    // Zero, negative and null values (toInt gives 0) are skipped, so a date enters the map only
    // when some figure is positive. Several queries add into the same date's array.
    auto add = [&](const QVariant& date, Field field, const QVariant& value) {
        const int n = value.toInt();
        if (n > 0)
            days[date.toDate()][field] += n;
    };
    // Every statement's first two placeholders are the date range, so params start with from and
    // until, and the department condition fills %1 after them.
    auto run = [&](const QString& sql, const std::function<void(const QVariantMap&)>& each, bool byDepartment = true) {
        db::Params params { from, until };
        const QString condition = byDepartment ? departmentCondition(department, params) : QString();
        for (const QVariantMap& row : db.rows(sql.arg(condition), params))
            each(row);
    };

    run(QStringLiteral("select beirdatum as datum, count(id) as n from olvaso where beirdatum >= ? and beirdatum < ?%1 "
                       "group by beirdatum"),
        [&](const QVariantMap& r) { add(r.value("datum"), Beiratk, r.value("n")); });
    // Lending events and the distinct readers who borrowed, per day and reader category.
    run(QStringLiteral("select datum, olvkat, count(id) as dokumentum, count(distinct olvid) as olvaso from kolcsdok "
                       "where datum >= ? and datum < ?%1 and olvkat in ('g', 'f') group by datum, olvkat"),
        [&](const QVariantMap& r) {
            // Category "g" counts as children and "f" as adults; the query filters out every other
            // category. Each group row gives two figures: the number of loans goes into the
            // documents field, and the distinct readers go into the borrowers field. Readers are
            // distinct only within one day and category, so a reader who borrows on two days is
            // counted on both.
            const bool child = r.value("olvkat").toString() == QLatin1String("g");
            add(r.value("datum"), child ? Kdgy : Kdf, r.value("dokumentum"));
            add(r.value("datum"), child ? Kolcsgy : Kolcsf, r.value("olvaso"));
        });
    run(QStringLiteral(
            "select datum, sum(gyerek) as gy, sum(felnott) as f from latogato where datum >= ? and datum < ?%1 "
            "group by datum"),
        [&](const QVariantMap& r) {
            add(r.value("datum"), Lgy, r.value("gy"));
            add(r.value("datum"), Lf, r.value("f"));
        });
    run(QStringLiteral(
            "select datum, sum(gyerek) as gy, sum(felnott) as f from rendezveny where datum >= ? and datum < ?%1 "
            "group by datum"),
        [&](const QVariantMap& r) {
            add(r.value("datum"), Rgy, r.value("gy"));
            add(r.value("datum"), Rf, r.value("f"));
        });
    run(QStringLiteral("select datum, olvkat, count(id) as n from internet where datum >= ? and datum < ?%1 "
                       "and olvkat in ('gy', 'f') group by datum, olvkat"),
        [&](const QVariantMap& r) {
            // In this table children are marked "gy", not "g" as in `kolcsdok`.
            add(r.value("datum"), r.value("olvkat").toString() == QLatin1String("gy") ? Inetgy : Inetf, r.value("n"));
        });
    // The searches query runs with byDepartment set to false, so its figures are the same
    // whichever department is chosen.
    run(
        QStringLiteral(
            "select datum, sum(keresolv) as olv, sum(kerkt) as kt from keresstat where datum >= ? and datum < ?%1 "
            "group by datum"),
        [&](const QVariantMap& r) {
            add(r.value("datum"), Kerolv, r.value("olv"));
            add(r.value("datum"), Kerkv, r.value("kt"));
        },
        false);
    return days;
}

} // namespace

const QStringList& fieldNames()
{
    // The order must follow the field indices, because listMonth pairs the position of each name
    // in its insert with counts[f]. The names are also the `olvstat` columns that sheetReport
    // prints.
    static const QStringList names { "beiratk", "kolcsgy", "kolcsf", "kdgy", "kdf", "lgy", "lf", "rgy", "rf", "inetgy",
        "inetf", "kerolv", "kerkv" };
    return names;
}

const QStringList& monthNames()
{
    static const QStringList names { "Január", "Február", "Március", "Április", "Május", "Június", "Július",
        "Augusztus", "Szeptember", "Október", "November", "December" };
    return names;
}

QList<Day> countMonth(db::Connection& db, int year, int month, const std::optional<QString>& department)
{
    const db::DateRange range = db::monthRange(year, month);
    const QMap<QDate, Counts> days = countDays(db, range.from, range.until, department);
    QList<Day> result;
    // Every calendar day gets an entry, and days without data get an all-zero array, so a 30-day
    // month gives 30 entries.
    for (QDate d = range.from; d < range.until; d = d.addDays(1)) {
        Day day;
        day.day = d.day();
        day.counts = days.value(d, Counts {});
        result << day;
    }
    return result;
}

QList<Day> listMonth(db::Connection& db, int year, int month, const QString& department,
    const std::function<void(const QString&)>& progress)
{
    // The department is passed as a present optional, so a blank name counts rows with no
    // department rather than all departments. The counting finishes before the transaction opens.
    const QList<Day> days = countMonth(db, year, month, department);
    db::Transaction transaction(db);
    db.exec(QStringLiteral("delete from olvstat"));
    db::Prepared insert(db,
        QStringLiteral("insert into olvstat (nap, %1) values (?%2)")
            .arg(fieldNames().join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(FieldCount)));
    for (const Day& day : days) {
        // The progress callback is optional and is called once per day, before that day's insert.
        if (progress)
            progress(QStringLiteral("Dátum: %1  Részleg: %2")
                         .arg(db::datetext::compact(QDate(year, month, day.day)), department));
        db::Params values { day.day };
        for (int f = 0; f < FieldCount; ++f)
            values << (day.counts[f] > 0 ? QVariant(day.counts[f]) : QVariant(QMetaType(QMetaType::Int)));
        insert.run(values);
    }
    transaction.commit();
    return days;
}

QList<QVariantMap> sheetRows(db::Connection& db)
{
    return db.rows(QStringLiteral("select * from olvstat order by nap"));
}

report::ReportDefinition sheetReport(
    const QString& libraryName, int year, int month, const QString& department, bool fromList)
{
    report::ReportDefinition d;
    // An out-of-range month makes value() return an empty month name.
    d.title = QStringLiteral("Napi adatgyűjtő lap %1. %2").arg(year).arg(monthNames().value(month - 1));
    d.orientation = QPageLayout::Landscape;
    d.margins = report::Margins { 14, 11, 12, 11 };
    d.pageHeader << report::Line({ report::Cell(QStringLiteral("Statisztikai adatgyűjtés")),
                                     report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        report::Font().withBold())
                 << report::Line(QString::number(year));
    QString title
        = QStringLiteral("%1    %2. %3   %4").arg(libraryName).arg(year).arg(monthNames().value(month - 1), department);
    // For a listing, " részleg" is added after the department name in the header.
    if (fromList)
        title += QStringLiteral(" részleg");
    d.pageHeader << report::Line({ report::Cell(title) }, report::Font().withBold().withSize(11))
                 << report::Line(
                        { report::Cell(QStringLiteral("Napi adatgyűjtő lap I.    Könyvtárhasználat statisztika")) },
                        report::Font().withBold());
    // The figures in pairs (children, adults) under their group headings; 271 mm across.
    struct Group {
        QString heading;
        QStringList fields;
        QStringList subheadings;
        double x;
        double width; // of each column
    };
    // Each group's columns sit at x, x+width and so on. For example, "Kölcsönzők" at 36 with width
    // 17 places kolcsgy at 36 and kolcsf at 53, and its heading spans 34. The field keys are the
    // `olvstat` column names.
    const QList<Group> groups {
        { QStringLiteral("Napok"), { "nap" }, { QString() }, 0, 12 },
        { QStringLiteral("Beiratkozók"), { "beiratk" }, { QStringLiteral("száma") }, 14, 20 },
        { QStringLiteral("Kölcsönzők"), { "kolcsgy", "kolcsf" }, { "GY", "F" }, 36, 17 },
        { QStringLiteral("Kölcsönzött dok."), { "kdgy", "kdf" }, { "GY", "F" }, 72, 17 },
        { QStringLiteral("Látogatók száma"), { "lgy", "lf" }, { "GY", "F" }, 108, 17 },
        { QStringLiteral("Rendezvényeken résztvevők"), { "rgy", "rf" }, { "GY", "F" }, 144, 22 },
        { QStringLiteral("Internet haszn."), { "inetgy", "inetf" }, { "GY", "F" }, 190, 17 },
        { QStringLiteral("Keresések száma"), { "kerolv", "kerkv" }, { "Olvasó", "Könyvtáros" }, 226, 22.5 },
    };
    report::Line heading1;
    report::Line heading2;
    heading1.font = report::Font().withBold();
    heading2.font = report::Font().withBold();
    heading2.ruleBelow = true;
    for (const Group& g : groups) {
        heading1.cells << report::Cell(g.heading, g.x, g.width * g.fields.size(), Qt::AlignHCenter);
        for (int i = 0; i < g.fields.size(); ++i) {
            const double x = g.x + i * g.width;
            heading2.cells << report::Cell(g.subheadings.at(i), x, g.width, Qt::AlignHCenter);
            report::Column column(g.fields.at(i), {}, x, g.width, Qt::AlignHCenter);
            // Every column except the day number is summed, and sumLabel labels that sum line.
            if (g.fields.at(i) != QLatin1String("nap"))
                column.summed();
            d.columns << column;
        }
    }
    d.columnHeader << heading1 << heading2;
    d.sumLabel = QStringLiteral("Össz:");
    d.pageFooter << report::Line({ report::Cell(QStringLiteral("Zentar Integrált Könyvtári Rendszer")),
                                     report::Cell(QStringLiteral("{page}/{pages}"), 0, 0, Qt::AlignRight) },
        report::Font().withSize(7));
    return d;
}

const QStringList& yearRowCaptions()
{
    static const QStringList captions { "Január", "Február", "Március", "I. n.év", "Április", "Május", "Június",
        "II. n.év", "Július", "Augusztus", "Szeptember", "III. n.év", "Október", "November", "December", "IV. n.év",
        "Év össz" };
    return captions;
}

const QStringList& yearHeadings()
{
    static const QStringList headings { "Beiratk", "Kölcs GY", "Kölcs F", "KD GY", "KD F", "Lát GY", "Lát F", "Hely GY",
        "Hely F", "Inet GY", "Inet F", "Keres GY", "Keres F" };
    return headings;
}

QList<QStringList> yearCells(db::Connection& db, int year, const std::optional<QString>& department)
{
    const db::DateRange range = db::yearRange(year);
    const QMap<QDate, Counts> days = countDays(db, range.from, range.until, department);
    // The range covers a single year, so month() - 1 always falls in 0–11.
    std::array<Counts, 12> months {};
    for (auto it = days.begin(); it != days.end(); ++it)
        for (int f = 0; f < FieldCount; ++f)
            months[it.key().month() - 1][f] += it.value()[f];
    // The grid's columns: in-house use ("Hely") is recorded nowhere and stays empty; the searches
    // are the readers' and the librarians' searches.
    const QList<int> columnFields { Beiratk, Kolcsgy, Kolcsf, Kdgy, Kdf, Lgy, Lf, -1, -1, Inetgy, Inetf, Kerolv,
        Kerkv };
    auto line = [&](const QString& caption, const Counts& c) {
        QStringList row { caption };
        for (int f : columnFields)
            row << (f < 0 ? QString() : QString::number(c[f]));
        return row;
    };
    QList<QStringList> cells;
    Counts total {};
    // Each quarter produces three month rows and then its total row, taking captions 3, 7, 11 and
    // 15 of yearRowCaptions; the year total comes last, making 17 rows. For example, q = 1 covers
    // months 3–5 (Április–Június) under caption 7, "II. n.év".
    for (int q = 0; q < 4; ++q) {
        Counts quarter {};
        for (int m = q * 3; m < q * 3 + 3; ++m) {
            cells << line(monthNames().at(m), months[m]);
            for (int f = 0; f < FieldCount; ++f)
                quarter[f] += months[m][f];
        }
        cells << line(yearRowCaptions().at(q * 4 + 3), quarter);
        for (int f = 0; f < FieldCount; ++f)
            total[f] += quarter[f];
    }
    cells << line(yearRowCaptions().last(), total);
    return cells;
}

// The limit is written into the SQL text as "first %1". The join on o.id drops loans whose reader
// row no longer exists. Grouping by reader id as well as name keeps two readers with the same name
// apart. Ties in the count are sorted by name.
QList<QPair<QString, int>> mostActiveReaders(db::Connection& db, int year, int limit)
{
    const db::DateRange range = db::yearRange(year);
    QList<QPair<QString, int>> result;
    // Readers deleted since their loans have no name and take no rank.
    const auto rows = db.rows(QStringLiteral("select first %1 o.nev, count(k.id) as n from kolcsdok k, olvaso o "
                                             "where k.datum >= ? and k.datum < ? and o.id = k.olvid "
                                             "group by k.olvid, o.nev order by 2 desc, 1")
                                  .arg(limit),
        { range.from, range.until });
    for (const QVariantMap& r : rows)
        result << qMakePair(r.value("nev").toString(), r.value("n").toInt());
    return result;
}

// Null and empty titles are excluded. Loans are grouped by title text, so different documents with
// the same title add together, and ties in the count are sorted by title.
QList<QPair<QString, int>> mostBorrowedTitles(db::Connection& db, int year, int limit)
{
    const db::DateRange range = db::yearRange(year);
    QList<QPair<QString, int>> result;
    const auto rows = db.rows(QStringLiteral("select first %1 cim, count(id) as n from kolcsdok "
                                             "where datum >= ? and datum < ? and cim is not null and cim <> '' "
                                             "group by cim order by 2 desc, 1")
                                  .arg(limit),
        { range.from, range.until });
    for (const QVariantMap& r : rows)
        result << qMakePair(r.value("cim").toString(), r.value("n").toInt());
    return result;
}

} // namespace zentar::statistics::usage
