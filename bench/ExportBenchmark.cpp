// Times "Export" of the book window on the large catalogue (100,000 records, 150,000 copies),
// built once into the folder (about 2 minutes) and only read here: the four export files are
// written into the folder's "export" subfolder, several times; the median is printed.
//
//   export_benchmark [folder] [runs]      (default: /tmp/zentar-export-bench, 5 runs)

#include "BigCatalogue.h"
#include "app/Modules.h"
#include "catalogue/CatalogueExport.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace zentar;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zentar-export-bench");
    const int runs = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    QDir().mkpath(folder);
    platform::ModuleRegistry registry;
    app::registerAllModules(registry);
    db::ConnectionSettings settings;
    settings.databasePath = QDir(folder).filePath(QStringLiteral("BASE.FDB"));
    const QString output = QDir(folder).filePath(QStringLiteral("export"));
    QList<double> times;
    try {
        db::Connection db;
        db::openLibraryDatabase(db, settings, registry.schema);
        bench::ensureCatalogue(db);
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto result = catalogue::catalogueexport::run(db, output, QDate::currentDate());
            const double seconds = timer.nsecsElapsed() / 1e9;
            if (!result.ok) {
                std::fprintf(stderr, "%s\n", qPrintable(result.error));
                return 1;
            }
            times << seconds;
            std::printf("run %d: %d records, %d copies in %.2f s (konyv.txt %lld bytes)\n", run + 1, result.records,
                result.copies, seconds, QFileInfo(QDir(output).filePath(QStringLiteral("konyv.txt"))).size());
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("median of %d runs: %.2f s\n", int(times.size()), times.at(times.size() / 2));
    return 0;
}
