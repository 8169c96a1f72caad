#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The subscriptions of a title (table pelofiz): one row per copy that comes to the library.
class Subscriptions {
public:
    static QStringList columns();
    static void setStatements(db::RowSet& rows);

    explicit Subscriptions(db::Connection& db)
        : db_(db)
    {
    }

    // Opens the subscriptions of title `titleId`; no rows for a title not yet stored (0).
    void open(db::RowSet& rows, int titleId);
    // Stores the current row: a new one gets the key max(id) + 1 and the title's key. Returns a
    // message when nothing was written (no stored title).
    QString save(db::RowSet& rows, int titleId);
    // Why the current row may not be deleted (empty when it may): a subscription whose issues
    // have been received keeps them tied to it.
    QString removalBlocked(const db::RowSet& rows);
    // Deletes the current row unless removalBlocked() says why not (then returns that message).
    QString remove(db::RowSet& rows);

    static QString titleRequiredMessage()
    {
        return QStringLiteral("Előbb keressen ki vagy mentsen el egy folyóiratot!");
    }
    static QString hasIssuesMessage()
    {
        return QStringLiteral("Ehhez az előfizetéshez már érkeztek lapszámok, ezért nem törölhető!");
    }

private:
    db::Connection& db_;
};

} // namespace zentar::periodicals
