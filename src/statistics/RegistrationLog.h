#pragma once

#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zentar::db {
class Connection;
}

// The registration log: the readers who registered in one department in one month, with a
// summary by sex, age band and occupation, and the yearly table of registrations by month.
namespace zentar::statistics::registration {

// " &Lista": empties `beirnaplo` and writes one row per reader registered in the department in
// the month (by registration date and number), numbered from 1, in one transaction. Ages count
// from the chosen year. Returns the rows as written.
QList<QVariantMap> listMonth(db::Connection& db, int year, int month, const QString& department, const QDate& today);
// The rows of `beirnaplo` in order.
QList<QVariantMap> logRows(db::Connection& db);
// The department's occupations (non-empty, in order).
QStringList occupations(db::Connection& db, const QString& department);

// The summary: 2 sex columns, 6 age bands of the department kind, up to 14 occupations.
struct Summary {
    QStringList headings; // sex and age headings in full, occupations by their first five letters
    QStringList occupationNames; // the occupations counted, in full
    QList<int> counts; // one per heading
};
inline constexpr int maxOccupations = 14;
Summary summarize(const QList<QVariantMap>& rows, const QString& department, const QStringList& occupations);

// " &Nyomtatás": the portrait log with its summary band.
platform::report::ReportDefinition logReport(const QString& department, int year, int month, const Summary& summary);

// "Összesítés": readers registered in each month of the year (the whole library) counted by sex,
// age (under 14, 14 to 65, over 65, by birth date against January 1 of the current year) and
// disability; 12 month rows and "Év összesen". Headings: "Hónap", "Férfi", "Nő", "<14", "14-65",
// ">65", "Fogyatékos".
QStringList yearHeadings();
QList<QStringList> yearCells(db::Connection& db, int year, const QDate& today);
// The number of readers registered in the year.
int registeredInYear(db::Connection& db, int year);

} // namespace zentar::statistics::registration
