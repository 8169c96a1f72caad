/*
 * Opens the library database: a local file that is missing is created first when allowed, then the
 * connection is opened, the Hungarian collation is made to exist and to be the UTF8 default, and
 * the schema registry is applied. The collation step comes before the registry so that text
 * columns the registry creates afterwards take it as their default.
 */
#include "db/Database.h"

#include <QFileInfo>

namespace zentar::db {

namespace {

// Each step checks before it changes anything, so running this on every open leaves an already
// prepared database as it is.
void ensureHungarianCollation(Connection& connection)
{
    const QVariant exists = connection.scalar(
        QStringLiteral("select count(*) from rdb$collations where rdb$collation_name = ?"),
        {QString::fromLatin1(kHungarianCollation)});
    if (exists.toInt() == 0) {
        connection.exec(QStringLiteral("create collation %1 for UTF8 from UNICODE 'LOCALE=hu_HU'")
                            .arg(QString::fromLatin1(kHungarianCollation)));
    }
    // Firebird's system columns are fixed-length and padded with spaces, hence the trim before the
    // comparison.
    const QString current =
        connection
            .scalar(QStringLiteral("select rdb$default_collate_name from rdb$character_sets "
                                   "where rdb$character_set_name = 'UTF8'"))
            .toString()
            .trimmed();
    if (current.compare(QString::fromLatin1(kHungarianCollation), Qt::CaseInsensitive) != 0) {
        connection.exec(QStringLiteral("alter character set UTF8 set default collation %1")
                            .arg(QString::fromLatin1(kHungarianCollation)));
    }
}

} // namespace

bool openLibraryDatabase(Connection& connection, const ConnectionSettings& settings,
                         const SchemaRegistry& registry, bool createIfMissing)
{
    bool created = false;
    if (!settings.isRemote() && !QFileInfo::exists(settings.databasePath)) {
        if (!createIfMissing)
            throw DbError(QStringLiteral("Az adatbázis nem található: %1").arg(settings.databasePath));
        Connection::createDatabase(settings);
        created = true;
    }
    // A server path is only ever opened: a database that is not there is the engine's error,
    // never a new empty one on the server.
    connection.open(settings);
    ensureHungarianCollation(connection);
    registry.apply(connection);
    return created;
}

} // namespace zentar::db
