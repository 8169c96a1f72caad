// Several workstations on one database: transaction parameters, keys allocated at the same moment,
// key constraints of older databases, and two saves of the same row.
#include "catalogue/BookRecords.h"
#include "catalogue/BookSession.h"
#include "catalogue/CopyRules.h"
#include "circulation/Lending.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/TransactionParameters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QMutex>

#include <thread>

using namespace zentar;
using namespace zentar::db;
using zentar::test::DbTest;

namespace {

class WorkstationTest : public DbTest {
protected:
    // A second workstation on the same database.
    void openOther() { other.open(db.settings()); }

    Connection other;
};

TEST_F(WorkstationTest, TransactionsAreReadCommittedAndWaitOnlyAShortTime)
{
    const QString sql = QStringLiteral("select mon$isolation_mode, mon$lock_timeout from mon$transactions "
                                       "where mon$transaction_id = current_transaction");
    // The statement's own transaction, then one of db::Transaction: 2 is read committed with record
    // versions.
    auto row = db.rows(sql).value(0);
    EXPECT_EQ(row.value("mon$isolation_mode").toInt(), 2);
    EXPECT_EQ(row.value("mon$lock_timeout").toInt(), kLockTimeoutSeconds);
    Transaction transaction(db);
    row = db.rows(sql).value(0);
    EXPECT_EQ(row.value("mon$isolation_mode").toInt(), 2);
    EXPECT_EQ(row.value("mon$lock_timeout").toInt(), kLockTimeoutSeconds);
}

TEST_F(WorkstationTest, ReadingRowsNeverBlocksTheOtherWorkstationsWrite)
{
    openOther();
    // This workstation is in the middle of a transaction that has read the table.
    Transaction transaction(db);
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 0);
    // The other one writes and commits at once; the open transaction sees the committed row.
    other.exec("insert into ceg (id, cegnev) values (1, 'Kiadó')");
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 1);
}

TEST_F(WorkstationTest, KeyTakenByAnotherWorkstationBeforeTheSaveIsAllocatedAgain)
{
    openOther();
    RowSet companies(db);
    companies.setSelect("select id, cegnev from ceg order by id");
    companies.setInsertSql("insert into ceg (id, cegnev) values (:id, :cegnev)");
    companies.open();
    companies.append();
    companies.setValue("id", nextKey(db, "ceg", "id"));
    companies.setValue("cegnev", "Első");
    // Meanwhile the other workstation saves a row under the same key.
    const int theirs = nextKey(other, "ceg", "id");
    ASSERT_EQ(theirs, 1);
    other.exec("insert into ceg (id, cegnev) values (?, 'Másik')", { theirs });

    companies.apply();
    EXPECT_EQ(companies.value("id").toInt(), 2);
    EXPECT_EQ(db.scalar("select cegnev from ceg where id = 1").toString(), "Másik");
    EXPECT_EQ(db.scalar("select cegnev from ceg where id = 2").toString(), "Első");

    // A key the librarian typed is never changed: its clash is the engine's error.
    companies.append();
    companies.setValue("id", 1);
    companies.setValue("cegnev", "Kézzel");
    EXPECT_THROW(companies.apply(), DbError);
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 2);
}

// The group register of accessions has no key constraint (an undated entry starts its numbers
// again): the key lock alone keeps two workstations from one number.
TEST_F(WorkstationTest, RegisterNumberedPerYearIsAllocatedAgainWithinItsYear)
{
    openOther();
    RowSet lots(db);
    lots.setSelect("select ev, sorszam, szallito from csoplkvgy");
    lots.setInsertSql("insert into csoplkvgy (ev, sorszam, szallito) values (:ev, :sorszam, :szallito)");
    lots.open();
    db.exec("insert into csoplkvgy (ev, sorszam) values (2023, 9)");
    lots.append();
    lots.setValue("ev", 2024);
    lots.setValue("sorszam", nextKey(db, "csoplkvgy", "sorszam", "ev = ?", { 2024 }));
    ASSERT_EQ(lots.value("sorszam").toInt(), 1);
    other.exec("insert into csoplkvgy (ev, sorszam, szallito) values (2024, 1, 'Másik')");

    lots.apply();
    EXPECT_EQ(lots.value("sorszam").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from csoplkvgy where ev = 2024").toInt(), 2);
}

TEST_F(WorkstationTest, WriteThatClashesOnAKeyRunsAgainWithNewKeys)
{
    openOther();
    int rounds = 0;
    writeWithNewKeys(db, [&] {
        ++rounds;
        const int id = nextKey(db, "ceg", "id");
        // The first round: another workstation (not allocating) writes that key first.
        if (rounds == 1)
            other.exec("insert into ceg (id, cegnev) values (?, 'Másik')", { id });
        db.exec("insert into ceg (id, cegnev) values (?, 'Enyém')", { id });
    });
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 2);

    // A clash that never goes away ends after the bounded number of rounds with the engine's error.
    rounds = 0;
    EXPECT_THROW(writeWithNewKeys(db,
                     [&] {
                         ++rounds;
                         db.exec("insert into ceg (id, cegnev) values (1, 'Mindig')");
                     }),
        DbError);
    EXPECT_EQ(rounds, kKeyAttempts);
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 2);
}

TEST_F(WorkstationTest, KeyLockMakesTheOtherWorkstationWaitForTheCommit)
{
    openOther();
    std::atomic<bool> committed = false;
    bool waitedForTheCommit = false;
    int theirs = 0;
    std::thread thread;
    {
        Transaction transaction(db);
        EXPECT_EQ(nextKey(db, "ceg", "id"), 1);
        db.exec("insert into ceg (id, cegnev) values (1, 'Enyém')");
        // The other workstation allocates meanwhile (on its own thread: it waits for the lock).
        thread = std::thread([&] {
            Connection connection;
            connection.open(db.settings());
            Transaction theirTransaction(connection);
            theirs = nextKey(connection, "ceg", "id");
            waitedForTheCommit = committed;
            theirTransaction.commit();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = true;
        transaction.commit();
    }
    thread.join();
    EXPECT_TRUE(waitedForTheCommit);
    EXPECT_EQ(theirs, 2);
}

TEST_F(WorkstationTest, OlderDatabaseGainsItsMissingKeyConstraintUnlessKeysRepeat)
{
    // An older database whose inter-library register lost its key.
    const auto constraintOf = [&](const char* type) {
        return db
            .scalar("select rdb$constraint_name from rdb$relation_constraints "
                    "where rdb$relation_name = 'KVKOZI1' and rdb$constraint_type = ?",
                { type })
            .toString()
            .trimmed();
    };
    const QString key = constraintOf("PRIMARY KEY");
    ASSERT_FALSE(key.isEmpty());
    db.exec(QStringLiteral("alter table kvkozi1 drop constraint %1").arg(key));
    db.exec("insert into kvkozi1 (ev, sorszam) values ('2024', 1)");
    db.exec("insert into kvkozi1 (ev, sorszam) values ('2024', 1)");
    db.exec("insert into kvkozi1 (ev, sorszam) values ('2023', 1)");

    // Two entries under one number: nothing is added, and the message names them.
    try {
        test::modules().schema.apply(db);
        ADD_FAILURE() << "repeated keys were not reported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("kvkozi1 (ev, sorszam): 2024, 1 — 2 sor")) << e.message().toStdString();
    }
    EXPECT_TRUE(constraintOf("UNIQUE").isEmpty());

    db.exec("update kvkozi1 set sorszam = 2 where ev = '2024' and sorszam = 1 rows 1");
    test::modules().schema.apply(db);
    EXPECT_EQ(constraintOf("UNIQUE"), "KVKOZI1_KULCS");
    EXPECT_THROW(db.exec("insert into kvkozi1 (ev, sorszam) values ('2023', 1)"), DbError);
}

// The reader as one workstation's form holds it.
void openReader(RowSet& rows)
{
    rows.setSelect("select * from olvaso where vonalkod = 'O1'");
    rows.setUpdateSql("update olvaso set nev=:nev, tel=:tel, megj=:megj where id=:old_id");
    rows.open();
}

TEST_F(WorkstationTest, SecondSaveOfTheSameRowIsRefusedAndOffersTheStoredRow)
{
    openOther();
    db.exec("insert into olvaso (id, vonalkod, nev, tel) values (1, 'O1', 'Kovács Anna', '111')");
    RowSet mine(db);
    RowSet theirs(other);
    openReader(mine);
    openReader(theirs);

    theirs.setValue("tel", "222");
    theirs.apply();
    // The row as loaded here differs from the stored one in a column this save writes.
    mine.setValue("nev", "Kovács Anna Mária");
    try {
        mine.apply();
        FAIL() << "the second save went through";
    } catch (const RowChanged& e) {
        EXPECT_EQ(e.message(), RowSet::changedElsewhereMessage());
        // Nothing of the first save is lost, nothing of the second written; the typed name stays.
        EXPECT_EQ(db.scalar("select tel from olvaso where id = 1").toString(), "222");
        EXPECT_EQ(db.scalar("select nev from olvaso where id = 1").toString(), "Kovács Anna");
        EXPECT_TRUE(mine.isEditing());
        EXPECT_EQ(mine.value("nev").toString(), "Kovács Anna Mária");
        // The shared error path asks whether to load the stored row, and loads it on "Igen".
        dialogs.answer(QMessageBox::Yes);
        dialogs.showDbError(e);
        EXPECT_TRUE(dialogs.texts("question").value(0).contains(platform::Dialogs::reloadQuestion()));
    }
    EXPECT_FALSE(mine.isEditing());
    EXPECT_EQ(mine.value("tel").toString(), "222");
    EXPECT_EQ(mine.value("nev").toString(), "Kovács Anna");
    // After the reload the save goes through, and a save after one's own save too.
    mine.setValue("nev", "Kovács Anna Mária");
    mine.apply();
    mine.setValue("megj", "Új cím");
    mine.apply();
    EXPECT_EQ(db.scalar("select nev || '/' || tel || '/' || megj from olvaso where id = 1").toString(),
        "Kovács Anna Mária/222/Új cím");

    // Deleted meanwhile: refused with its own message.
    other.exec("delete from olvaso where id = 1");
    mine.setValue("tel", "333");
    try {
        mine.apply();
        FAIL() << "the save of a deleted row went through";
    } catch (const RowChanged& e) {
        EXPECT_EQ(e.message(), RowSet::deletedElsewhereMessage());
    }
    EXPECT_EQ(db.scalar("select count(*) from olvaso").toInt(), 0);
}

TEST_F(WorkstationTest, ChangeOfAColumnTheSaveDoesNotWriteIsKept)
{
    openOther();
    db.exec("insert into olvaso (id, vonalkod, nev, tel, keskod) values (1, 'O1', 'Kovács Anna', '111', 0)");
    RowSet mine(db);
    openReader(mine);
    // The circulation desk of the other workstation raises the reminder level meanwhile.
    other.exec("update olvaso set keskod = 2 where id = 1");
    mine.setValue("tel", "222");
    mine.apply();
    EXPECT_EQ(db.scalar("select tel || '/' || keskod from olvaso where id = 1").toString(), "222/2");
}

// One workstation's day: records with their index rows, a copy of each with the next inventory
// number, and a loan of each copy, every one saved through the classes the windows use.
struct Workstation {
    QString tag;
    ConnectionSettings settings;
    int count = 0;
    QVariantMap reader;
    QStringList errors;

    void run()
    {
        try {
            Connection connection;
            connection.open(settings);
            test::ScriptedDialogs dialogs;
            catalogue::book::Session session { connection, QStringLiteral("Könyv"), tag, QDate(2024, 3, 15),
                catalogue::book::readOwnLibraryCode(connection) };
            catalogue::book::BookRecords records(session);
            const catalogue::book::CopyRules rules(session);
            RowSet books(connection);
            catalogue::book::setRecordStatements(books);
            books.setSelect("select * from konyv where 1 = 0");
            books.open();
            RowSet copies(connection);
            catalogue::book::setCopyStatements(copies);
            copies.setSelect("select * from kpld where 1 = 0");
            copies.open();
            const circulation::CirculationSession deskSession { QStringLiteral("Felnőtt"), tag, QDate(2024, 3, 15), {},
                {} };
            circulation::lending::Desk desk(connection, dialogs, deskSession);
            for (int i = 1; i <= count; ++i) {
                const QString n = QString::number(i);
                books.append();
                books.setValue("szerzo", tag + " Szerző " + n);
                books.setValue("fc", tag + " cím " + n);
                const QString refusal = records.save(books);
                if (!refusal.isEmpty())
                    throw DbError(refusal);
                const QVariantMap record = books.rowAt(books.currentIndex());

                copies.append();
                rules.fillNewCopy(copies);
                copies.setValue("lszam", rules.nextInventoryNumber());
                copies.setValue("vonalkod", tag + n);
                copies.setValue("statusz", QStringLiteral("Kölcsönözhető"));
                rules.stamp(copies, record.value("id").toInt());
                copies.apply([&](const QVariantMap& copy) { rules.updateInventoryLine(copy, record, false); });

                circulation::lending::Copy copy;
                copy.docType = QStringLiteral("Könyv");
                copy.barcode = tag + n;
                copy.title = tag + " cím " + n;
                copy.inventoryNumber = copies.value("lszam").toString();
                const QString lent = desk.lend(reader, copy, QDate(2024, 4, 15));
                if (!lent.isEmpty())
                    throw DbError(lent);
            }
        } catch (const std::exception& e) {
            errors << tag + ": " + QString::fromStdString(e.what());
        }
    }
};

TEST_F(WorkstationTest, TwoWorkstationsSavingAtTheSameTimeNeverClash)
{
    constexpr int kEach = 500;
    Workstation a { "A", db.settings(), kEach, {}, {} };
    Workstation b { "B", db.settings(), kEach, {}, {} };
    int id = 1;
    for (Workstation* w : { &a, &b }) {
        db.exec("insert into olvaso (id, vonalkod, nev, reszleg) values (?, ?, ?, 'Felnőtt')",
            { id, "OLV" + w->tag, "Olvasó " + w->tag });
        w->reader = db.rows("select * from olvaso where id = ?", { id++ }).value(0);
    }
    std::thread first([&] { a.run(); });
    std::thread second([&] { b.run(); });
    first.join();
    second.join();

    // No error reached either librarian.
    EXPECT_EQ(a.errors + b.errors, QStringList());
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 2 * kEach);
    EXPECT_EQ(db.scalar("select count(distinct id) from konyv").toInt(), 2 * kEach);
    // Every record has its own author and title rows, and only its own.
    EXPECT_EQ(db.scalar("select count(*) from konyv k where not exists (select 1 from kszerzo s where s.id = k.id "
                        "and s.szerzo starting with k.szerzo)")
                  .toInt(),
        0);
    EXPECT_EQ(db.scalar("select count(*) from konyv k where not exists (select 1 from kcim c where c.id = k.id "
                        "and c.cim = k.fc)")
                  .toInt(),
        0);
    EXPECT_EQ(db.scalar("select count(*) from kszerzo s join konyv k on k.id = s.id "
                        "where s.szerzo not starting with k.szerzo")
                  .toInt(),
        0);
    // Copies: one per record, inventory numbers of one type and owner never twice, one
    // inventory-book line each.
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 2 * kEach);
    EXPECT_EQ(db.scalar("select count(*) from (select doktipus, tulaj, lszam from kpld "
                        "group by doktipus, tulaj, lszam having count(*) > 1)")
                  .toInt(),
        0);
    EXPECT_EQ(db.scalar("select count(distinct lszam) from kpld").toInt(), 2 * kEach);
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 2 * kEach);
    EXPECT_EQ(db.scalar("select count(distinct lszam) from lkonyv").toInt(), 2 * kEach);
    // Loans: every copy once, with its lending event.
    EXPECT_EQ(db.scalar("select count(distinct vonalkod) from kolcson").toInt(), 2 * kEach);
    EXPECT_EQ(db.scalar("select count(distinct id) from kolcsdok").toInt(), 2 * kEach);
}

} // namespace
