/*
 * Wraps one Qt QIBASE database connection, registered under its own unique name, and runs every
 * statement through prepare, exec and fail so that errors arrive as DbError. Nested transactions
 * are counted by transactionDepth_: only depth 1 is a real engine transaction, and deeper levels
 * are savepoints named after the depth below them. The connection keeps several caches that close
 * resets: column types per table, which exec also drops on schema changes; whether the key lock
 * table exists; statements prepared during reuse; and the last key allocated for each column.
 * Transaction compares the depth it recorded at start, so a commit after a rollback of the whole
 * transaction is refused.
 */
#include "db/Connection.h"

#include "db/TransactionParameters.h"

#include <QAtomicInt>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <ibase.h>
#include <unistd.h>

namespace zentar::db {

namespace {

// Each Connection takes the next number, so Qt registers them as "zentar-0", "zentar-1" and so on.
QAtomicInt connectionCounter;

// The embedded engine keeps its lock files in FIREBIRD_LOCK (default /tmp/firebird). A folder
// of the user's own avoids a folder left behind by another user that this one cannot write.
void prepareEmbeddedEngine()
{
    // A lock folder already set in the environment is kept as it is.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir(base).exists())
        base = QDir::tempPath();
    // The user id in the folder name gives each user a separate folder, for example
    // "/run/user/1000/zentar-firebird-1000".
    const QString lockDir = base + QStringLiteral("/zentar-firebird-") + QString::number(getuid());
    QDir().mkpath(lockDir);
    qputenv("FIREBIRD_LOCK", lockDir.toLocal8Bit());
}

// fb_interpret advances the cursor through the status vector and writes one message per call until
// it returns 0; the messages become one line each.
QString statusText(const ISC_STATUS* status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char('\n'));
}

// Doubles each single quote and wraps the text in quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + copy + QLatin1Char('\'');
}

} // namespace

bool ConnectionSettings::isRemote() const
{
    // "C:\..." is a Windows drive, "/srv/x.fdb" a local file; "host:/path" names a server.
    const int colon = databasePath.indexOf(QLatin1Char(':'));
    // A colon at index 0 or 1, or no colon at all (-1), means a local path: "C:\x.fdb" has its
    // colon at 1.
    if (colon <= 1)
        return false;
    // The host may carry a port ("host/3051"); a local path starts with "/" or "." instead.
    const QString host = databasePath.left(colon);
    return !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('.'))
        && !host.contains(QLatin1Char('\\'));
}

Connection::Connection()
    : name_(QStringLiteral("zentar-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

// Any earlier connection is closed first, so reopening starts with empty caches and depth 0.
void Connection::open(const ConnectionSettings& settings)
{
    close();
    if (!settings.isRemote())
        prepareEmbeddedEngine();
    settings_ = settings;
    // Every transaction this program starts gets these parameters (see TransactionParameters.cpp).
    if (transactionParameters().isEmpty())
        throw DbError(QStringLiteral("Hiányoznak a tranzakciók paraméterei."));
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
    if (!db_.isValid())
        throw DbError(QStringLiteral("A Firebird adatbázis-meghajtó (QIBASE) nem érhető el."));
    db_.setDatabaseName(settings.databasePath);
    db_.setUserName(settings.user);
    db_.setPassword(settings.password);
    db_.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    // On failure the half-registered Qt connection is removed so the same name can be added again
    // by the next open.
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        QString message = error.databaseText().trimmed();
        if (message.isEmpty())
            message = error.text();
        throw DbError(message);
    }
}

// Every cache belongs to the database just closed, so all of them are emptied even when nothing
// was open.
void Connection::close()
{
    if (db_.isValid()) {
        if (db_.isOpen())
            db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    transactionDepth_ = 0;
    statements_.clear();
    keyLockDepth_ = 0;
    columnTypes_.clear();
    keys_.clear();
    hasKeyLockTable_.reset();
}

void Connection::rememberKey(const KeyAllocation& allocation)
{
    // The key is built from the allocation's fields as given, while lastKey and forgetKey
    // lower-case their arguments.
    keys_.insert(allocation.table + QLatin1Char('.') + allocation.column, allocation);
}

const KeyAllocation* Connection::lastKey(const QString& table, const QString& column) const
{
    const auto it = keys_.constFind(table.toLower() + QLatin1Char('.') + column.toLower());
    return it == keys_.constEnd() ? nullptr : &*it;
}

void Connection::forgetKey(const QString& table, const QString& column)
{
    keys_.remove(table.toLower() + QLatin1Char('.') + column.toLower());
}

bool Connection::hasKeyLockTable()
{
    if (!hasKeyLockTable_) {
        // Counted once and kept until close or a schema change clears it.
        hasKeyLockTable_
            = scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'KULCSZAR'"))
                  .toLongLong()
            > 0;
    }
    return *hasKeyLockTable_;
}

bool Connection::isOpen() const
{
    return db_.isValid() && db_.isOpen();
}

void Connection::createDatabase(const ConnectionSettings& settings)
{
    if (!settings.isRemote())
        prepareEmbeddedEngine();
    // DDL cannot take parameters: the path and the credentials are quoted here.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 16384 "
                                       "DEFAULT CHARACTER SET UTF8")
                            .arg(quoted(settings.databasePath), quoted(settings.user),
                                 quoted(settings.password));
    const QByteArray utf8 = sql.toUtf8();
    // Both handles start at zero, so execute_immediate runs the CREATE DATABASE outside any
    // attachment or transaction and sets handle to the new database, which is then detached.
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    if (isc_dsql_execute_immediate(status, &handle, &transaction, 0, utf8.constData(), SQL_DIALECT_V6,
                                   nullptr)) {
        throw DbError(statusText(status), sql);
    }
    ISC_STATUS_ARRAY detachStatus{};
    isc_detach_database(detachStatus, &handle);
}

QSqlQuery Connection::prepare(const QString& sql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("Nincs adatbázis kapcsolat."), sql);
    // Statements are kept only inside a transaction, and commit and rollback empty the cache when
    // the outermost transaction ends.
    const bool reuse = reuseStatements_ && transactionDepth_ > 0;
    if (reuse) {
        const auto kept = statements_.constFind(sql);
        if (kept != statements_.cend()) {
            // A copy shares the prepared statement (Qt discourages copying for exactly that).
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            return *kept;
            QT_WARNING_POP
        }
    }
    QSqlQuery query(db_);
    // Forward-only keeps the driver from buffering rows for backward scrolling; rows and scalar
    // only read forward.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    if (reuse)
        statements_.insert(sql, query);
    return query;
}

void Connection::setReuseStatements(bool on)
{
    reuseStatements_ = on;
    // Switching reuse off also drops the statements already kept.
    if (!on)
        statements_.clear();
}

// Prefers the engine's own text over Qt's wrapper message, and always throws.
void Connection::fail(const QSqlError& error, const QString& sql) const
{
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.text();
    throw DbError(message, sql);
}

QHash<QString, ColumnType> readColumnTypes(Connection& connection, const QString& table);

std::optional<ColumnType> Connection::columnType(const QString& table, const QString& column)
{
    // A closed connection or an empty table name returns nothing and caches nothing.
    const QString key = table.trimmed().toLower();
    if (key.isEmpty() || !isOpen())
        return std::nullopt;
    auto it = columnTypes_.find(key);
    // An unknown table is stored as an empty hash, so it is not asked again until the cache is
    // cleared.
    if (it == columnTypes_.end())
        it = columnTypes_.insert(key, readColumnTypes(*this, key));
    const auto found = it->constFind(column.trimmed().toLower());
    if (found == it->constEnd())
        return std::nullopt;
    return *found;
}

QSqlQuery Connection::exec(const QString& sql, const Params& params)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(create|alter|drop|recreate)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The pattern is matched only when something is cached, so ordinary statements skip it.
    if ((!columnTypes_.isEmpty() || hasKeyLockTable_) && ddl.match(sql).hasMatch()) {
        columnTypes_.clear();
        hasKeyLockTable_.reset();
    }
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
    if (!query.exec())
        fail(query.lastError(), sql);
    return query;
}

QSqlQuery Connection::execNamed(const QString& sql, const NamedParams& params)
{
    QSqlQuery query = prepare(sql);
    // Map keys carry no colon: {"id": 5} binds :id.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        fail(query.lastError(), sql);
    return query;
}

QVariant Connection::scalar(const QString& sql, const Params& params)
{
    QSqlQuery query = exec(sql, params);
    if (query.next())
        return query.value(0);
    return {};
}

QList<QVariantMap> Connection::rows(const QString& sql, const Params& params)
{
    QSqlQuery query = exec(sql, params);
    QList<QVariantMap> result;
    const RowMapper mapper(query);
    while (query.next())
        result << mapper.map(query);
    return result;
}

// Depth 0 starts the engine transaction; depth n creates savepoint zentar_n. A second nested
// Transaction therefore creates zentar_1 and raises the depth to 2.
void Connection::beginTransaction()
{
    if (transactionDepth_ == 0) {
        if (!db_.transaction())
            fail(db_.lastError(), QStringLiteral("begin transaction"));
    } else {
        // A transaction inside another is a savepoint of the outer one: its rollback undoes only
        // its own rows, and nothing is committed before the outermost commit.
        exec(QStringLiteral("savepoint zentar_%1").arg(transactionDepth_));
    }
    ++transactionDepth_;
}

void Connection::commit()
{
    if (transactionDepth_ == 0)
        return;
    if (transactionDepth_ > 1) {
        // At depth 2 this releases zentar_1, the name created when the depth was 1.
        exec(QStringLiteral("release savepoint zentar_%1").arg(transactionDepth_ - 1));
        --transactionDepth_;
        // A key lock taken at the inner level is kept by the outer one.
        keyLockDepth_ = qMin(keyLockDepth_, transactionDepth_);
        return;
    }
    // State is reset before the engine commit, so a refused commit still leaves the connection at
    // depth 0.
    transactionDepth_ = 0;
    statements_.clear(); // prepared within the transaction that ends now
    keyLockDepth_ = 0;
    if (!db_.commit()) {
        // A commit the engine refused leaves nothing half-done behind: the whole transaction
        // is rolled back, and later statements commit on their own again.
        const QSqlError error = db_.lastError();
        db_.rollback();
        fail(error, QStringLiteral("commit"));
    }
}

void Connection::rollback()
{
    if (transactionDepth_ == 0)
        return;
    if (transactionDepth_ > 1) {
        // The depth is lowered first, so the savepoint name matches the one beginTransaction
        // created at this depth.
        --transactionDepth_;
        // A key lock taken at the level being undone is let go.
        if (keyLockDepth_ > transactionDepth_)
            keyLockDepth_ = 0;
        try {
            exec(QStringLiteral("rollback to savepoint zentar_%1").arg(transactionDepth_));
        } catch (const DbError&) {
            // The savepoint is gone with the whole transaction: roll that back.
            transactionDepth_ = 0;
            statements_.clear();
            keyLockDepth_ = 0;
            db_.rollback();
        }
        return;
    }
    transactionDepth_ = 0;
    statements_.clear();
    keyLockDepth_ = 0;
    db_.rollback();
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.beginTransaction();
    // The depth after beginning identifies this Transaction's level for commit and the destructor.
    depth_ = connection_.transactionDepth();
}

Transaction::~Transaction()
{
    // Only a transaction still open at its own level is rolled back (a failed outer commit has
    // rolled back already).
    if (!done_ && connection_.transactionDepth() == depth_)
        connection_.rollback();
}

void Transaction::commit()
{
    // A depth other than the recorded one means the whole transaction was already rolled back, for
    // example after a failed savepoint rollback, so nothing is committed.
    if (connection_.transactionDepth() != depth_)
        throw DbError(QStringLiteral("A tranzakciót az adatbázis visszavonta, semmi sem lett mentve."),
                      QStringLiteral("commit"));
    connection_.commit();
    done_ = true;
}

RowMapper::RowMapper(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    names_.reserve(record.count());
    // Names are lower-cased once, so map gives keys such as "name" whatever case the driver
    // reports.
    for (int i = 0; i < record.count(); ++i)
        names_ << record.fieldName(i).toLower();
}

RowMapper::RowMapper(QStringList names)
    : names_(std::move(names))
{
}

// Values are taken by position, so the names must follow the select list order.
QVariantMap RowMapper::map(const QSqlQuery& query) const
{
    QVariantMap row;
    for (int i = 0; i < names_.size(); ++i)
        row.insert(names_.at(i), query.value(i));
    return row;
}

QVariantMap rowToMap(const QSqlQuery& query)
{
    return RowMapper(query).map(query);
}

} // namespace zentar::db
