#pragma once

#include "db/Connection.h"
#include "platform/Report.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace zentar::db {
class RowSet;
}

// The register of acquisition invoices (table kiadas): one row per invoice or gift, numbered
// within the calendar year of its date, amounts by document kind.
namespace zentar::acquisition::invoices {

// The columns of kiadas in the order of the grid.
QStringList columns();
// The amount columns (numeric, two decimals).
QStringList amountColumns();

// The insert, update and delete statements of a row set over kiadas; a row is found by its old
// date and number, so editing either in the grid moves the row.
void setStatements(db::RowSet& rows);

// The year's rows, 1 January to 31 December inclusive, by number.
QString listSql();
db::Params listParams(int year);

// The next number of the year: the year's highest + 1, or 1 for its first entry.
int nextNumber(db::Connection& db, int year);

// Before a row is written: a row without a date is refused (Hungarian message); a new row is
// numbered within the year of its date, which the librarian may have changed after " Új".
// Throws db::DbError.
void prepareSave(db::Connection& db, db::RowSet& rows);

// The twelve cells of the totals table, in the order of its captions: "Könyv", "AV", "Hangzó",
// "Mmédia", "Mfilm", "Össz.", "Időszaki", "Össz.", "Aj.könyv", "Aj. AV", "Aj. Hg", "Aj. mmédia".
// Only amounts greater than 0 count.
struct Totals {
    double book = 0, av = 0, sound = 0, multimedia = 0, microfilm = 0, total = 0;
    double periodicals = 0;
    double giftBook = 0, giftAv = 0, giftSound = 0, giftMultimedia = 0;
    double grandTotal() const { return total + periodicals; }
    QList<double> cells() const;
};
QStringList totalsCaptions();
Totals totals(const QList<QVariantMap>& rows);

// An amount as the register writes it: the shortest decimal form with a decimal comma.
QString amountText(double value);

// The lines of "kiadasok.txt": the heading, one line per row, and the totals computed from the
// same rows.
QStringList listFileLines(const QList<QVariantMap>& rows);
inline QString listFileName()
{
    return QStringLiteral("kiadasok.txt");
}

// The landscape register report "Dokumentum beszerzések számlanyilvántartása".
platform::report::ReportDefinition registerReport();

} // namespace zentar::acquisition::invoices
