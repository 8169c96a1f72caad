// Times the write-off of a discard list of 1,000 lines on the large catalogue (100,000 records,
// 150,000 copies with their inventory lines). The catalogue is built once into the folder; each
// run copies it, puts every 150th copy on a fresh list and runs "Selejtezés" over it.
//
//   writeoff_benchmark [folder] [runs]      (default: /tmp/zentar-writeoff-bench, 3 runs)

#include "BigCatalogue.h"
#include "app/Modules.h"
#include "catalogue/BulkInsert.h"
#include "db/Database.h"
#include "stockcontrol/DiscardList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

// Lines use inventory numbers 1, 151, 301 up to 1 + 999 × 150 = 149851. All of them fall within
// the 150,000 copies, whose inventory number equals their copy key.
constexpr int kLines = 1000;
constexpr int kStep = 150;

// Only the path is set; all other connection settings keep their defaults.
db::ConnectionSettings settingsFor(const QString& path)
{
    db::ConnectionSettings settings;
    settings.databasePath = path;
    return settings;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zentar-writeoff-bench");
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 3;
    QDir().mkpath(folder);
    platform::ModuleRegistry registry;
    app::registerAllModules(registry);
    const QString base = QDir(folder).filePath(QStringLiteral("BASE.FDB"));
    // Each run works on a fresh copy of the base file, so every write-off starts from the same
    // unchanged catalogue.
    const QString work = QDir(folder).filePath(QStringLiteral("RUN.FDB"));
    QList<double> times;
    try {
        {
            db::Connection db;
            db::openLibraryDatabase(db, settingsFor(base), registry.schema);
            bench::ensureCatalogue(db);
            // The connection to the base is closed before any run copies its file.
            db.close();
        }
        for (int run = 0; run < runs; ++run) {
            // QFile::copy does not overwrite an existing file, so the previous run's copy is
            // removed first.
            QFile::remove(work);
            if (!QFile::copy(base, work)) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(base));
                return 1;
            }
            db::Connection db;
            db::openLibraryDatabase(db, settingsFor(work), registry.schema);
            {
                db::Transaction transaction(db);
                // Each line takes doktipus and lszam from the copy with the given inventory
                // number; if no copy has that number, no line is inserted.
                catalogue::BulkInsert lines(db,
                    QStringLiteral("insert into selejtj (id, jegyzek, doktipus, lszam, cim, "
                                   "db, ar, pnem, torles) "
                                   "select ?, 'BENCH/1', doktipus, lszam, 'Cím', 1, 1500, "
                                   "'HUF', 'Elhasználódás' from kpld where lszam = ?"));
                for (int i = 0; i < kLines; ++i)
                    lines.run({ i + 1, 1 + i * kStep });
                transaction.commit();
            }
            // The timer starts after the list is committed, so only the write-off itself is
            // measured.
            QElapsedTimer timer;
            timer.start();
            const stockcontrol::discard::WriteOffResult result
                = stockcontrol::discard::writeOff(db, QStringLiteral("BENCH/1"));
            const double seconds = timer.nsecsElapsed() / 1e9;
            times << seconds;
            // Counting the remaining copies and the inventory lines marked with the list name
            // shows what the write-off changed.
            const int left = db.scalar(QStringLiteral("select count(*) from kpld")).toInt();
            const int marked = db.scalar(QStringLiteral("select count(*) from lkonyv where tnyt = 'BENCH/1'")).toInt();
            std::printf("run %d: %d lines written off in %.2f s (copies left %d, inventory lines marked %d): %s\n",
                run + 1, result.written, seconds, left, marked, qPrintable(result.status.left(60)));
            // The connection is closed before the next run removes and replaces the file.
            db.close();
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::sort(times.begin(), times.end());
    // After sorting, the middle element is the median; with an even number of runs it is the upper
    // of the two middle values.
    std::printf("median of %d runs: %.2f s\n", int(times.size()), times.at(times.size() / 2));
    QFile::remove(work);
    return 0;
}
