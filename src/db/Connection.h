#pragma once

#include "db/Columns.h"
#include "db/DbError.h"

#include <QHash>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace zentar::db {

// Where the database is and who we are to it. A plain file path opens the embedded
// engine; "host:/path/ZENTAR3.FDB" (or "host/port:/path") goes to a Firebird server.
struct ConnectionSettings {
    QString databasePath;
    QString user = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("tulipfrog");

    bool isRemote() const;
};

// Parameters of one statement: positional ("?") as a list, named (":name") as a map.
using Params = QVariantList;
using NamedParams = QVariantMap;

// A key handed out by nextKey: where it came from and how to allocate it again.
struct KeyAllocation {
    QString table; // lower case
    QString column; // lower case
    QString condition;
    Params params;
    qlonglong value = 0;
};

// The one connection every window shares. Outside a Transaction each statement commits at once.
// Every value reaches the engine as a bound parameter; failures throw DbError.
// Every transaction is read committed with record versions and waits at most a few seconds for a
// row another workstation holds (db/TransactionParameters.h), so a window that shows rows holds
// nothing open and a read never blocks another workstation's writes.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;
    const ConnectionSettings& settings() const { return settings_; }

    // Creates an empty UTF8 database at settings.databasePath (the file must not exist).
    static void createDatabase(const ConnectionSettings& settings);

    QSqlQuery exec(const QString& sql, const Params& params = {});
    QSqlQuery execNamed(const QString& sql, const NamedParams& params);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Every row as a map of lower-case column name to value.
    QList<QVariantMap> rows(const QString& sql, const Params& params = {});

    bool inTransaction() const { return transactionDepth_ > 0; }
    // How many Transactions are open, the outermost counting 1.
    int transactionDepth() const { return transactionDepth_; }
    void beginTransaction();
    void commit();
    void rollback();

    QSqlDatabase& database() { return db_; }

    // A statement prepared for running (db::Prepared holds one). Honours statement reuse.
    QSqlQuery prepareStatement(const QString& sql) { return prepare(sql); }

    // Statement reuse for bulk work whose statements repeat (an import of many records): while it
    // is on, a statement prepared inside a transaction is kept by its text and run again without
    // being prepared anew, until the outermost transaction ends. The engine spends most of a
    // small statement's time preparing it. No caller may still read the result of a statement
    // while the same text runs again; the bulk paths that switch it on read every result first.
    void setReuseStatements(bool on);
    // The last key nextKey allocated for table.column on this connection, if any.
    void rememberKey(const KeyAllocation& allocation);
    const KeyAllocation* lastKey(const QString& table, const QString& column) const;
    // The key has been written: the same value typed later is no allocation.
    void forgetKey(const QString& table, const QString& column);
    // Whether the database has the key lock table (`kulcszar`), asked once per connection.
    bool hasKeyLockTable();
    // Whether the open transaction holds the key lock (taken at this level or an inner one that
    // was kept); a rollback below the level that took it lets it go.
    bool holdsKeyLock() const { return keyLockDepth_ > 0 && keyLockDepth_ <= transactionDepth_; }
    void setKeyLockHeld() { keyLockDepth_ = transactionDepth_; }

    // The type of table.column from the database's metadata, read once per table (forgotten
    // when a statement changes the schema); nothing for an unknown table or column.
    std::optional<ColumnType> columnType(const QString& table, const QString& column);

private:
    QSqlQuery prepare(const QString& sql);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const;

    QString name_;
    QSqlDatabase db_;
    ConnectionSettings settings_;
    int transactionDepth_ = 0;
    QHash<QString, QHash<QString, ColumnType>> columnTypes_;
    bool reuseStatements_ = false;
    QHash<QString, QSqlQuery> statements_; // while reuse is on and a transaction is open
    QHash<QString, KeyAllocation> keys_;
    std::optional<bool> hasKeyLockTable_;
    int keyLockDepth_ = 0;
};

// Runs a block in one transaction: committed by commit(), rolled back when left otherwise
// (an exception or an early return), so a multi-row operation never stops half-way.
// Inside another Transaction it is a savepoint: its rollback undoes only its own rows, its commit
// keeps them for the outer one, and only the outermost commit makes anything permanent. A commit
// the engine refuses throws DbError with everything rolled back.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    int depth_ = 0;
    bool done_ = false;
};

// The rows of a query as maps of lower-case column name to value. The names are read once: the
// driver's record() asks the engine about every column each time it is called, which cost more
// than the rows themselves when it was called for each row.
class RowMapper {
public:
    explicit RowMapper(const QSqlQuery& query);
    // The columns named in the order of the select list (lower case), without asking the driver.
    explicit RowMapper(QStringList names);
    QVariantMap map(const QSqlQuery& query) const;

private:
    QStringList names_;
};

// Lower-case column names of the current row of a query, mapped to their values (one row; for
// many rows of one query, a RowMapper).
QVariantMap rowToMap(const QSqlQuery& query);

} // namespace zentar::db
