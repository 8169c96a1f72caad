// Times the catalogue search on a large catalogue: 100,000 records with 150,000 copies and their
// author and title index rows, built once in the given folder (kept for later runs). Every
// criterion runs with each match type, everywhere and at one location, several times; a run
// includes what the grid reads for its first screen (40 rows, every column), and the last column
// gives the time until every hit is listed (a list listed page by page: the rest of its pages,
// which the window lists while the grid is shown). Then the memory a search of about 10,000 hits
// adds to the process is measured (VmRSS before, VmHWM after).
//
//   search_benchmark [folder] [runs]      (default: /tmp/zentar-bench, 5 runs)
//   search_benchmark [folder] 1 memory    only the memory of one search, in a fresh process
//   search_benchmark [folder] [runs] TEXT only the searches whose line contains TEXT ("title")

#include "BigCatalogue.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "retrieval/CatalogueQuery.h"
#include "retrieval/SearchOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>

using namespace zentar;
using namespace zentar::retrieval;

namespace {

int runs = 5;

// What the grid asks for when it shows the first screen of hits (a list listed page by page
// lists what those rows need, not more).
void firstScreen(const HitList& hits)
{
    for (int row = 0; row < 40; ++row) {
        if (row >= hits.available() && !hits.fetchMore() && row >= hits.available())
            break;
        for (int column = 0; column < hits.columns.size(); ++column)
            (void)hits.value(row, column);
    }
}

// CPU time of the process in milliseconds: the embedded engine runs inside it, so this is what a
// search costs whatever else the machine is doing (on an idle machine it is about the elapsed time).
double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void time(const QString& name, const std::function<HitList()>& run)
{
    QList<double> times;
    QList<double> cpu;
    QList<double> whole;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = processCpuMs();
        const HitList hits = run();
        firstScreen(hits);
        times << timer.nsecsElapsed() / 1e6;
        cpu << processCpuMs() - cpuStart;
        // A list listed page by page: the rest of its pages (the window lists them while the grid
        // is shown), so the time until its count is known.
        rows = hits.count();
        whole << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(whole.begin(), whole.end());
    std::printf("| %-52s | %7d | %8.1f | %8.1f | %8.1f |\n", qPrintable(name), rows, times.at(times.size() / 2),
        cpu.at(cpu.size() / 2), whole.at(whole.size() / 2));
    std::fflush(stdout);
}

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zentar-bench");
    if (argc > 2)
        runs = std::max(1, atoi(argv[2]));
    QDir().mkpath(folder);
    platform::ModuleRegistry registry;
    app::registerAllModules(registry);
    db::Connection db;
    db::ConnectionSettings settings;
    settings.databasePath = QDir(folder).filePath(QStringLiteral("BENCH.FDB"));
    try {
        QElapsedTimer opening;
        opening.start();
        db::openLibraryDatabase(db, settings, registry.schema);
        std::printf("opened in %.1f s\n", opening.elapsed() / 1000.0);
        bench::ensureCatalogue(db);
        const bool memoryOnly = argc > 3 && qstrcmp(argv[3], "memory") == 0;
        const QString only = argc > 3 && !memoryOnly ? QString::fromLocal8Bit(argv[3]) : QString();

        struct Case {
            Criterion criterion;
            const char* caption;
            const char* text;
            const char* second;
        };
        const Case cases[] = {
            { Criterion::Author, "author", "szabó", "" },
            { Criterion::Author, "author", "anna", "" },
            { Criterion::Author, "author + title", "szabó", "tor" },
            { Criterion::Title, "title", "torony", "" },
            { Criterion::Title, "title", "ablak tűz", "" },
            { Criterion::Title, "title, two letters", "er", "" },
            { Criterion::Subject, "subject", "kert", "" },
            { Criterion::Publication, "publication", "budapest : nagy", "" },
            { Criterion::Year, "year", "1990", "" },
            { Criterion::Year, "year range", "1990", "1994" },
            { Criterion::Printer, "printer", "alföldi nyomda 1", "" },
            { Criterion::Udc, "UDC", "12.5", "" },
            { Criterion::Isbn, "ISBN", "978-963-12345", "" },
            { Criterion::Isbn, "ISBN, no hit", "979-0", "" },
            { Criterion::Issn, "ISSN", "0120", "" },
            { Criterion::Tmt, "TMT", "szeged 12", "" },
            { Criterion::Language, "language", "magyar", "" },
            { Criterion::InventoryNumber, "inventory number", "12345", "" },
            { Criterion::Barcode, "barcode", "112345", "" },
            { Criterion::AudiobookList, "audiobook list", "xx", "" },
        };
        const struct {
            MatchType match;
            const char* caption;
        } matches[]
            = { { MatchType::Substring, "part" }, { MatchType::Prefix, "prefix" }, { MatchType::Exact, "exact" } };
        if (!memoryOnly)
            std::printf("| criterion, text, match, location | hits | median ms | CPU ms | all hits ms |\n"
                        "|---|---:|---:|---:|---:|\n");
        for (const Case& c : memoryOnly ? std::span<const Case>() : std::span<const Case>(cases)) {
            const bool typedMatch = c.criterion != Criterion::Year && c.criterion != Criterion::InventoryNumber
                && c.criterion != Criterion::Barcode && c.criterion != Criterion::AudiobookList;
            for (const auto& m : matches) {
                if (!typedMatch && m.match != MatchType::Substring)
                    continue;
                for (const QString& location : { kEverywhere, QStringLiteral("Gyerek") }) {
                    const SearchRequest request { c.criterion, QString::fromUtf8(c.text), QString::fromUtf8(c.second),
                        location, m.match };
                    QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(c.caption), request.text);
                    if (!request.second.isEmpty())
                        name += QStringLiteral(" / \"%1\"").arg(request.second);
                    if (typedMatch)
                        name += QLatin1Char(' ') + QString::fromUtf8(m.caption);
                    if (location != kEverywhere)
                        name += QStringLiteral(" at ") + location;
                    if (name.contains(only))
                        time(name, [&] { return search(db, request); });
                }
            }
        }
        if (!memoryOnly && only.isEmpty()) {
            time(QStringLiteral("newest acquisitions, all types"), [&] { return newest(db, kAllTypes, kEverywhere); });
            time(QStringLiteral("newest acquisitions, \"Könyv\" at \"Gyerek\""),
                [&] { return newest(db, QStringLiteral("Könyv"), QStringLiteral("Gyerek")); });
        }
        if (!memoryOnly && (only.isEmpty() || QStringLiteral("saved list").contains(only))) {
            // "Lista mentése": every hit with every column, as konyv.txt is written (one run each).
            for (const SearchRequest& request :
                { SearchRequest { Criterion::Title, QStringLiteral("torony"), {}, kEverywhere, MatchType::Substring },
                    SearchRequest { Criterion::Language, QStringLiteral("magyar"), {}, kEverywhere,
                        MatchType::Substring } }) {
                QElapsedTimer timer;
                timer.start();
                const HitList hits = search(db, request);
                const qsizetype lines = savedListLines(hits).size();
                std::printf("saved list of %s \"%s\": %d hits, %lld lines, %.1f s\n",
                    request.criterion == Criterion::Title ? "title" : "language", qPrintable(request.text),
                    hits.count(), static_cast<long long>(lines), timer.elapsed() / 1000.0);
                std::fflush(stdout);
            }
        }
        if (!memoryOnly)
            return 0;

        // Memory: a title search of about 10,000 hits held as the window holds it, its first
        // screen read.
        {
            // Resets the peak to the present size (Linux: "5" into clear_refs).
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (clear.open(QIODevice::WriteOnly))
                clear.write("5");
        }
        const long before = statusKb("VmRSS:");
        const long peakBefore = statusKb("VmHWM:");
        const HitList held
            = search(db, { Criterion::Title, QStringLiteral("torony"), {}, kEverywhere, MatchType::Substring });
        firstScreen(held);
        const long peak = statusKb("VmHWM:");
        std::printf("\nmemory: %d hits; VmRSS before %ld kB, VmHWM before %ld kB, VmHWM after %ld kB: +%ld kB\n",
            held.count(), before, peakBefore, peak, peak - std::max(before, 0L));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
