// "zentar backup" and "zentar restore": the verified backup of the library settings window's
// "Mentés", and putting such an archive back.
#include "app/JobList.h"
#include "app/Startup.h"
#include "platform/TextFile.h"
#include "shell/DatabaseBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zentar::app::jobs {

namespace {

namespace backup = shell::backup;

QString backupHelp()
{
    // The same text is shown on wrong usage and serves as the job's help.
    return QStringLiteral(
        "Használat:\n"
        "  zentar backup [CÉL] [--keep N]\n"
        "      Ellenőrzött mentés (mint a \"Könytár adatai\" ablak \"Mentés\" gombja): a zentar3fdb.zip az\n"
        "      adatbázis mellé kerül, kicsomagolva és megnyitva ellenőrizve. A program futása alatt is\n"
        "      helyes mentést ad, de a beágyazott adatbázist egyszerre egy program nyithatja meg.\n"
        "\n"
        "  CÉL         ide is átmásolja az archívumot: egy fájl (felülírja), vagy egy mappa, ahová\n"
        "              zentar3fdb-ÉÉÉÉHHNN-ÓÓPPMM.zip néven, dátummal és idővel kerül\n"
        "  --keep N    a célmappában csak a legújabb N dátumozott archívum marad, a régebbieket törli\n"
        "              (más fájlhoz nem nyúl)");
}

QString restoreHelp()
{
    return QStringLiteral(
        "Használat:\n"
        "  zentar restore ARCHÍVUM\n"
        "      Visszatölti a mentett adatbázist (zentar3fdb.zip): ellenőrzi az archívumot (kicsomagolja és\n"
        "      megnyitja), a jelenlegi adatbázist dátumozott néven mellette hagyja (például\n"
        "      ZENTAR3-20240315-174500.FDB), a mentettet a helyére teszi, és megnézi, hogy megnyílik-e.\n"
        "      Ha egy másik program (például a Zentar ablakai) nyitva tartja az adatbázist, nem csinál\n"
        "      semmit. Ha nincs még zentar.sys, a munkamappába tölti vissza és létrehozza a zentar.sys-t.");
}

// "zentar3fdb-20240315-174500.zip": a dated archive in a target folder.
const QRegularExpression& datedArchivePattern()
{
    // The optional "-N" matches the names datedArchiveName makes on a clash; files not matching
    // this pattern are never pruned.
    static const QRegularExpression pattern(QStringLiteral("^zentar3fdb-\\d{8}-\\d{6}(-\\d+)?\\.zip$"));
    return pattern;
}

QString datedArchiveName(const QString& folder, const QDateTime& now)
{
    // The stamp has one-second precision, so two backups in the same second need a suffix.
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QDir(folder).filePath(QStringLiteral("zentar3fdb-%1.zip").arg(stamp));
    // The first try has no suffix; after that "-2", "-3" and so on until a free name is found.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QDir(folder).filePath(QStringLiteral("zentar3fdb-%1-%2.zip").arg(stamp).arg(n));
    return name;
}

// Deletes the oldest dated archives of `folder` beyond the newest `keep`; nothing else.
QStringList pruneArchives(const QString& folder, int keep)
{
    QStringList dated;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        if (datedArchivePattern().match(name).hasMatch())
            dated << name;
    }
    // The date and time in the name sort as text; "-2" of the same second after the first.
    std::sort(dated.begin(), dated.end(), [](const QString& a, const QString& b) {
        // "zentar3fdb-" is 11 characters and "yyyyMMdd-HHmmss" is 15, so
        // "zentar3fdb-20240315-174500.zip" gives "20240315-174500".
        const QString stampA = a.mid(11, 15);
        const QString stampB = b.mid(11, 15);
        if (stampA != stampB)
            return stampA < stampB;
        // Within one second the shorter name comes first, so the plain name comes before "-2", and
        // "-9" before "-10". Names of equal length compare as text.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QStringList removed;
    // The oldest size − keep names are removed; for example, 5 archives with keep 3 remove indexes
    // 0 and 1. If keep is at least the count, nothing is removed. A failed delete is reported and
    // the loop goes on.
    for (qsizetype i = 0; i + keep < dated.size(); ++i) {
        const QString path = QDir(folder).filePath(dated.at(i));
        if (QFile::remove(path))
            removed << path;
        else
            err(QStringLiteral("A régi mentés nem törölhető: %1").arg(QDir::toNativeSeparators(path)));
    }
    return removed;
}

int runBackup(const JobArguments& job)
{
    const Options options = parseOptions(job.arguments, {}, { QStringLiteral("--keep") });
    if (!options.error.isEmpty())
        return wrongUsage(options.error, backupHelp());
    if (options.words.size() > 1)
        return wrongUsage(QStringLiteral("Csak egy cél adható meg."), backupHelp());
    // With no word the target is empty, and no copy is made.
    const QString target = options.words.value(0);
    int keep = 0;
    if (options.values.contains(QStringLiteral("--keep"))) {
        bool ok = false;
        keep = options.values.value(QStringLiteral("--keep")).toInt(&ok);
        // A non-number, 0 or a negative value is refused.
        if (!ok || keep < 1)
            return wrongUsage(QStringLiteral("A --keep után egy pozitív egész szám áll (a megtartott mentések száma)."),
                backupHelp());
        // Pruning works only in a target folder, so --keep with a file target or no target is
        // refused.
        if (target.isEmpty() || !QFileInfo(target).isDir())
            return wrongUsage(QStringLiteral("A --keep csak egy meglévő célmappával együtt adható meg."), backupHelp());
    }

    db::Connection connection;
    QString error;
    if (!openLibrary(connection, job.folders(), &error)) {
        err(error);
        return Failed;
    }
    ProgressLine line;
    try {
        const QString database = backup::databaseFile(job.folders(), connection);
        const QString archive = backup::makeArchive(connection, database, [&line](int percent, const QString& status) {
            // The percent is padded to three characters, as in " 42%  status".
            line.show(QStringLiteral("%1%  %2").arg(percent, 3).arg(status));
        });
        line.finish();
        connection.close();
        out(QStringLiteral("A mentés elkészült: %1").arg(QDir::toNativeSeparators(archive)));
        if (!target.isEmpty()) {
            // A folder gets a new dated name inside it; any other target is used as a file path
            // and overwritten.
            const QString copy = QFileInfo(target).isDir() ? datedArchiveName(target, QDateTime::currentDateTime())
                                                           : QFileInfo(target).absoluteFilePath();
            backup::copyArchive(archive, copy);
            out(QStringLiteral("Másolat: %1").arg(QDir::toNativeSeparators(copy)));
            // Pruning runs after the copy, so the new archive is one of the kept ones.
            if (keep > 0) {
                for (const QString& removed : pruneArchives(target, keep))
                    out(QStringLiteral("Régi mentés törölve: %1").arg(QDir::toNativeSeparators(removed)));
            }
        }
        return Done;
    } catch (const backup::BackupError& e) {
        // The progress line is ended before the error is printed.
        line.finish();
        err(e.message());
        return Failed;
    }
}

int runRestore(const JobArguments& job)
{
    const Options options = parseOptions(job.arguments, {}, {});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, restoreHelp());
    if (options.words.size() != 1)
        return wrongUsage(QStringLiteral("Adja meg a visszatöltendő archívumot (egyet)."), restoreHelp());
    // The path is made absolute, so the messages show the full path.
    const QString archive = QFileInfo(options.words.first()).absoluteFilePath();
    if (!QFileInfo(archive).isFile()) {
        err(QStringLiteral("Nincs ilyen fájl: %1").arg(QDir::toNativeSeparators(archive)));
        return Failed;
    }
    const platform::Folders folders = job.folders();
    DatabaseChoice choice;
    try {
        // resolveDatabase gives the settings and whether this is a first start; its DbError ends
        // the job.
        choice = resolveDatabase(folders);
    } catch (const db::DbError& e) {
        err(e.message());
        return Failed;
    }
    QString databaseFile = choice.settings.databasePath;
    // A remote database is refused before any file is touched.
    if (choice.settings.isRemote()) {
        err(QStringLiteral("Az adatbázis Firebird kiszolgálón van (%1): azt a kiszolgáló eszközeivel, a kiszolgáló "
                           "gépén kell visszatölteni.")
                .arg(databaseFile));
        return Failed;
    }
    ProgressLine line;
    try {
        // With no zentar.sys yet, the archive is restored into the work folder, so the folder must
        // exist.
        QDir().mkpath(folders.work);
        const backup::Restored restored = backup::restoreArchive(
            archive, databaseFile, QDateTime::currentDateTime(), [&line](int percent, const QString& status) {
                line.show(QStringLiteral("%1%  %2").arg(percent, 3).arg(status));
            });
        line.finish();
        if (choice.firstStart) {
            // A new machine: the restored database is the one the program opens from now on.
            QString writeError;
            // zentar.sys gets one line, the restored database path. If that write fails, the error
            // is printed but the job still ends Done.
            if (!platform::writeTextFile(
                    folders.workFile(QStringLiteral("zentar.sys")), { restored.databaseFile }, &writeError))
                err(writeError);
        }
        qint64 rows = 0;
        // Row counts are added over all tables; for example, 10, 0 and 5 give "3 tábla, 15 sor".
        for (const qint64 n : restored.verification.rowCounts)
            rows += n;
        out(QStringLiteral("A visszatöltés elkészült: %1 (%2 tábla, %3 sor).")
                .arg(QDir::toNativeSeparators(restored.databaseFile))
                .arg(restored.verification.rowCounts.size())
                .arg(rows));
        // The kept file is printed only when restoreArchive reports one.
        if (!restored.keptFile.isEmpty())
            out(QStringLiteral("A korábbi adatbázis megmaradt: %1").arg(QDir::toNativeSeparators(restored.keptFile)));
        return Done;
    } catch (const backup::RestoreError& e) {
        line.finish();
        err(e.message());
        return Failed;
    }
}

} // namespace

Job backupJob()
{
    // The fields are the job name, a one-line description, the help text and the function that
    // runs it.
    return { QStringLiteral("backup"),
        QStringLiteral("ellenőrzött mentés (zentar3fdb.zip), másolat egy célba, régiek törlése"), backupHelp(),
        runBackup };
}

Job restoreJob()
{
    return { QStringLiteral("restore"),
        QStringLiteral("mentett adatbázis visszatöltése; a jelenlegi dátumozott néven megmarad"), restoreHelp(),
        runRestore };
}

} // namespace zentar::app::jobs
