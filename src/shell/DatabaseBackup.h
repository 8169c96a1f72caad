#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace zentar::db {
class Connection;
}

namespace zentar::platform {
struct Folders;
}

namespace zentar::shell::backup {

// The archive's file name, written beside the database file.
inline QString archiveName()
{
    return QStringLiteral("zentar3fdb.zip");
}

// Progress of a long step: a percentage (0..100) of the whole backup and what is being done.
using Progress = std::function<void(int percent, const QString& status)>;

// A backup step that failed: which step ("az adatbázis másolása") and why. message() is the
// Hungarian text shown to the librarian.
class BackupError : public std::runtime_error {
public:
    BackupError(const QString& step, const QString& detail)
        : std::runtime_error(detail.toStdString())
        , step_(step)
        , detail_(detail)
    {
    }
    const QString& step() const { return step_; }
    const QString& detail() const { return detail_; }
    QString message() const { return QStringLiteral("A mentés nem sikerült (%1): %2").arg(step_, detail_); }

private:
    QString step_;
    QString detail_;
};

// The database file to back up: the first line of "zentar.sys" in the working folder, or, when
// that file cannot be read or its first line is empty, the file the connection opened. A server
// path on this machine ("localhost:/srv/ZENTAR3.FDB") gives its file part.
QString databaseFile(const platform::Folders& folders, const db::Connection& connection);

// "<folder of the database file>/zentar3fdb.zip".
QString archivePathFor(const QString& databaseFile);

// What a verified archive held: each table of the unpacked database with its row count.
struct Verification {
    QString entryName;
    QMap<QString, qint64> rowCounts;
};

// Backs the database up into "zentar3fdb.zip" beside it and returns the archive's path:
// 1. the database is put into backup-lock state ("alter database begin backup" on `connection`,
//    which must be a connection to that database); its file no longer changes, other connections
//    keep writing (the engine keeps their changes aside meanwhile);
// 2. the file is copied, and the lock is ended whether the copy succeeded or not;
// 3. the copy's header is marked as an ordinary database again (it still carries the lock state);
// 4. the copy is zipped as the one entry of the archive (deflate at the fastest level);
// 5. the archive is verified (verifyArchive) against the tables of the live database;
// 6. only then the new archive replaces an earlier one beside the database.
// Every failure throws BackupError naming its step; nothing half-written is left behind, and an
// earlier archive stays as it was.
QString makeArchive(db::Connection& connection, const QString& databaseFile, const Progress& progress = {});

// Unpacks the archive's one entry into a temporary folder beside it, opens the unpacked database
// with the embedded engine and counts the rows of every table. Every name of `expectedTables`
// must be among them. Throws BackupError (step "ellenőrzés") on any fault.
Verification verifyArchive(
    const QString& archive, const QStringList& expectedTables = {}, const Progress& progress = {});

// Copies the archive to the chosen file, replacing an existing one only once the copy is complete.
void copyArchive(const QString& archive, const QString& target);

// The tables of a database (not views, not the engine's own), in name order.
QStringList tableNames(db::Connection& connection);

// ---- Restore -------------------------------------------------------------------------------

// A restore step that failed; message() is the Hungarian text: "A visszatöltés nem sikerült
// (<step>): <reason>".
class RestoreError : public std::runtime_error {
public:
    RestoreError(const QString& step, const QString& detail)
        : std::runtime_error(detail.toStdString())
        , step_(step)
        , detail_(detail)
    {
    }
    const QString& step() const { return step_; }
    QString message() const { return QStringLiteral("A visszatöltés nem sikerült (%1): %2").arg(step_, detail_); }

private:
    QString step_;
    QString detail_;
};

// True when the engine's message says that another program has the database file open (the
// embedded engine lets one program at a time open a file).
bool isInUseMessage(const QString& engineMessage);

// The tables every archive of this program's database holds.
QStringList coreTables();

struct Restored {
    QString databaseFile; // where the archived database now is
    QString keptFile; // the database it replaced, under its dated name; empty when there was none
    Verification verification;
};

// The name the replaced database is kept under beside it: "ZENTAR3-20240315-174500.FDB".
QString keptNameFor(const QString& databaseFile, const QDateTime& when);

// Puts the database of `archive` in place of `databaseFile` (a file on this machine):
// 1. the archive's entry is unpacked beside the database and verified as verifyArchive does (it
//    must hold the core tables);
// 2. when another program has the database open, nothing is changed (this program holds the file
//    from then until the swap, so nobody opens it in between);
// 3. the current database is kept beside it under keptNameFor(), and the unpacked one takes its
//    place;
// 4. the restored database is opened and its tables read; when it does not open, the kept one is
//    put back.
// Throws RestoreError naming the step; the current database stays as it was on any failure.
Restored restoreArchive(
    const QString& archive, const QString& databaseFile, const QDateTime& now, const Progress& progress = {});

} // namespace zentar::shell::backup
