/*
 * Backs up and restores the engine's database file. makeArchive puts the live database in backup
 * lock, copies the file and ends the lock, then clears the lock bits in the copy's header. It zips
 * the copy with libzip in a temporary folder beside the database, checks the result with a
 * separate connection by unpacking it and counting every table's rows, and moves it into place.
 * copyArchive then copies the finished archive elsewhere. restoreArchive reuses the same
 * unpack-and-check, refuses when another attachment holds the database, moves the old file aside
 * under a time-stamped name and moves the new one in, putting the old one back if the new one
 * fails to open.
 */
#include "shell/DatabaseBackup.h"

#include "db/Connection.h"
#include "platform/AppContext.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <zip.h>

#include <exception>
#include <filesystem>
#include <memory>

namespace zentar::shell::backup {

namespace {

// Each BackupError carries one of these step names, so the message says which phase failed.
const QString kLockStep = QStringLiteral("az adatbázis zárolása");
const QString kCopyStep = QStringLiteral("az adatbázis másolása");
const QString kZipStep = QStringLiteral("tömörítés");
const QString kVerifyStep = QStringLiteral("ellenőrzés");
const QString kTargetStep = QStringLiteral("másolás a választott helyre");

// 8 MiB per read, shared by both copy loops and the unpack buffer.
constexpr qint64 kChunk = 8 * 1024 * 1024;

// Shares of the whole backup, in percent: copy, zip, verify.
constexpr int kCopyEnd = 20;
// Together with 100 these split one backup into copy 0–20, zip 20–70 and verify 70–100 percent.
constexpr int kZipEnd = 70;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void report(const Progress& progress, int percent, const QString& status)
{
    // An empty Progress is allowed; reports are then dropped.
    if (progress)
        progress(percent, status);
}

// Copies `from` to `to` in large chunks, reporting progress between `first` and `last` percent.
void copyFile(
    const QString& from, const QString& to, const Progress& progress, int first, int last, const QString& status)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(
            kCopyStep, QStringLiteral("a(z) %1 fájl nem olvasható: %2").arg(native(from), in.errorString()));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(kCopyStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(to), out.errorString()));
    // The size is taken once, before copying, and the count of bytes actually copied is checked
    // against it at the end.
    const qint64 size = in.size();
    QByteArray buffer;
    qint64 done = 0;
    for (;;) {
        buffer = in.read(kChunk);
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                throw BackupError(
                    kCopyStep, QStringLiteral("a(z) %1 fájl nem olvasható: %2").arg(native(from), in.errorString()));
            break;
        }
        if (out.write(buffer) != buffer.size())
            throw BackupError(
                kCopyStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(to), out.errorString()));
        done += buffer.size();
        // Example with first 0, last 20: 300 MiB done of 1200 MiB reports 5. An empty file reports
        // nothing, which avoids dividing by zero.
        if (size > 0)
            report(progress, first + int((last - first) * done / size), status);
    }
    if (!out.flush())
        throw BackupError(kCopyStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(to), out.errorString()));
    if (done != size)
        throw BackupError(kCopyStep,
            QStringLiteral("a(z) %1 fájl másolata hiányos (%2 / %3 bájt).").arg(native(from)).arg(done).arg(size));
}

// A file copied while the database was in backup-lock state still says so in its header, and the
// engine would look for the changes kept aside meanwhile (a ".delta" file) when opening it. The
// copy holds every change made before the lock, so it is marked as an ordinary database: the two
// backup-state bits of the header's flags are cleared. Only a header of the on-disk structure this
// engine writes (major version 12) in exactly the locked state is changed.
void markAsOrdinaryDatabase(const QString& file)
{
    constexpr int kOdsVersionOffset = 18; // 16-bit, little-endian; 0x8000 marks a Firebird file
    constexpr int kFlagsOffset = 42; // 16-bit, little-endian
    constexpr quint16 kBackupStateMask = 0x0C00;
    constexpr quint16 kBackupLocked = 0x0400;
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        throw BackupError(
            kCopyStep, QStringLiteral("a(z) %1 fájl nem nyitható meg: %2").arg(native(file), f.errorString()));
    // Fewer than 64 readable bytes cannot hold the two words checked below.
    QByteArray header = f.read(64);
    if (header.size() < 64)
        throw BackupError(kCopyStep, QStringLiteral("a(z) %1 fájl nem adatbázis.").arg(native(file)));
    // Little-endian 16-bit read: bytes 0x0C, 0x80 give 0x800C, which passes the check below as
    // version 12.
    auto word = [&header](int offset) {
        return quint16(quint8(header[offset]) | (quint16(quint8(header[offset + 1])) << 8));
    };
    const quint16 ods = word(kOdsVersionOffset);
    if ((ods & 0x8000) == 0 || (ods & 0x7FFF) != 12)
        throw BackupError(kCopyStep,
            QStringLiteral("a(z) %1 fájl nem ismert formátumú adatbázis (%2).").arg(native(file)).arg(ods & 0x7FFF));
    const quint16 flags = word(kFlagsOffset);
    // With no backup bits set, the copy already reads as an ordinary database, and the file is
    // left unwritten.
    if ((flags & kBackupStateMask) == 0)
        return;
    // Any other nonzero combination of the two bits is refused rather than cleared.
    if ((flags & kBackupStateMask) != kBackupLocked)
        throw BackupError(
            kCopyStep, QStringLiteral("a(z) %1 másolat nem zárolt állapotban készült.").arg(native(file)));
    // Only the two state bits change: flags 0x0401 become 0x0001.
    const quint16 cleared = flags & ~kBackupStateMask;
    const char bytes[2] = { char(cleared & 0xFF), char(cleared >> 8) };
    if (!f.seek(kFlagsOffset) || f.write(bytes, 2) != 2 || !f.flush())
        throw BackupError(kCopyStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(file), f.errorString()));
}

struct ZipProgress {
    const Progress* progress;
    QString status;
    std::exception_ptr failure; // thrown by the report; never let through libzip's C code
};

void zipProgress(zip_t*, double done, void* state)
{
    auto* p = static_cast<ZipProgress*>(state);
    // After one report has thrown, later progress calls are ignored, and the cancel callback stops
    // the zip.
    if (p->failure)
        return;
    try {
        // libzip reports done as a fraction from 0 to 1: 0.5 gives 20 + 25 = 45 percent.
        report(*p->progress, kCopyEnd + int((kZipEnd - kCopyEnd) * done), p->status);
    } catch (...) {
        p->failure = std::current_exception();
    }
}

int zipCancelled(zip_t*, void* state)
{
    // A nonzero result makes libzip cancel, so zip_close fails and fail() rethrows the stored
    // exception.
    return static_cast<ZipProgress*>(state)->failure ? 1 : 0;
}

// Writes `archive` with the one entry `entryName` holding `file`: deflate at the fastest level, no
// encryption. libzip writes into a temporary file and renames it only when everything is written,
// so a failure leaves no archive.
void zipFile(const QString& file, const QString& entryName, const QString& archive, const QString& shownName,
    const Progress& progress)
{
    int code = 0;
    // ZIP_TRUNCATE opens an existing file at this path as an empty archive.
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw BackupError(kZipStep, QStringLiteral("a(z) %1 fájl nem hozható létre: %2").arg(native(archive), text));
    }
    ZipProgress state { &progress, QStringLiteral("Tömörítés: %1").arg(native(shownName)), {} };
    // libzip's message is read before zip_discard frees the handle, and a stored report exception
    // takes precedence over libzip's own cancellation error.
    auto fail = [&](const QString& what) {
        const QString text = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        if (state.failure)
            std::rethrow_exception(state.failure);
        throw BackupError(kZipStep, QStringLiteral("%1 (%2): %3").arg(what, native(shownName), text));
    };
    zip_source_t* source = zip_source_file(za, QFile::encodeName(file).constData(), 0, 0);
    if (!source)
        fail(QStringLiteral("a másolat nem olvasható"));
    const zip_int64_t index = zip_file_add(za, entryName.toLatin1().constData(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // A source that zip_file_add rejected still belongs to the caller; once it is accepted,
        // the archive owns it.
        zip_source_free(source);
        fail(QStringLiteral("a fájl nem vehető fel a tömörített fájlba"));
    }
    // Deflate level 1, the fastest compression level.
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) < 0)
        fail(QStringLiteral("a tömörítés nem állítható be"));
    // Compression happens inside zip_close, so the callbacks fire there; the 0.01 step limits the
    // calls to about a hundred.
    zip_register_progress_callback_with_state(za, 0.01, zipProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za, zipCancelled, nullptr, &state);
    // On success zip_close frees the handle; on failure fail() discards it.
    if (zip_close(za) < 0)
        fail(QStringLiteral("a tömörített fájl nem írható"));
}

QString entryNameFor(const QString& databaseFile)
{
    const QString name = QFileInfo(databaseFile).fileName();
    // A path with no file name part still yields an entry name.
    return name.isEmpty() ? QStringLiteral("ZENTAR3.FDB") : name;
}

// Replaces `target` with `source` (both on one file system): an earlier file stays until the new
// one takes its place.
void replaceFile(const QString& source, const QString& target, const QString& step)
{
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(source.toStdWString()), std::filesystem::path(target.toStdWString()), error);
    if (error)
        throw BackupError(step,
            QStringLiteral("a(z) %1 fájl nem írható: %2")
                .arg(native(target), QString::fromLocal8Bit(error.message().c_str())));
}

// Unpacks the archive's one entry into `unpacked` (libzip checks the CRC), opens it with the embedded
// engine and counts the rows of every table; every name of `expectedTables` must be among them.
Verification unpackAndCheck(
    const QString& archive, const QString& unpacked, const QStringList& expectedTables, const Progress& progress)
{
    Verification result;
    int code = 0;
    // ZIP_CHECKCONS makes libzip run consistency checks on the archive's structure when it opens
    // the file.
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw BackupError(kVerifyStep, QStringLiteral("a(z) %1 fájl nem nyitható meg: %2").arg(native(archive), text));
    }
    // Discards the read-only archive on every exit, the throws below included.
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(za, [](zip_t* z) { zip_discard(z); });
    // A backup archive holds exactly one entry, the database file.
    if (zip_get_num_entries(za, 0) != 1)
        throw BackupError(kVerifyStep,
            QStringLiteral("a(z) %1 fájlban nem egy fájl van, hanem %2.")
                .arg(native(archive))
                .arg(zip_get_num_entries(za, 0)));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(za, 0, 0, &stat) < 0)
        throw BackupError(kVerifyStep, QString::fromLocal8Bit(zip_strerror(za)));
    result.entryName = QString::fromLatin1(stat.name);

    {
        zip_file_t* entry = zip_fopen_index(za, 0, 0);
        if (!entry)
            throw BackupError(kVerifyStep, QString::fromLocal8Bit(zip_strerror(za)));
        // Declared after guard, so it is destroyed first and the entry is closed before the
        // archive is discarded.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entryGuard(entry, zip_fclose);
        QFile out(unpacked);
        if (!out.open(QIODevice::WriteOnly))
            throw BackupError(
                kVerifyStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(unpacked), out.errorString()));
        QByteArray buffer(int(kChunk), Qt::Uninitialized);
        zip_uint64_t done = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) // a damaged entry, its checksum included
                throw BackupError(kVerifyStep,
                    QStringLiteral("a(z) %1 fájl sérült: %2")
                        .arg(native(archive), QString::fromLocal8Bit(zip_file_strerror(entry))));
            if (n == 0)
                break;
            if (out.write(buffer.constData(), n) != n)
                throw BackupError(kVerifyStep,
                    QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(unpacked), out.errorString()));
            done += zip_uint64_t(n);
            // Unpacking fills 0–70 of the verification's own range: half the bytes gives 35, which
            // the caller maps again.
            if (stat.size > 0)
                report(progress, int(70 * done / stat.size), QStringLiteral("A mentés ellenőrzése: kicsomagolás..."));
        }
        // The unpacked byte count must equal the size recorded for the entry.
        if (done != stat.size)
            throw BackupError(kVerifyStep, QStringLiteral("a(z) %1 fájl hiányos.").arg(native(archive)));
    }

    report(progress, 70, QStringLiteral("A mentés ellenőrzése: a táblák olvasása..."));
    // Opened on the unpacked copy, never on the live database.
    db::Connection check;
    try {
        db::ConnectionSettings settings;
        settings.databasePath = unpacked;
        check.open(settings);
        const QStringList tables = tableNames(check);
        for (int i = 0; i < tables.size(); ++i) {
            const QString& table = tables.at(i);
            // The name is quoted so it matches its stored case exactly; counting reads every row
            // of every table.
            result.rowCounts.insert(
                table, check.scalar(QStringLiteral("select count(*) from \"%1\"").arg(table)).toLongLong());
            // Integer steps: with 4 tables, the first gives 70 + 30/4 = 77. With no tables the
            // loop never runs, so no division happens.
            report(progress, 70 + 30 * (i + 1) / tables.size(), QStringLiteral("A mentés ellenőrzése: %1").arg(table));
        }
        check.close();
    } catch (const db::DbError& e) {
        throw BackupError(kVerifyStep, QStringLiteral("a mentett adatbázis nem olvasható: %1").arg(e.message()));
    }
    // Names must match exactly, including case, as map keys; one missing table fails the whole
    // verification.
    for (const QString& table : expectedTables) {
        if (!result.rowCounts.contains(table))
            throw BackupError(kVerifyStep, QStringLiteral("a mentett adatbázisból hiányzik a(z) %1 tábla.").arg(table));
    }
    return result;
}

} // namespace

QString databaseFile(const platform::Folders& folders, const db::Connection& connection)
{
    bool ok = false;
    // The first line of zentar.sys in the work folder overrides the connection's path; a missing
    // file or an empty line falls back to it.
    const QStringList lines = platform::readTextFile(folders.workFile(QStringLiteral("zentar.sys")), &ok);
    QString path = ok && !lines.isEmpty() ? lines.first().trimmed() : QString();
    if (path.isEmpty())
        path = connection.settings().databasePath;
    db::ConnectionSettings settings;
    settings.databasePath = path;
    if (settings.isRemote()) {
        // A server on this machine: its file is reachable by its own path.
        const int colon = path.indexOf(QLatin1Char(':'));
        const QString host = path.left(colon).section(QLatin1Char('/'), 0, 0).toLower();
        if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1"))
            path = path.mid(colon + 1);
    }
    return path;
}

QString archivePathFor(const QString& databaseFile)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(archiveName());
}

QStringList tableNames(db::Connection& connection)
{
    QStringList names;
    // Only user tables are listed, with a null system flag counted as 0, and views are left out;
    // names are trimmed because the catalogue stores them blank-padded.
    for (const QVariantMap& row :
        connection.rows(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                       "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                       "order by rdb$relation_name")))
        names << row.first().toString();
    return names;
}

QString makeArchive(db::Connection& connection, const QString& databaseFile, const Progress& progress)
{
    const QFileInfo info(databaseFile);
    db::ConnectionSettings settings;
    settings.databasePath = databaseFile;
    if (settings.isRemote())
        throw BackupError(kCopyStep,
            QStringLiteral("a(z) %1 adatbázis egy másik gépen van; a mentést azon a gépen "
                           "kell elvégezni.")
                .arg(databaseFile));
    if (!info.isFile())
        throw BackupError(kCopyStep, QStringLiteral("az adatbázis fájl nem található: %1").arg(native(databaseFile)));
    const QString archive = archivePathFor(databaseFile);
    const QString entryName = entryNameFor(databaseFile);

    // Copy and archive are made in a folder beside the database: the same disk, so the finished
    // archive is moved into place, and no other disk has to hold a copy of the whole database.
    QTemporaryDir work(info.absoluteDir().filePath(QStringLiteral("zentar-mentes-XXXXXX")));
    if (!work.isValid())
        throw BackupError(kCopyStep,
            QStringLiteral("a(z) %1 mappába nem lehet írni: %2").arg(native(info.absolutePath()), work.errorString()));
    const QString copy = work.filePath(entryName);

    QStringList tables;
    try {
        // The tables read from the live database become the expected set, so every table present
        // now must survive into the archive.
        tables = tableNames(connection);
        report(progress, 0, QStringLiteral("Az adatbázis zárolása a mentéshez..."));
        // In backup lock the engine keeps new changes out of the main file, so the file copied
        // below does not change while it is copied.
        connection.exec(QStringLiteral("alter database begin backup"));
    } catch (const db::DbError& e) {
        throw BackupError(kLockStep, e.message());
    }
    // The lock is ended whatever happened to the copy; a lock left behind would make the engine
    // keep every later change aside.
    std::exception_ptr copyFailure;
    try {
        copyFile(databaseFile, copy, progress, 0, kCopyEnd,
            QStringLiteral("Az adatbázis másolása: %1").arg(native(databaseFile)));
    } catch (...) {
        // The copy's failure is held back so that the unlock below always runs.
        copyFailure = std::current_exception();
    }
    QString unlockFailure;
    try {
        connection.exec(QStringLiteral("alter database end backup"));
    } catch (const db::DbError& e) {
        unlockFailure = QStringLiteral("a mentési zárolás nem oldható fel: %1").arg(e.message());
    }
    if (copyFailure) {
        if (unlockFailure.isEmpty())
            std::rethrow_exception(copyFailure);
        // When both steps fail, the unlock message is appended to the copy's BackupError; any
        // other exception type passes on unchanged.
        try {
            std::rethrow_exception(copyFailure);
        } catch (const BackupError& e) {
            throw BackupError(e.step(), e.detail() + QStringLiteral(" Továbbá ") + unlockFailure);
        }
    }
    if (!unlockFailure.isEmpty())
        throw BackupError(kLockStep, unlockFailure);
    // Only the copy's header is changed, after the live database has left the lock.
    markAsOrdinaryDatabase(copy);

    // The new archive is built in the temporary folder, so an archive already at the final path
    // survives until a verified one replaces it.
    const QString newArchive = work.filePath(archiveName());
    zipFile(copy, entryName, newArchive, archive, progress);
    QFile::remove(copy); // room on the disk for the verification's unpacked copy
    // Verification's 0–100 is mapped into 70–100: 50 becomes 70 + 30·50/100 = 85.
    verifyArchive(newArchive, tables, [&progress](int percent, const QString& status) {
        report(progress, kZipEnd + (100 - kZipEnd) * percent / 100, status);
    });
    // A rename on the same disk; the temporary folder and anything left in it are removed when
    // work goes out of scope.
    replaceFile(newArchive, archive, kZipStep);
    report(progress, 100, QStringLiteral("A mentés elkészült: %1").arg(native(archive)));
    return archive;
}

Verification verifyArchive(const QString& archive, const QStringList& expectedTables, const Progress& progress)
{
    QTemporaryDir work(QFileInfo(archive).absoluteDir().filePath(QStringLiteral("zentar-ellenorzes-XXXXXX")));
    if (!work.isValid())
        throw BackupError(kVerifyStep,
            QStringLiteral("a(z) %1 mappába nem lehet írni: %2")
                .arg(native(QFileInfo(archive).absolutePath()), work.errorString()));
    return unpackAndCheck(archive, work.filePath(QStringLiteral("ELLENORZES.FDB")), expectedTables, progress);
}

void copyArchive(const QString& archive, const QString& target)
{
    // Archive and target are the same file: there is nothing to copy.
    if (QFileInfo(archive).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(
            kTargetStep, QStringLiteral("a(z) %1 fájl nem olvasható: %2").arg(native(archive), in.errorString()));
    // QSaveFile writes beside the target and renames at commit: a failure leaves no half-written
    // file, and an existing one is replaced only by a complete copy.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw BackupError(
            kTargetStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(target), out.errorString()));
    for (;;) {
        const QByteArray buffer = in.read(kChunk);
        // An empty read ends the loop; a read error is then told apart from end of file by
        // checking in.error().
        if (buffer.isEmpty())
            break;
        if (out.write(buffer) != buffer.size()) {
            out.cancelWriting();
            throw BackupError(
                kTargetStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(target), out.errorString()));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        throw BackupError(
            kTargetStep, QStringLiteral("a(z) %1 fájl nem olvasható: %2").arg(native(archive), in.errorString()));
    }
    if (!out.commit())
        throw BackupError(
            kTargetStep, QStringLiteral("a(z) %1 fájl nem írható: %2").arg(native(target), out.errorString()));
}

// ---- Restore -------------------------------------------------------------------------------

namespace {

const QString kRestoreVerifyStep = QStringLiteral("az archívum ellenőrzése");
const QString kInUseStep = QStringLiteral("az adatbázis használatban van");
const QString kSwapStep = QStringLiteral("az adatbázis cseréje");
const QString kOpenStep = QStringLiteral("a visszatöltött adatbázis megnyitása");

// Reports failure through its result and message instead of throwing, because the swap steps must
// be able to undo themselves first.
bool renameFile(const QString& from, const QString& to, QString* error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()), std::filesystem::path(to.toStdWString()), code);
    if (code && error)
        *error = QString::fromLocal8Bit(code.message().c_str());
    return !code;
}

QString inUseDetail(const QString& databaseFile)
{
    return QStringLiteral("a(z) %1 adatbázist egy másik program (például a Zentar ablakai) nyitva tartja. Zárja be, "
                          "és indítsa újra a visszatöltést.")
        .arg(native(databaseFile));
}

} // namespace

bool isInUseMessage(const QString& engineMessage)
{
    // Recognises the engine's English wording only; any other text counts as not in use.
    return engineMessage.contains(QLatin1String("already opened"), Qt::CaseInsensitive)
        || engineMessage.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive)
        || engineMessage.contains(QLatin1String("being used by another process"), Qt::CaseInsensitive);
}

QStringList coreTables()
{
    // The tables a restored database must have.
    return { QStringLiteral("KOLCSON"), QStringLiteral("KONYV"), QStringLiteral("KONYVTAR"), QStringLiteral("KPLD"),
        QStringLiteral("OLVASO") };
}

QString keptNameFor(const QString& databaseFile, const QDateTime& when)
{
    const QFileInfo info(databaseFile);
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // ZENTAR3.FDB becomes ZENTAR3-<stamp>.FDB; if that exists, ZENTAR3-<stamp>-2.FDB, then -3, and
    // so on until a free name is found.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = info.absoluteDir().filePath(info.completeBaseName() + QLatin1Char('-') + stamp + suffix);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = info.absoluteDir().filePath(
            info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

Restored restoreArchive(
    const QString& archive, const QString& databaseFile, const QDateTime& now, const Progress& progress)
{
    Restored result;
    const QFileInfo target(databaseFile);
    result.databaseFile = target.absoluteFilePath();
    if (!QFileInfo(archive).isFile())
        throw RestoreError(kRestoreVerifyStep, QStringLiteral("nincs ilyen fájl: %1").arg(native(archive)));
    if (!target.absoluteDir().exists())
        throw RestoreError(kSwapStep, QStringLiteral("nincs ilyen mappa: %1").arg(native(target.absolutePath())));

    // Unpacked beside the database: the same disk, so it is moved into place, never copied.
    QTemporaryDir work(target.absoluteDir().filePath(QStringLiteral("zentar-visszatoltes-XXXXXX")));
    if (!work.isValid())
        throw RestoreError(kRestoreVerifyStep,
            QStringLiteral("a(z) %1 mappába nem lehet írni: %2")
                .arg(native(target.absolutePath()), work.errorString()));
    const QString unpacked
        = work.filePath(target.fileName().isEmpty() ? QStringLiteral("ZENTAR3.FDB") : target.fileName());
    try {
        // The unpack and check fill 0–80 of the restore: 70 becomes 56.
        result.verification = unpackAndCheck(archive, unpacked, coreTables(),
            [&progress](int percent, const QString& status) { report(progress, percent * 80 / 100, status); });
    } catch (const BackupError& e) {
        // The original step name is replaced by the restore's verification step; the detail text
        // is kept.
        throw RestoreError(kRestoreVerifyStep, e.detail());
    }

    // Nobody else may have the current database open. The embedded engine gives a program the file
    // for itself, so a connection that opens holds it until the swap; another program's
    // connection shows up in the monitoring table (a server, or an engine that shares files).
    report(progress, 85, QStringLiteral("Az adatbázis ellenőrzése: használja-e más program..."));
    // Without an existing database the in-use check and the rename aside are skipped, and keptFile
    // stays empty.
    const bool hadDatabase = target.exists();
    db::Connection guard;
    if (hadDatabase) {
        try {
            db::ConnectionSettings settings;
            settings.databasePath = result.databaseFile;
            guard.open(settings);
            // Counts user attachments other than this connection.
            const int others = guard
                                   .scalar(QStringLiteral("select count(*) from mon$attachments where "
                                                          "mon$attachment_id <> current_connection and "
                                                          "coalesce(mon$system_flag, 0) = 0"))
                                   .toInt();
            if (others > 0)
                throw RestoreError(kInUseStep, inUseDetail(databaseFile));
        } catch (const db::DbError& e) {
            if (isInUseMessage(e.message()))
                throw RestoreError(kInUseStep, inUseDetail(databaseFile));
            // A damaged database that does not open any more is what a restore is for.
            guard.close();
        }
    }

    report(progress, 90, QStringLiteral("Az adatbázis cseréje..."));
#ifdef Q_OS_WIN
    // Elsewhere the guard connection stays open through the rename, so no other program can attach
    // in between.
    guard.close(); // an open file cannot be renamed there
#endif
    QString error;
    if (hadDatabase) {
        // Set before the rename, so putBack knows which name to restore.
        result.keptFile = keptNameFor(result.databaseFile, now);
        if (!renameFile(result.databaseFile, result.keptFile, &error))
            throw RestoreError(
                kSwapStep, QStringLiteral("a(z) %1 fájl nem nevezhető át: %2").arg(native(result.databaseFile), error));
    }
    // Removes whatever now sits at the database path and renames the kept file back; the returned
    // text is appended to the error message, and it is empty when there was no old database.
    auto putBack = [&]() -> QString {
        QFile::remove(result.databaseFile);
        if (result.keptFile.isEmpty())
            return {};
        QString backError;
        if (!renameFile(result.keptFile, result.databaseFile, &backError))
            return QStringLiteral(" A korábbi adatbázis nem került vissza a helyére (%1), most ezen a néven van: %2")
                .arg(backError, native(result.keptFile));
        return QStringLiteral(" A korábbi adatbázis visszakerült a helyére.");
    };
    // A same-disk move of the unpacked copy.
    if (!renameFile(unpacked, result.databaseFile, &error)) {
        const QString back = putBack();
        throw RestoreError(kSwapStep,
            QStringLiteral("a visszatöltött adatbázis nem tehető a(z) %1 helyére: %2.%3")
                .arg(native(result.databaseFile), error, back));
    }
    guard.close();

    report(progress, 95, QStringLiteral("A visszatöltött adatbázis megnyitása..."));
    // A fresh connection proves the swapped-in file opens. Any failure here, a missing core table
    // included, puts the old database back.
    try {
        db::Connection check;
        db::ConnectionSettings settings;
        settings.databasePath = result.databaseFile;
        check.open(settings);
        const QStringList tables = tableNames(check);
        for (const QString& table : coreTables()) {
            if (!tables.contains(table))
                throw db::DbError(QStringLiteral("hiányzik a(z) %1 tábla.").arg(table));
        }
        // Forces a real read of konyv, beyond what the catalogue lists.
        check.scalar(QStringLiteral("select count(*) from konyv"));
        check.close();
    } catch (const db::DbError& e) {
        const QString back = putBack();
        throw RestoreError(kOpenStep, e.message() + back);
    }
    report(progress, 100, QStringLiteral("A visszatöltés elkészült: %1").arg(native(result.databaseFile)));
    return result;
}

} // namespace zentar::shell::backup
