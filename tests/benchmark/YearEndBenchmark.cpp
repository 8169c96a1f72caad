#include "db/Prepared.h"
#include "shell/YearEnd.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

// The six year-end steps on 20,000 readers: 4,000 registered this year and 3,200 in each of the
// five earlier generations, 1,000 loans (half of them to readers of the oldest generation), 40
// pairs of readers sharing a card. Each step runs on a fresh copy of the same readers; the
// figure is the median of three runs.
class YearEndBenchmark : public test::DbTest {
protected:
    void fill()
    {
        db::Transaction transaction(db);
        db::Prepared reader(db, "insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod, beirdatum) "
                                "values (?, ?, ?, ?, 'Felnőtt', 0, ?)");
        const int generations[] = {-4, -3, -2, -1, 0};
        for (int i = 1; i <= 20000; ++i) {
            const int number = i <= 16000 ? generations[(i - 1) / 3200] : i - 16000;
            // Readers 19,921 .. 20,000 share the cards of 19,841 .. 19,920 (this year's).
            const int card = i > 19920 ? i - 80 : i;
            reader.run({i, number, QString("Olvasó %1").arg(i), QString("O%1").arg(card, 6, 10, QChar('0')),
                        QDate(2024, 1, 1).addDays(i % 60)});
        }
        db::Prepared loan(db, "insert into kolcson (olvkod, vonalkod, doktipus) values (?, ?, 'Könyv')");
        for (int i = 1; i <= 1000; ++i) {
            const int holder = i <= 500 ? i * 6 : 3200 + i * 15;
            loan.run({QString("O%1").arg(holder, 6, 10, QChar('0')), QString("K%1").arg(i)});
        }
        transaction.commit();
    }
};

TEST_F(YearEndBenchmark, EachStepOnTwentyThousandReaders)
{
    fill();
    QList<QList<qint64>> times(6);
    for (int run = 0; run < 3; ++run) {
        // Every run starts from the same readers: the steps undone by restoring the numbers.
        db.exec("update olvaso set nyilvszam = case when id <= 16000 then -4 + (id - 1) / 3200 else id - 16000 end");
        int index = 0;
        for (shell::yearend::Step step : shell::yearend::kSteps) {
            QElapsedTimer timer;
            timer.start();
            const shell::yearend::Result result = shell::yearend::run(db, step);
            times[index++] << timer.elapsed();
            if (run == 0)
                std::printf("%-75s found %5d changed %5d\n", qPrintable(shell::yearend::caption(step)), result.found, result.changed);
        }
        // The deleted readers come back for the next run.
        db::Transaction transaction(db);
        db::Prepared reader(db, "update or insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod) "
                                "values (?, -4, ?, ?, 'Felnőtt', 0) matching (id)");
        for (int i = 1; i <= 3200; ++i)
            reader.run({i, QString("Olvasó %1").arg(i), QString("O%1").arg(i, 6, 10, QChar('0'))});
        transaction.commit();
    }
    int index = 0;
    for (shell::yearend::Step step : shell::yearend::kSteps) {
        QList<qint64> t = times[index++];
        std::sort(t.begin(), t.end());
        std::printf("median %6lld ms  %s\n", static_cast<long long>(t.at(1)), qPrintable(shell::yearend::caption(step)));
    }
}

} // namespace
