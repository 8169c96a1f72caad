// Times the catalogue search on a large catalogue: 100,000 records with 150,000 copies and their
// author and title index rows, built once in the given folder (kept for later runs). Then an
// author prefix search, a title substring search and the newest-acquisitions list run with the
// search window's own statements, each several times; the figures are printed in milliseconds.
//
//   search_benchmark [folder]      (default: /tmp/zentar-bench)

#include "BigCatalogue.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "retrieval/CatalogueQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace zentar;

namespace {

void time(db::Connection& db, const char* name, const std::function<retrieval::HitList()>& run)
{
    QList<double> times;
    int rows = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = run().count();
        times << timer.nsecsElapsed() / 1e6;
    }
    const double first = times.first();
    std::sort(times.begin(), times.end());
    std::printf("%-40s %6d rows   first %8.1f ms   median %8.1f ms\n", name, rows, first, times.at(2));
    (void)db;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zentar-bench");
    QDir().mkpath(folder);
    platform::ModuleRegistry registry;
    app::registerAllModules(registry);
    db::Connection db;
    db::ConnectionSettings settings;
    settings.databasePath = QDir(folder).filePath(QStringLiteral("BENCH.FDB"));
    try {
        db::openLibraryDatabase(db, settings, registry.schema);
        bench::ensureCatalogue(db);

        using namespace retrieval;
        time(db, "author prefix \"szabó\"", [&] {
            return search(db, { Criterion::Author, QStringLiteral("szabó"), {}, kEverywhere, MatchType::Prefix });
        });
        time(db, "author prefix \"szabó\" at \"Gyerek\"", [&] {
            return search(
                db, { Criterion::Author, QStringLiteral("Szabó"), {}, QStringLiteral("Gyerek"), MatchType::Prefix });
        });
        time(db, "author substring \"anna\"", [&] {
            return search(db, { Criterion::Author, QStringLiteral("anna"), {}, kEverywhere, MatchType::Substring });
        });
        time(db, "title substring \"torony\"", [&] {
            return search(db, { Criterion::Title, QStringLiteral("torony"), {}, kEverywhere, MatchType::Substring });
        });
        time(db, "title substring \"ablak tűz\"", [&] {
            return search(db, { Criterion::Title, QStringLiteral("ablak tűz"), {}, kEverywhere, MatchType::Substring });
        });
        time(db, "newest acquisitions, all types", [&] { return newest(db, kAllTypes, kEverywhere); });
        time(db, "newest acquisitions, \"Könyv\" at \"Gyerek\"",
            [&] { return newest(db, QStringLiteral("Könyv"), QStringLiteral("Gyerek")); });
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
