#pragma once

#include "db/Connection.h"
#include "periodicals/Records.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The received issues of a subscription (table pcardex), one row per issue, and the rules of
// registering the next one.
class Cardex {
public:
    // The order the issue rows are read in: on entering the sheet (highest number first), after
    // choosing another subscription (by volume, highest number first), and for " Lista" (by volume
    // and number).
    enum class Order { Newest, ByVolumeNewest, ByVolume };

    // What "  Új &lap" did.
    enum class Next {
        Stored, // the next issue of the year copied from the highest and stored
        Started, // the year's first issue started (number 1), left for the librarian to complete
    };

    static QStringList columns();
    static void setStatements(db::RowSet& rows);

    explicit Cardex(db::Connection& db)
        : db_(db)
    {
    }

    // The issues of one subscription and year.
    void open(db::RowSet& rows, int titleId, int subscriptionId, int year, Order order);
    // Registers the next issue: a copy of the highest-numbered issue of that subscription and year
    // with the next number (year, volume, combined-issue text and a positive price copied),
    // stored at once with `stamp`; when the year has no numbered issue yet, issue 1 of `year` is
    // started and not stored.
    Next nextIssue(db::RowSet& rows, int titleId, int subscriptionId, int year, const Stamp& stamp);
    // Stores the row being entered or changed: the librarian and today, the title and the
    // subscription; a new row gets the key max(id) + 1. Does nothing when no row is being edited.
    void save(db::RowSet& rows, int titleId, int subscriptionId, const Stamp& stamp);
    // Sets what a save writes besides the typed values (used by the grid before it stores a row).
    void stampRow(db::RowSet& rows, int titleId, int subscriptionId, const Stamp& stamp);

    // Only an issue with a year and an issue number may be deleted.
    static bool removable(const db::RowSet& rows);

    // The years of the title's issues (greater than 0), the latest first.
    QList<int> years(int titleId);
    // The issue numbers (greater than 0) of one subscription and year, in ascending order.
    QList<int> issueNumbers(int titleId, int subscriptionId, int year);

    // The overview has 15 rows of 25 cells: issue n sits in row (n - 1) / 25, column (n - 1) % 25.
    static constexpr int OverviewRows = 15;
    static constexpr int OverviewColumns = 25;
    // The cell of issue `number` (x: column, y: row); nothing for numbers below 1 or above 375.
    static std::optional<QPoint> overviewCell(int number);

    static QString helpText();
    static QString subscriptionRequiredMessage()
    {
        return QStringLiteral("A folyóiratnak még nincs előfizetési adata. Előbb az \"Előfiz. adatok\" lapon "
                              "vegye fel, melyik példány jár a könyvtárba!");
    }
    static QString notRemovableMessage()
    {
        return QStringLiteral("Csak olyan sor törölhető, amelynek van éve és lapszáma!");
    }

private:
    db::Connection& db_;
};

} // namespace zentar::periodicals
