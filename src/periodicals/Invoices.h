#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The register of periodical invoices (table perkiadas), numbered within the calendar year.
class Invoices {
public:
    static QStringList columns();
    static void setStatements(db::RowSet& rows);

    explicit Invoices(db::Connection& db)
        : db_(db)
    {
    }

    // The invoices dated in `year` (1 January to 31 December), in order of their number.
    void open(db::RowSet& rows, int year);
    // The next running number of `year`: the highest of the year plus 1, or 1.
    int nextNumber(int year);
    // Starts a new invoice of `year`: the next number, dated `today` when today falls in that year,
    // else the year's last day (an invoice of a closed year recorded late).
    void append(db::RowSet& rows, int year, const QDate& today);
    // Stores the row being entered or changed; a new row gets the key max(id) + 1.
    void save(db::RowSet& rows);
    // Sets the key of a new row (used by the grid before it stores a row).
    void keyRow(db::RowSet& rows);

    // The sum of the listed amounts greater than 0.
    static double total(const QList<QVariantMap>& rows);
    static QString amountText(double amount);
    // The saved list: two empty lines, the heading, a line per invoice, and the total.
    static QStringList fileLines(const QList<QVariantMap>& rows);

    static QString fileName() { return QStringLiteral("perkiadasok.txt"); }
    static QString savedMessage(const QString& path)
    {
        return QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path);
    }

private:
    db::Connection& db_;
};

} // namespace zentar::periodicals
