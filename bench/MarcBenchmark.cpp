// Times the MARC reader: the file is read from disk, split into records, and every field and
// subfield of every record is decoded into Unicode (MARC-8 or UTF-8), as the import does with
// the record it takes. Prints the median of several runs in records per second.
//
//   marc_benchmark <file.mrc> [runs]      (default: 5 runs)

#include "catalogue/MarcReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zentar::catalogue;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: marc_benchmark <file.mrc> [runs]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> seconds;
    long long records = 0;
    long long skipped = 0;
    long long characters = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        const QByteArray data = file.readAll();
        records = skipped = characters = 0;
        marc::forEachRecord(
            data,
            [&](marc::Record&& record) {
                ++records;
                for (const marc::Field& field : record.fields) {
                    characters += field.data.size();
                    for (const marc::Subfield& sub : field.subfields)
                        characters += sub.value.size();
                }
                return true;
            },
            [&](marc::Skipped&&) { ++skipped; });
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("zentar: %lld records (%lld skipped, %lld characters) in %.3f s (median of %d): %.0f records/s\n",
        records, skipped, characters, median, runs, double(records) / median);
    return 0;
}
