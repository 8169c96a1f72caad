#pragma once

#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace zentar::db {
class Connection;
}

// The library's daily usage sheet of one month ("Napi adatgyűjtő lap I.") and the yearly
// figures built from the same counts, stated without widgets.
namespace zentar::statistics::usage {

// The counted columns of `olvstat`, in the table's order.
enum Field { Beiratk, Kolcsgy, Kolcsf, Kdgy, Kdf, Lgy, Lf, Rgy, Rf, Inetgy, Inetf, Kerolv, Kerkv, FieldCount };
// Their column names ("beiratk" .. "kerkv").
const QStringList& fieldNames();

struct Day {
    int day = 0;
    std::array<int, FieldCount> counts {};
    int operator[](Field f) const { return counts[f]; }
};

// "Január" .. "December".
const QStringList& monthNames();

// The figures of every day of the month (28 to 31 rows). `department` is compared as typed: an
// empty one counts the rows without a department; no department at all (nullopt) counts the whole
// library. The catalogue searches are never split by department. A few grouped statements for the
// whole month: borrowers are the distinct readers of the day, event participants come from the
// day's events.
QList<Day> countMonth(db::Connection& db, int year, int month, const std::optional<QString>& department);

// " &Lista": empties `olvstat` and writes the month's rows in one transaction, a zero stored as
// null (an empty cell on the sheet). `progress` gets "Dátum: <date>  Részleg: <department>" per day.
QList<Day> listMonth(db::Connection& db, int year, int month, const QString& department,
    const std::function<void(const QString&)>& progress = {});

// The rows of `olvstat` in day order, as the sheet prints them.
QList<QVariantMap> sheetRows(db::Connection& db);

// "Nyomtat": the landscape sheet. `fromList`: the department was picked from the list (the title
// then says " részleg" after it).
platform::report::ReportDefinition sheetReport(
    const QString& libraryName, int year, int month, const QString& department, bool fromList);

// The yearly grid: its row captions ("Január" .. "IV. n.év", "Év össz"; "Hónap" is the heading),
// its column headings, and the cells: the months, each quarter after its third month, the year.
const QStringList& yearRowCaptions();
const QStringList& yearHeadings();
QList<QStringList> yearCells(db::Connection& db, int year, const std::optional<QString>& department);

// The most active readers of the year (January 1 to December 31): up to `limit` of (name, loans),
// most loans first, readers of the same count by name.
QList<QPair<QString, int>> mostActiveReaders(db::Connection& db, int year, int limit = 170);
// The most borrowed titles of the year: up to 100 of (title, loans).
QList<QPair<QString, int>> mostBorrowedTitles(db::Connection& db, int year, int limit = 100);

} // namespace zentar::statistics::usage
