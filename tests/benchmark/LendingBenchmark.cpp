/*
 * Times how the lending desk handles one scanned copy barcode on a bulk-filled database. The
 * tables are filled inside one committed transaction. A CirculationSession and a lending Desk are
 * then built. Each of 200 iterations times the chain findCopies, loanOf, offeredDue, Desk::lend
 * and loansOf, in that order. The sorted per-iteration figures give a printed median and 95th
 * percentile, and the median is bounded.
 */
#include "catalogue/BulkInsert.h"
#include "circulation/Lending.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace zentar;

namespace {

// The path of a scanned copy barcode at the lending desk: the copy found, its current loan looked
// up, the due date offered, the loan written with its bookkeeping, the reader's loan list read
// again. 100,000 records with a copy each, 20,000 readers, 20,000 loans and 100,000 lending events.
class LendingBenchmark : public test::DbTest { };

TEST_F(LendingBenchmark, ScannedBarcodeToWrittenLoan)
{
    {
        // The block scope closes the transaction after commit, so every row is written before any
        // timing starts.
        db::Transaction transaction(db);
        catalogue::BulkInsert record(db, "insert into konyv (id, doktipus, szerzo, fc) values (?, 'Könyv', ?, ?)");
        catalogue::BulkInsert copy(
            db, "insert into kpld (sorszam, id, vonalkod, lszam, statusz) values (?, ?, ?, ?, '3 hét')");
        for (int i = 1; i <= 100000; ++i) {
            record.run({ i, QString("Szerző %1").arg(i % 5000), QString("Cím %1").arg(i) });
            copy.run({ i, i, QString("K%1").arg(i, 7, 10, QChar('0')), i });
        }
        catalogue::BulkInsert reader(
            db, "insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod) values (?, ?, ?, ?, ?, 0)");
        for (int i = 1; i <= 20000; ++i)
            reader.run({ i, i, QString("Olvasó %1").arg(i), QString("O%1").arg(i, 6, 10, QChar('0')),
                i % 2 ? "Felnőtt" : "Gyerek" });
        catalogue::BulkInsert loan(db,
            "insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, "
            "lejardatum, cim) values (?, ?, 'Könyv', 0, ?, ?, 'x')");
        // Reader i holds copy i, so copies K0000001 to K0020000 are on loan and every higher
        // barcode is free.
        for (int i = 1; i <= 20000; ++i)
            loan.run({ QString("O%1").arg(i, 6, 10, QChar('0')), QString("K%1").arg(i, 7, 10, QChar('0')),
                QDate(2024, 3, 1), QDate(2024, 3, 22) });
        catalogue::BulkInsert event(db,
            "insert into kolcsdok (id, olvid, olvkat, dokvkod, cim, doktipus, datum) values (?, ?, 'f', ?, 'x', "
            "'Könyv', ?)");
        for (int i = 1; i <= 100000; ++i)
            event.run({ i, 1 + i % 20000, QString("K%1").arg(1 + i % 100000, 7, 10, QChar('0')),
                QDate(2023, 1, 1).addDays(i % 440) });
        transaction.commit();
    }

    circulation::CirculationSession session { "Felnőtt", "Kovács Ilona", QDate(2024, 3, 15), {}, {} };
    circulation::lending::Desk desk(db, dialogs, session);
    QList<qint64> times;
    for (int i = 0; i < 200; ++i) {
        // Readers run from O020000 down to O019801, and this lookup sits outside the timed part.
        const QVariantMap reader
            = *circulation::lending::readerByBarcode(db, QString("O%1").arg(20001 - 1 - i, 6, 10, QChar('0')));
        // Barcodes K0050000 to K0050199 lie above the loaned range, so loanOf must find no current
        // loan and lend must succeed.
        const QString barcode = QString("K%1").arg(50000 + i, 7, 10, QChar('0'));
        QElapsedTimer timer;
        timer.start();
        const auto copies = circulation::lending::findCopies(db, circulation::lending::FindBy::Barcode, barcode);
        ASSERT_EQ(copies.size(), 1);
        ASSERT_FALSE(circulation::lending::loanOf(db, barcode, copies.first().docType));
        const QDate due = circulation::lending::offeredDue(copies.first().code, session.today, {});
        ASSERT_EQ(desk.lend(reader, copies.first(), due), "");
        circulation::lending::loansOf(db, reader.value("vonalkod").toString());
        // Stored in microseconds; with 200 samples the median is entry 100 and the 95th percentile
        // entry 190.
        times << timer.nsecsElapsed() / 1000;
    }
    std::sort(times.begin(), times.end());
    std::printf("scan to loan: median %.2f ms, 95th percentile %.2f ms\n", times[times.size() / 2] / 1000.0,
        times[times.size() * 95 / 100] / 1000.0);
    // 50000 microseconds, that is a 50 ms median.
    EXPECT_LT(times[times.size() / 2], 50000);
}

} // namespace
