#pragma once

#include "db/Connection.h"
#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

// Visits, internet use and events stated without widgets: the month lists, the three-year
// clean-up, the group summary, the month report, and how an internet use is recorded.
namespace zentar::circulation::visits {

// "január" .. "december".
QStringList monthNames();
// The "Részleg:" choices of the visitor list: "Egész könyvtár", "Gyerek", "Felnőtt".
QStringList listDepartments();
// The first day of the month and the first day of the next (December runs to January 1).
std::pair<QDate, QDate> monthSpan(int year, int month);

// The visits of a month from latogat1, by date; "Egész könyvtár" or an empty department lists
// the whole library.
QList<QVariantMap> monthList(db::Connection& db, int year, int month, const QString& department);

// The first day of the current month three years back: older visits are deleted by the clean-up.
QDate cleanUpLimit(const QDate& today);
// Deletes every visit dated before cleanUpLimit(today) in one transaction; returns how many.
int deleteOlderThanThreeYears(db::Connection& db, const QDate& today);

// The kinds of visiting groups (latogat2), in order.
QStringList groupKinds(db::Connection& db);
// The librarians' names, for "Vezette: " and "Ügyeletes(ek):".
QStringList librarianNames(db::Connection& db);
// "Csoportok összesítése": one count per group, every row with a non-empty csoport adds 1
// under the group of that name.
QList<int> groupCounts(const QStringList& groups, const QList<QVariantMap>& rows);

// A count typed into a form: null is 0; a count outside 0..9999 gives a message naming the field.
QString countProblem(const QString& caption, const QVariant& value);

// "Nyomtatás": the month's list with the sums of children and adults after the last row.
platform::report::ReportDefinition monthReport(int year, int month);

} // namespace zentar::circulation::visits

namespace zentar::circulation::internet {

// The category the statistics count an internet user by: 'gy' for a reader of a department
// starting with "G" (Gyerek), 'f' otherwise.
QString category(const QString& readerDepartment);

// A reader by the whole barcode (trimmed); nothing when no reader has it.
std::optional<QVariantMap> readerByBarcode(db::Connection& db, const QString& barcode);
// Readers whose name starts with the text (case ignored), by name.
QList<QVariantMap> readersByName(db::Connection& db, const QString& text);

// Records one use on `date` in `department` by the reader of `barcode`. An unknown barcode is
// refused with a Hungarian message in `refusal` and nothing is written; returns the new id or 0.
int recordUse(
    db::Connection& db, const QDate& date, const QString& department, const QString& barcode, QString* refusal);

// "Napi lista": the uses of a day.
QList<QVariantMap> dayList(db::Connection& db, const QDate& date);

} // namespace zentar::circulation::internet

namespace zentar::circulation::events {

// The three types: 'k' "Könyvtári", 'm' "KözMűvelődés", 'b' "Befogadott".
QList<std::pair<QString, QString>> types();

} // namespace zentar::circulation::events
