/*
 * Works the perkiadas rows of a year. open selects the rows dated within the year, append starts a
 * new row with the next serial number of that year, and save gives a new row an id before applying
 * it. total, amountText and fileLines build the saved list's text from plain row maps.
 */
#include "periodicals/Invoices.h"

#include "db/DateText.h"
#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"
#include "platform/Report.h"

namespace zentar::periodicals {

QStringList Invoices::columns()
{
    return { QStringLiteral("id"), QStringLiteral("datum"), QStringLiteral("sorszam"), QStringLiteral("szallito"),
        QStringLiteral("szlaszam"), QStringLiteral("ar1") };
}

void Invoices::setStatements(db::RowSet& rows)
{
    // The listed columns go to the table statements, with id as the key.
    db::setTableStatements(rows, QStringLiteral("perkiadas"), columns(), QStringLiteral("id"));
}

void Invoices::open(db::RowSet& rows, int year)
{
    // The year range is used half-open: datum >= from and datum < until.
    const db::DateRange range = db::yearRange(year);
    rows.setSelect(QStringLiteral("select * from perkiadas where datum >= ? and datum < ? order by sorszam, datum, id"),
        { range.from, range.until });
    rows.open();
}

// The next serial number is looked up only among rows whose datum falls inside the year.
int Invoices::nextNumber(int year)
{
    const db::DateRange range = db::yearRange(year);
    return db::nextKey(db_, QStringLiteral("perkiadas"), QStringLiteral("sorszam"),
        QStringLiteral("datum >= ? and datum < ?"), { range.from, range.until });
}

void Invoices::append(db::RowSet& rows, int year, const QDate& today)
{
    // The number is taken before append. The date is today in the current year and December 31
    // otherwise, so a row added to a past year still falls within that year's range.
    const int number = nextNumber(year);
    rows.append();
    rows.setValue(QStringLiteral("datum"), today.year() == year ? today : QDate(year, 12, 31));
    rows.setValue(QStringLiteral("sorszam"), number);
}

void Invoices::keyRow(db::RowSet& rows)
{
    // Only an inserted row without a positive id gets a new one; edited rows keep their id.
    if (rows.state() == db::RowSet::State::Insert && rows.value(QStringLiteral("id")).toInt() <= 0)
        rows.setValue(QStringLiteral("id"), db::nextKey(db_, QStringLiteral("perkiadas"), QStringLiteral("id")));
}

void Invoices::save(db::RowSet& rows)
{
    // Without an open edit there is nothing to apply.
    if (!rows.isEditing())
        return;
    keyRow(rows);
    rows.apply();
}

double Invoices::total(const QList<QVariantMap>& rows)
{
    double sum = 0;
    // Only positive amounts are summed; empty, zero, negative or non-numeric values are skipped.
    for (const QVariantMap& row : rows) {
        const double amount = row.value(QStringLiteral("ar1")).toDouble();
        if (amount > 0)
            sum += amount;
    }
    return sum;
}

QString Invoices::amountText(double amount)
{
    return platform::report::formatValue(QVariant(amount));
}

QStringList Invoices::fileLines(const QList<QVariantMap>& rows)
{
    // The output is two empty lines and a heading, then one line per row ("<date> <serial>. " with
    // the supplier, invoice number and positive amount when present), then the total line.
    QStringList out { QString(), QString(), QStringLiteral("          Megrendelés lista") };
    for (const QVariantMap& row : rows) {
        QString line = db::datetext::display(row.value(QStringLiteral("datum")).toDate()) + QLatin1Char(' ')
            + row.value(QStringLiteral("sorszam")).toString() + QStringLiteral(". ");
        const QString supplier = row.value(QStringLiteral("szallito")).toString();
        const QString number = row.value(QStringLiteral("szlaszam")).toString();
        const double amount = row.value(QStringLiteral("ar1")).toDouble();
        if (!supplier.isEmpty())
            line += QLatin1Char(' ') + supplier;
        if (!number.isEmpty())
            line += QStringLiteral("  Számlaszám: ") + number;
        if (amount > 0)
            line += QStringLiteral("  Ár1: ") + amountText(amount);
        out << line;
    }
    out << QStringLiteral("Összesen: ") + amountText(total(rows));
    return out;
}

} // namespace zentar::periodicals
