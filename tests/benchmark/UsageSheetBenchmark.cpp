#include "db/Prepared.h"
#include "statistics/UsageSheet.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

// The monthly usage sheet over a year of circulation: 20,000 readers registered over the year,
// 100,000 lending events and 30,000 visits spread over its days, half in each department, plus
// internet uses and events. The figure is the median of three monthly lists of a busy month
// (delete and rewrite of the work table included) and of the yearly grid.
class UsageSheetBenchmark : public test::DbTest {
protected:
    void fill()
    {
        const QDate start(2024, 1, 1);
        db::Transaction transaction(db);
        db::Prepared reader(db, "insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod, beirdatum, neme) "
                                "values (?, ?, ?, ?, ?, 0, ?, ?)");
        for (int i = 1; i <= 20000; ++i)
            reader.run({i, i, QString("Olvasó %1").arg(i), QString("O%1").arg(i), i % 2 ? "Felnőtt" : "Gyerek",
                        start.addDays(i % 366), i % 3 ? "n" : "f"});
        db::Prepared loan(db, "insert into kolcsdok (id, olvid, olvkat, dokvkod, cim, doktipus, datum, reszleg) "
                              "values (?, ?, ?, ?, ?, 'Könyv', ?, ?)");
        for (int i = 1; i <= 100000; ++i) {
            const int reader = 1 + (i * 7919) % 20000;
            const bool adult = reader % 2;
            loan.run({i, reader, adult ? "f" : "g", QString("K%1").arg(i % 30000), QString("Cím %1").arg(i % 5000),
                      start.addDays(i % 366), adult ? "Felnőtt" : "Gyerek"});
        }
        db::Prepared visit(db, "insert into latogato (id, datum, reszleg, gyerek, felnott) values (?, ?, ?, ?, ?)");
        for (int i = 1; i <= 30000; ++i)
            visit.run({i, start.addDays(i % 366), i % 2 ? "Felnőtt" : "Gyerek", i % 2 ? 0 : 1, i % 2 ? 1 : 0});
        db::Prepared internet(db, "insert into internet (id, datum, reszleg, olvkod, olvkat) values (?, ?, ?, 'O1', ?)");
        for (int i = 1; i <= 5000; ++i)
            internet.run({i, start.addDays(i % 366), i % 2 ? "Felnőtt" : "Gyerek", i % 2 ? "f" : "gy"});
        transaction.commit();
    }
};

TEST_F(UsageSheetBenchmark, MonthlySheetOfABusyYear)
{
    fill();
    QList<qint64> month;
    QList<qint64> year;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto days = statistics::usage::listMonth(db, 2024, 3, QStringLiteral("Felnőtt"));
        month << timer.elapsed();
        ASSERT_EQ(days.size(), 31);
        timer.restart();
        statistics::usage::yearCells(db, 2024, std::nullopt);
        year << timer.elapsed();
    }
    std::sort(month.begin(), month.end());
    std::sort(year.begin(), year.end());
    std::printf("usage sheet of a month: median %lld ms (runs %lld, %lld, %lld); yearly grid: median %lld ms\n",
                month.at(1), month.at(0), month.at(1), month.at(2), year.at(1));
    EXPECT_LT(month.at(1), 1000);
}

} // namespace
