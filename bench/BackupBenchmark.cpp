// Times the backup of a large database against copying the file with cp and zipping it with
// "zip -1", side by side in one run. The database is the search benchmark's catalogue (100,000
// records with their copies and index rows) with its records copied over and over until the file
// reaches the wanted size; it is built once in the given folder and kept for later runs.
//
//   backup_benchmark [folder] [runs] [megabytes]     (default: /tmp/zentar-bench-backup 3 500)
//
// Each run times, one after the other on the same file: Zentar's backup (backup lock, copy,
// zip at the fastest level, unpack and verify), then "cp" of the file followed by "zip -1" of it.

#include "BigCatalogue.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "shell/DatabaseBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Copies the catalogue's records again under new keys until the file is `bytes` long.
void grow(db::Connection& db, const QString& file, qint64 bytes)
{
    QStringList columns;
    for (const QVariantMap& row :
        db.rows(QStringLiteral("select trim(f.rdb$field_name) from rdb$relation_fields f "
                               "join rdb$fields t on t.rdb$field_name = f.rdb$field_source "
                               "where f.rdb$relation_name = 'KONYV' and t.rdb$computed_blr is null "
                               "and f.rdb$field_name <> 'ID' order by f.rdb$field_position")))
        columns << row.first().toString().toLower();
    const QString list = columns.join(QStringLiteral(", "));
    while (QFileInfo(file).size() < bytes) {
        const int offset = db.scalar(QStringLiteral("select max(id) from konyv")).toInt();
        std::printf("growing: %lld MB, next key %d\n", QFileInfo(file).size() / (1024 * 1024), offset + 1);
        std::fflush(stdout);
        db::Transaction t(db);
        db.exec(QStringLiteral("insert into konyv (id, %1) select id + ?, %1 from konyv where id <= ?").arg(list),
            { offset, bench::kRecords });
        t.commit();
    }
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Whether the archive uses any Zip64 record: the Zip64 end records before the end of the
// central directory, or a Zip64 extra field in the first entry's local header.
bool usesZip64(const QString& archive)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(30 + 65535 + 65535);
    f.seek(std::max<qint64>(0, f.size() - 70000));
    const QByteArray tail = f.readAll();
    if (tail.contains(QByteArray("PK\x06\x06", 4)) || tail.contains(QByteArray("PK\x06\x07", 4)))
        return true;
    if (head.size() < 30)
        return false;
    auto word = [&head](int at) { return int(quint8(head[at])) | (int(quint8(head[at + 1])) << 8); };
    int at = 30 + word(26);
    const int end = at + word(28);
    while (at + 4 <= end && at + 4 <= head.size()) {
        if (word(at) == 0x0001)
            return true;
        at += 4 + word(at + 2);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zentar-bench-backup");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const qint64 megabytes = argc > 3 ? std::max(1, atoi(argv[3])) : 500;
    QDir().mkpath(folder);
    platform::ModuleRegistry registry;
    app::registerAllModules(registry);
    db::Connection db;
    db::ConnectionSettings settings;
    settings.databasePath = QDir(folder).filePath(QStringLiteral("ZENTAR3.FDB"));
    try {
        db::openLibraryDatabase(db, settings, registry.schema);
        bench::ensureCatalogue(db);
        grow(db, settings.databasePath, megabytes * 1024 * 1024);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    const QString reference = QDir(folder).filePath(QStringLiteral("reference"));
    QDir(reference).removeRecursively();
    QDir().mkpath(reference);
    const QString copy = QDir(reference).filePath(QStringLiteral("ZENTAR3.FDB"));
    const QString zip = QDir(reference).filePath(QStringLiteral("ZENTAR3.zip"));
    std::printf("database: %lld bytes\n", QFileInfo(settings.databasePath).size());

    QList<double> backups;
    QList<double> references;
    qint64 archiveSize = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        try {
            const QString archive = shell::backup::makeArchive(db, settings.databasePath);
            backups << timer.nsecsElapsed() / 1e9;
            archiveSize = QFileInfo(archive).size();
        } catch (const shell::backup::BackupError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        QFile::remove(copy);
        QFile::remove(zip);
        timer.restart();
        if (!run(QStringLiteral("cp"), { settings.databasePath, copy })
            || !run(QStringLiteral("zip"),
                { QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-j"), zip, settings.databasePath }))
            return 1;
        references << timer.nsecsElapsed() / 1e9;
        std::printf("run %d: backup %.2f s, cp + zip -1 %.2f s\n", i + 1, backups.last(), references.last());
        std::fflush(stdout);
    }
    const double b = median(backups);
    const double r = median(references);
    std::printf("archive: %lld bytes, Zip64: %s (zip -1: %lld bytes)\n", archiveSize,
        usesZip64(shell::backup::archivePathFor(settings.databasePath)) ? "yes" : "no", QFileInfo(zip).size());
    std::printf("median of %d: backup with verification %.2f s, cp + zip -1 %.2f s, ratio %.2f\n", runs, b, r, b / r);
    QDir(reference).removeRecursively();
    return 0;
}
