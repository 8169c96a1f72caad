/*
 * Hands out integer keys as the column's maximum plus one while a single lock row in the database
 * is held for the rest of the transaction, so allocations from several workstations are
 * serialised. nextKey takes the lock through lockKeys, reads the maximum and records the
 * allocation on the connection so that a later insert can re-check it. writeWithNewKeys runs a
 * write in its own Transaction and reruns it when the engine reports a key clash.
 */
#include "db/Keys.h"

#include <QRegularExpression>

namespace zentar::db {

namespace {

bool isLockConflict(const DbError& error)
{
    // A row another transaction changed and committed while this one waited for it: the statement
    // is refused, and the same statement run again sees the committed row and goes through.
    const QString text = error.message();
    return text.contains(QLatin1String("update conflicts with concurrent update"))
        || text.contains(QLatin1String("deadlock"));
}

} // namespace

void lockKeys(Connection& connection)
{
    // Nothing is locked outside a transaction, a second call within the same transaction returns
    // at once, and a database without the lock table is used unlocked.
    if (!connection.inTransaction() || connection.holdsKeyLock() || !connection.hasKeyLockTable())
        return;
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        try {
            // Writing the one lock row makes the engine hold that row's lock until the transaction
            // ends; "update or insert" also creates the row the first time.
            connection.exec(QStringLiteral("update or insert into kulcszar (id) values (1) matching (id)"));
            connection.setKeyLockHeld();
            return;
        } catch (const DbError& error) {
            // A time-out is not retried: the user gets a request to try again followed by the
            // engine's message, and the failing statement is kept.
            if (error.message().contains(QLatin1String("lock time-out"))) {
                throw DbError(QStringLiteral("Egy másik munkahely éppen ment, és nem fejezte be időben. "
                                             "Kérem, próbálja újra!\n\n")
                        + error.message(),
                    error.statement());
            }
            // Update conflicts, deadlocks and key clashes (two workstations inserting the lock row
            // at once) are retried up to 20 times; the last failure, or any other error, is
            // rethrown unchanged.
            if (attempt == kAttempts || (!isLockConflict(error) && !isKeyClash(error)))
                throw;
        }
    }
}

int nextKey(Connection& connection, const QString& table, const QString& column,
            const QString& condition, const Params& params)
{
    lockKeys(connection);
    QString sql = QStringLiteral("select max(%1) from %2").arg(column, table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    const QVariant max = connection.scalar(sql, params);
    const qlonglong value = max.isNull() ? 0 : max.toLongLong();
    // Example: a maximum of 41 gives 42; an empty table (null maximum) or a maximum of 0 or below
    // gives 1.
    const int key = value > 0 ? int(value + 1) : 1;
    // Table and column are lower-cased so later lookups by table and column match whatever case
    // callers use.
    connection.rememberKey({ table.toLower(), column.toLower(), condition, params, key });
    return key;
}

bool isKeyClash(const DbError& error, QString* table)
{
    static const QRegularExpression clash(
        QStringLiteral(R"re(violation of PRIMARY or UNIQUE KEY constraint "[^"]*" on table "([^"]+)")re"));
    const auto match = clash.match(error.message());
    if (!match.hasMatch())
        return false;
    if (table)
        *table = match.captured(1).toLower();
    return true;
}

void writeWithNewKeys(Connection& connection, const std::function<void()>& write)
{
    for (int attempt = 1;; ++attempt) {
        // A new Transaction each round, so rows written by a failed attempt are not part of the
        // next one.
        Transaction transaction(connection);
        try {
            write();
            transaction.commit();
            return;
        } catch (const DbError& error) {
            if (attempt >= kKeyAttempts || !isKeyClash(error))
                throw;
            // The savepoint is rolled back when `transaction` goes; the next round allocates again.
        }
    }
}

} // namespace zentar::db
