#include "circulation/Reminders.h"
#include "db/Prepared.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

// "Lista" over 20,000 readers with 20,000 loans, 5,000 of them overdue (held by 3,000 readers:
// 1,000 with three late documents, 2,000 with one); readers whose number ends in 0 receive no
// reminders (1,100 of the overdue ones), so 1,900 readers and 3,700 documents are collected. The figure is the median
// of five collections (each replaces the previous one).
class RemindersBenchmark : public test::DbTest {
protected:
    void fill()
    {
        db::Transaction transaction(db);
        db::Prepared reader(db,
            "insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod, fkap, email, "
            "allirsz, allvaros, allcim) values (?, ?, ?, ?, 'Felnőtt', ?, ?, ?, '1111', "
            "'Budapest', ?)");
        for (int i = 1; i <= 20000; ++i)
            reader.run({ i, i, QString("Olvasó %1").arg(i), QString("O%1").arg(i, 6, 10, QChar('0')), i % 4,
                i % 10 == 0 ? "n" : "i", QString("olvaso%1@pelda.hu").arg(i), QString("Fő utca %1.").arg(i) });
        db::Prepared loan(db,
            "insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, "
            "szerzo, cim) values (?, ?, 'Könyv', 0, ?, ?, ?, ?)");
        int copy = 0;
        const auto lend = [&](int holder, bool late) {
            ++copy;
            const QDate due = late ? QDate(2024, 3, 14).addDays(-(copy % 90)) : QDate(2024, 4, 5);
            loan.run({ QString("O%1").arg(holder, 6, 10, QChar('0')), QString("K%1").arg(copy), due.addDays(-21), due,
                QString("Szerző %1").arg(copy % 700), QString("Cím %1").arg(copy) });
        };
        for (int r = 1; r <= 1000; ++r) // three late documents each
            for (int k = 0; k < 3; ++k)
                lend(r * 7, true);
        for (int r = 1; r <= 2000; ++r) // one late document each
            lend(7000 + r * 5, true);
        for (int i = 0; i < 15000; ++i) // on time
            lend(1 + (i * 13) % 20000, false);
        transaction.commit();
    }
};

TEST_F(RemindersBenchmark, CollectOverdueReaders)
{
    fill();
    ASSERT_EQ(db.scalar("select count(*) from kolcson where lejardatum < ?", { clock.today() }).toInt(), 5000);
    QList<qint64> times;
    circulation::reminders::Collection collection;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        collection = circulation::reminders::collect(db, clock.today());
        times << timer.elapsed();
    }
    std::sort(times.begin(), times.end());
    std::printf("collect: %d reader codes, %d readers, %d documents; median %lld ms (min %lld, max %lld)\n",
        collection.readerCodes, collection.readers, collection.documents, times[2], times.first(), times.last());
    EXPECT_EQ(collection.readerCodes, 3000);
    EXPECT_LT(times[2], 5000);
}

} // namespace
