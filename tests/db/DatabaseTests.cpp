/*
 * Tests for the database layer, run against the test database that DbTest provides. They cover key
 * allocation with nextKey, the delivered shell rows, parameter binding and Hungarian sorting, the
 * LIKE and date-text helpers, and RowSet editing, including apply with writes alongside. They also
 * cover Transaction nesting and rollback, schema upgrades and script parsing, and connection
 * settings. Most tests use the fixture's db connection; several open a second Connection with
 * db.settings(), so that it sees only committed rows. The KilledStart pair runs this same test
 * program as a child process that raises SIGKILL inside a seeder, then reopens the file and
 * compares row counts with the template database.
 */
#include "db/Database.h"
#include "db/DateText.h"
#include "db/Keys.h"
#include "db/Like.h"
#include "db/RowSet.h"
#include "support/TestDatabase.h"

#include "app/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace zentar;
using namespace zentar::db;
using zentar::test::DbTest;

namespace {

// Adds nothing to DbTest; every TEST_F below works on its db connection and expects the touched
// tables to start empty.
class DatabaseTest : public DbTest {};

TEST_F(DatabaseTest, NextKeyIsOneOnAnEmptyTableThenMaxPlusOne)
{
    // An empty table yields 1; after a row with id 7 the result is the maximum plus one, 8.
    EXPECT_EQ(nextKey(db, "foglalk", "id"), 1);
    db.exec("insert into foglalk (id, reszleg, foglalk) values (?, ?, ?)", {7, "Felnőtt", "tanár"});
    EXPECT_EQ(nextKey(db, "foglalk", "id"), 8);
    // No positive key counts as none.
    db.exec("delete from foglalk");
    // The table now holds only -3, and the expected 1 shows that non-positive keys are ignored
    // rather than giving -3 + 1 = -2.
    db.exec("insert into foglalk (id) values (?)", {-3});
    EXPECT_EQ(nextKey(db, "foglalk", "id"), 1);
    // A condition with its own parameters (registers numbered per year use this).
    db.exec("insert into foglalk (id, reszleg) values (?, ?)", {40, "Gyerek"});
    // The condition limits which rows count. No row has reszleg Felnőtt any more, so the result is
    // 1. The Gyerek row holds 40, so that call gives 41.
    EXPECT_EQ(nextKey(db, "foglalk", "id", "reszleg = ?", {"Felnőtt"}), 1);
    EXPECT_EQ(nextKey(db, "foglalk", "id", "reszleg = ?", {"Gyerek"}), 41);
}

TEST_F(DatabaseTest, EmptyDatabaseHoldsTheDeliveredShellRows)
{
    // A fresh database arrives with one konyvtar row and the two departments checked below.
    EXPECT_EQ(db.scalar("select count(*) from konyvtar").toInt(), 1);
    const auto departments = db.rows("select reszleg from reszleg order by reszleg");
    ASSERT_EQ(departments.size(), 2);
    EXPECT_EQ(departments[0]["reszleg"].toString(), QStringLiteral("Felnőtt"));
    EXPECT_EQ(departments[1]["reszleg"].toString(), QStringLiteral("Gyerek"));
}

TEST_F(DatabaseTest, QuotesAndHungarianLettersAreStoredAndFoundUnharmed)
{
    // The quote would end an inlined SQL string, and Ő and Ű are double-acute letters outside
    // Latin-1, so this name exercises both binding and encoding.
    const QString name = QStringLiteral("O'Brien Őrült Űrhajós");
    db.exec("insert into ceg (id, cegnev) values (?, ?)", {1, name});
    EXPECT_EQ(db.scalar("select cegnev from ceg where cegnev = ?", {name}).toString(), name);
    // likePrefix lowercases "o'bRIEN" to "o'brien%", which matches lower(cegnev); the quote passes
    // through as a bound value.
    EXPECT_EQ(db.scalar("select id from ceg where lower(cegnev) like ?", {likePrefix("o'bRIEN")}).toInt(), 1);
    // "ŐRÜLT" becomes "%őrült%", so accented capitals must lowercase the same way in the helper
    // and in the engine's lower().
    EXPECT_EQ(db.scalar("select id from ceg where lower(cegnev) like ?", {likeSubstring("ŐRÜLT")}).toInt(), 1);
    // The pasted-text attack of old: the quote is data, not SQL.
    EXPECT_FALSE(db.scalar("select id from ceg where cegnev = ?", {"x' or '1'='1"}).isValid());
    // Still one row: the injected text was compared as a value and changed nothing.
    EXPECT_EQ(db.scalar("select count(*) from ceg").toInt(), 1);
}

TEST_F(DatabaseTest, TextColumnsSortInHungarianOrder)
{
    // A plain code-point order would put Csaba before Cukor and Ábel after Zoltán. In Hungarian
    // order cs is its own letter after c, and Ö and Ü follow O and U. A and Á compare equal at
    // first, so Abai precedes Ábel on the third letter.
    const QStringList names = {"Zoltán", "Ödön", "Olga", "Csaba", "Cukor", "Ábel", "Abai", "Üveges", "Uzsoki"};
    for (int i = 0; i < names.size(); ++i)
        db.exec("insert into ceg (id, cegnev) values (?, ?)", {i + 1, names[i]});
    QStringList sorted;
    for (const auto& row : db.rows("select cegnev from ceg order by cegnev"))
        sorted << row["cegnev"].toString();
    EXPECT_EQ(sorted, (QStringList{"Abai", "Ábel", "Cukor", "Csaba", "Olga", "Ödön", "Uzsoki", "Üveges", "Zoltán"}));
}

TEST(LikePattern, LowerCasesCutsAndAddsWildcards)
{
    EXPECT_EQ(likePrefix("Kovács"), QStringLiteral("kovács%"));
    // The second argument cuts the input to its first 6 characters before lowering and adding the
    // wildcard: "KOVÁCS JÁNOS" gives "kovács%".
    EXPECT_EQ(likePrefix("KOVÁCS JÁNOS", 6), QStringLiteral("kovács%"));
    // "Kert" cut to 3 gives "ker", wrapped in % on both sides.
    EXPECT_EQ(likeSubstring("Kert", 3), QStringLiteral("%ker%"));
    // The input's own _ and % pass through unchanged, so they act as LIKE wildcards too.
    EXPECT_EQ(likeSubstring("a_b%"), QStringLiteral("%a_b%%"));
}

TEST(DateTexts, DisplayParseAndMonthRanges)
{
    // display ends with a dot, while compact drops it.
    EXPECT_EQ(datetext::display(QDate(2024, 3, 5)), QStringLiteral("2024.03.05."));
    EXPECT_EQ(datetext::compact(QDate(2024, 3, 5)), QStringLiteral("2024.03.05"));
    EXPECT_EQ(datetext::parse("2024.03.05."), QDate(2024, 3, 5));
    // parse accepts one-digit months and days, and the trailing dot is optional.
    EXPECT_EQ(datetext::parse("2024.3.5"), QDate(2024, 3, 5));
    // An out-of-range month gives an invalid QDate, just as non-date text does.
    EXPECT_FALSE(datetext::parse("2024.13.01.").isValid());
    EXPECT_FALSE(datetext::parse("tegnap").isValid());
    // 1900.01.01. against the birth sentinel shows as empty text, while 2000.01.02. against the
    // due sentinel is displayed.
    EXPECT_EQ(datetext::displayIfAfter(QDate(1900, 1, 1), datetext::birthSentinel()), QString());
    EXPECT_EQ(datetext::displayIfAfter(QDate(2000, 1, 2), datetext::dueSentinel()), QStringLiteral("2000.01.02."));

    // The range is half-open: from the month's first day up to, but not including, the next
    // month's first day.
    const DateRange march = monthRange(2024, 3);
    EXPECT_EQ(march.from, QDate(2024, 3, 1));
    EXPECT_EQ(march.until, QDate(2024, 4, 1));
    // December's end rolls over into January of the following year.
    const DateRange december = monthRange(2024, 12);
    EXPECT_EQ(december.from, QDate(2024, 12, 1));
    EXPECT_EQ(december.until, QDate(2025, 1, 1));
    // contains takes the last day of the month but not until itself.
    EXPECT_TRUE(december.contains(QDate(2024, 12, 31)));
    EXPECT_FALSE(december.contains(QDate(2025, 1, 1)));
}

TEST_F(DatabaseTest, MonthRangeSelectsTheRowsOfDecemberOnly)
{
    // One date on each side of each December boundary.
    const QList<QDate> dates = {QDate(2024, 11, 30), QDate(2024, 12, 1), QDate(2024, 12, 31), QDate(2025, 1, 1)};
    for (const QDate& d : dates)
        db.exec("insert into konyvtar (kvtnev, kolcsdatum) values (?, ?)", {"x", d});
    const DateRange december = monthRange(2024, 12);
    // Comparing ">= from and < until" picks 2024-12-01 and 2024-12-31 only, hence 2.
    EXPECT_EQ(db.scalar("select count(*) from konyvtar where kolcsdatum >= ? and kolcsdatum < ?",
                        {december.from, december.until})
                  .toInt(),
              2);
}

// The statements bind named parameters from the current row. :old_lhely takes the value as loaded,
// which lets an update rewrite the key column itself.
TEST_F(DatabaseTest, RowSetUpdateKeyedOnOldKeyChangesTheKey)
{
    db.exec("insert into lhely (lhely) values (?)", {"Olvasóterem"});
    db.exec("insert into lhely (lhely) values (?)", {"Raktár"});
    RowSet places(db);
    places.setSelect("select lhely from lhely order by lhely");
    places.setInsertSql("insert into lhely (lhely) values (:lhely)");
    places.setUpdateSql("update lhely set lhely = :lhely where lhely = :old_lhely");
    places.setDeleteSql("delete from lhely where lhely = :old_lhely");
    places.open();
    ASSERT_EQ(places.count(), 2);
    // open positions on the first row of the select, which is Olvasóterem in this sort order.
    EXPECT_EQ(places.value("lhely").toString(), QStringLiteral("Olvasóterem"));

    // setValue alone only marks the buffer modified; apply writes it and clears the mark.
    places.setValue("lhely", "Gyermekrészleg");
    EXPECT_TRUE(places.isModified());
    places.apply();
    EXPECT_FALSE(places.isModified());
    EXPECT_EQ(db.scalar("select count(*) from lhely where lhely = ?", {"Olvasóterem"}).toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from lhely where lhely = ?", {"Gyermekrészleg"}).toInt(), 1);

    places.append();
    places.setValue("lhely", "Szertár");
    places.apply();
    EXPECT_EQ(places.count(), 3);
    // The appended row is the current one after apply, at index 2 of the three.
    EXPECT_EQ(places.currentIndex(), 2);

    places.first();
    // remove deletes the current row, Gyermekrészleg, in the database at once. refresh then reruns
    // the select so the cached count matches.
    places.remove();
    EXPECT_EQ(db.scalar("select count(*) from lhely").toInt(), 2);
    places.refresh();
    EXPECT_EQ(places.count(), 2);
}

// A save that writes more than its row: the row and the writes alongside it commit together. When
// the writes alongside fail (an insert or an update), nothing is written and the row set keeps the
// buffer in edit with the rows it held, so saving again once the fault is gone writes one row.
TEST_F(DatabaseTest, RowSetApplyWithWritesAlongsideIsOneTransaction)
{
    db.exec("insert into lhely (lhely) values (?)", { "Raktár" });
    RowSet places(db);
    places.setSelect("select lhely from lhely order by lhely");
    places.setInsertSql("insert into lhely (lhely) values (:lhely)");
    places.setUpdateSql("update lhely set lhely = :lhely where lhely = :old_lhely");
    places.open();
    // Runs as part of apply with the row being saved. Its insert into kvtarkod fails whenever that
    // code already exists.
    const auto alongside = [this](const QVariantMap& row) {
        db.exec("insert into kvtarkod (kvtarkod) values (?)", { row.value("lhely") });
    };
    db.exec("insert into kvtarkod (kvtarkod) values (?)", { "Szertár" }); // makes the write alongside fail

    // The same failure is checked on both paths: a new row through append and an edited one
    // through first.
    for (bool inserting : { true, false }) {
        SCOPED_TRACE(inserting ? "insert" : "update");
        if (inserting)
            places.append();
        else
            places.first();
        places.setValue("lhely", "Szertár");
        // The DbError leaves lhely at its single original row, the buffer still in edit with the
        // typed value, and the cached rows unchanged.
        EXPECT_THROW(places.apply(alongside), DbError);
        EXPECT_EQ(db.scalar("select count(*) from lhely where lhely = ?", { "Szertár" }).toInt(), 0);
        EXPECT_EQ(db.scalar("select count(*) from lhely").toInt(), 1);
        EXPECT_TRUE(places.isEditing());
        EXPECT_EQ(places.value("lhely").toString(), QStringLiteral("Szertár"));
        EXPECT_EQ(places.count(), 1);
        EXPECT_EQ(places.valueAt(0, "lhely").toString(), QStringLiteral("Raktár"));
        // cancel drops the failed edit so the next pass starts from a clean buffer.
        places.cancel();
    }
    // With the clash gone, the very same save writes the row and the alongside code in one go, and
    // the row set grows to 2.
    db.exec("delete from kvtarkod where kvtarkod = ?", { "Szertár" });
    places.append();
    places.setValue("lhely", "Szertár");
    places.apply(alongside);
    EXPECT_FALSE(places.isEditing());
    EXPECT_EQ(places.count(), 2);
    EXPECT_EQ(db.scalar("select count(*) from lhely where lhely = ?", { "Szertár" }).toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from kvtarkod where kvtarkod = ?", { "Szertár" }).toInt(), 1);
}

TEST_F(DatabaseTest, FailingStatementThrowsTheEnginesMessage)
{
    try {
        // The table does not exist, so exec must throw rather than return.
        db.exec("insert into nincs_ilyen_tabla (x) values (?)", {1});
        FAIL() << "no error";
    } catch (const DbError& error) {
        // The check ignores case because the engine may report the table name in upper case.
        EXPECT_TRUE(error.message().contains("NINCS_ILYEN_TABLA", Qt::CaseInsensitive)) << error.what();
    }
}

TEST_F(DatabaseTest, TransactionRollsBackWhenLeftWithoutCommit)
{
    try {
        // The duplicate throws before commit. Leaving the block destroys the Transaction, which
        // must roll back the first "A" as well, leaving 0 rows.
        Transaction transaction(db);
        db.exec("insert into lhely (lhely) values (?)", {"A"});
        db.exec("insert into lhely (lhely) values (?)", {"A"}); // duplicate key
        transaction.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db.scalar("select count(*) from lhely").toInt(), 0);
}

// A Transaction inside another: its rollback undoes only its own rows, rows written after it
// belong to the outer transaction, and nothing is permanent before the outermost commit.
struct NestedCase {
    const char* name;
    bool innerFails;
    bool outerCatches; // the outer block goes on after the inner failure
    bool outerCommits;
    const char* expected; // the rows left, in order
};

// Runs the same body once for each NestedCase below.
class NestedTransactionTest : public DbTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedTransactionTest, InnerOutcomeNeverCommitsOrUndoesTheOuterRows)
{
    const NestedCase& c = GetParam();
    auto insert = [this](const char* place) { db.exec("insert into lhely (lhely) values (?)", {place}); };
    try {
        // Rows A and C are written in the outer transaction, and B, plus a duplicate B when
        // innerFails, in the inner one.
        Transaction outer(db);
        insert("A");
        try {
            Transaction inner(db);
            insert("B");
            if (c.innerFails)
                insert("B"); // duplicate key
            inner.commit();
        } catch (const DbError&) {
            if (!c.outerCatches)
                throw;
        }
        insert("C");
        if (c.outerCommits)
            outer.commit();
    } catch (const DbError&) {
    }
    // Whatever the outcome, the connection must have left every transaction.
    EXPECT_FALSE(db.inTransaction());
    QStringList places;
    for (const auto& row : db.rows("select lhely from lhely order by lhely"))
        places << row["lhely"].toString();
    EXPECT_EQ(places.join(","), QString::fromLatin1(c.expected));
    // Whatever happened, the next statement commits on its own again.
    insert("D");
    // A separate connection sees only committed rows, so finding D there proves it committed on
    // its own.
    Connection other;
    other.open(db.settings());
    EXPECT_EQ(other.scalar("select count(*) from lhely where lhely = ?", {"D"}).toInt(), 1);
}

// Traced examples: when the inner fails and the outer catches, B is undone while A and C commit,
// giving "A,C". When the outer rethrows or never commits, the inner commit was not final, so
// nothing remains.
INSTANTIATE_TEST_SUITE_P(Cases, NestedTransactionTest,
                         ::testing::Values(NestedCase{"InnerCommitted", false, false, true, "A,B,C"},
                                           NestedCase{"InnerFailedOuterGoesOn", true, true, true, "A,C"},
                                           NestedCase{"InnerFailedOuterFails", true, false, true, ""},
                                           NestedCase{"InnerCommittedOuterLeftOpen", false, false, false, ""},
                                           NestedCase{"InnerFailedOuterLeftOpen", true, true, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, CommitRefusedByTheEngineRollsEverythingBack)
{
    // A commit trigger refuses the commit of a transaction that wrote "Tilos".
    db.exec("create exception zentar_test_refused 'refused'");
    // On every commit, this trigger raises the exception if the transaction's context variable
    // refuse is '1'.
    db.exec("create trigger zentar_test_commit on transaction commit as begin "
            "if (rdb$get_context('USER_TRANSACTION', 'refuse') = '1') then exception zentar_test_refused; end");
    // Inserting "Tilos" sets that variable, so only a transaction that wrote it is refused at
    // commit.
    db.exec("create trigger zentar_test_mark for lhely after insert as begin "
            "if (new.lhely = 'Tilos') then rdb$set_context('USER_TRANSACTION', 'refuse', '1'); end");
    bool refused = false;
    try {
        Transaction transaction(db);
        db.exec("insert into lhely (lhely) values (?)", {"Első"});
        db.exec("insert into lhely (lhely) values (?)", {"Tilos"});
        transaction.commit();
    } catch (const DbError&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
    // The refused commit must end the transaction: Első is undone, and the later insert of Később
    // commits by itself, as the second connection confirms.
    EXPECT_FALSE(db.inTransaction());
    db.exec("insert into lhely (lhely) values (?)", {"Később"});
    Connection other;
    other.open(db.settings());
    QStringList places;
    for (const auto& row : other.rows("select lhely from lhely order by lhely"))
        places << row["lhely"].toString();
    EXPECT_EQ(places, QStringList{"Később"});
}

TEST_F(DatabaseTest, OlderDatabaseGainsMissingTablesAndColumnsWithoutLosingRows)
{
    // The row is written while megj exists. The column and the kvtarkod table are then dropped to
    // imitate an older database.
    db.exec("insert into ceg (id, cegnev, megj) values (?, ?, ?)", {1, "Líra", "régi"});
    db.exec("alter table ceg drop megj");
    db.exec("drop table kvtarkod");
    db.exec("insert into lhely (lhely) values (?)", {"Raktár"});
    const QString path = db.settings().databasePath;
    // The file is closed so that openLibraryDatabase can open it afresh on a new Connection.
    db.close();

    Connection reopened;
    ConnectionSettings settings;
    settings.databasePath = path;
    // The call returns false for this already existing file. The restored megj column reads as
    // null for the old row, and kvtarkod accepts inserts again.
    EXPECT_FALSE(openLibraryDatabase(reopened, settings, test::modules().schema));
    EXPECT_EQ(reopened.scalar("select cegnev from ceg where id = ?", {1}).toString(), QStringLiteral("Líra"));
    EXPECT_TRUE(reopened.scalar("select megj from ceg where id = ?", {1}).isNull());
    reopened.exec("insert into kvtarkod (kvtarkod) values (?)", {"HU1234"});
    EXPECT_EQ(reopened.scalar("select count(*) from lhely").toInt(), 1);
    // Delivered rows come only with a new table: the library row is not doubled.
    EXPECT_EQ(reopened.scalar("select count(*) from konyvtar").toInt(), 1);
}

// A trigger's body holds statements of its own: the script keeps it whole, the statements after
// it stay separate, and a second start leaves the existing trigger alone.
TEST_F(DatabaseTest, SchemaTriggerWithStatementsInItsBodyIsCreatedOnce)
{
    // The trigger body holds inner semicolons, a comment line contains a semicolon, and a string
    // literal is ';' itself. A splitter that cut at every semicolon would break this trigger
    // apart.
    const QString script
        = QStringLiteral("create table proba (id integer not null primary key, nev varchar(40));\n"
                         "create table proba_naplo (id integer, mit varchar(20));\n"
                         "-- keeps a line per change; a comment with ; inside\n"
                         "create trigger proba_naplozo for proba active after insert or delete position 0 as\n"
                         "begin\n"
                         "  if (inserting) then\n"
                         "  begin\n"
                         "    insert into proba_naplo (id, mit) values (new.id, case when new.nev = ';' then "
                         "'pontosvesszo' else 'uj' end);\n"
                         "  end\n"
                         "  else\n"
                         "    insert into proba_naplo (id, mit) values (old.id, 'torolt');\n"
                         "end;\n"
                         "create index proba_nev on proba (nev);\n");
    // The file name passed with the script is used only by the parser and registry; the counts
    // show that the trigger was kept whole and the index parsed separately.
    const SchemaScript parsed = SchemaScript::parse(script, "proba.sql");
    ASSERT_EQ(parsed.tables.size(), 2u);
    ASSERT_EQ(parsed.triggers.size(), 1u);
    EXPECT_EQ(parsed.triggers[0].name, QStringLiteral("proba_naplozo"));
    EXPECT_EQ(parsed.triggers[0].table, QStringLiteral("proba"));
    // The create statement ends at the body's "end", so the script's terminating semicolon is not
    // part of it.
    EXPECT_TRUE(parsed.triggers[0].createStatement.endsWith(QStringLiteral("end")))
        << qPrintable(parsed.triggers[0].createStatement);
    ASSERT_EQ(parsed.indexes.size(), 1u);

    SchemaRegistry registry;
    registry.addScript(script, "proba.sql");
    registry.apply(db);
    // A second apply must see the existing trigger and not try to create it again.
    registry.apply(db); // the trigger exists already: not created again
    // A name of ';' takes the pontosvesszo branch, so the string literal survived parsing intact.
    db.exec("insert into proba (id, nev) values (?, ?)", { 1, ";" });
    db.exec("insert into proba (id, nev) values (?, ?)", { 2, "Anna" });
    db.exec("delete from proba where id = ?", { 1 });
    QStringList lines;
    for (const auto& row : db.rows("select id, mit from proba_naplo order by id, mit"))
        lines << row["id"].toString() + QLatin1Char(' ') + row["mit"].toString().trimmed();
    // Sorted by id then mit: id 1 was inserted and then deleted, and id 2 was inserted.
    EXPECT_EQ(lines, (QStringList { "1 pontosvesszo", "1 torolt", "2 uj" }));
}

TEST(DatabaseOpen, UnopenablePathThrowsTheEnginesMessage)
{
    Connection connection;
    ConnectionSettings settings;
    // A folder that does not exist, so the open has to fail.
    settings.databasePath = "/nincs/ilyen/mappa/ZENTAR3.FDB";
    try {
        openLibraryDatabase(connection, settings, test::modules().schema);
        FAIL() << "opened";
    } catch (const DbError& error) {
        EXPECT_FALSE(error.message().isEmpty());
        // The thrown message has to name the path, so the user can see which location failed.
        EXPECT_TRUE(error.message().contains("/nincs/ilyen/mappa")) << error.what();
    }
}

TEST(ConnectionSettingsTest, RemoteOnlyWithAHostPrefix)
{
    // Only a host before the colon makes the path remote: "localhost:" or "host/port:". A Windows
    // drive letter such as "C:\" or a bare file name does not.
    const std::pair<const char*, bool> cases[] = {
        {"/srv/zentar/ZENTAR3.FDB", false},
        {"C:\\ProgramData\\Zentar\\ZENTAR3.FDB", false},
        {"localhost:/srv/zentar/ZENTAR3.FDB", true},
        {"konyvtar.local/3051:C:\\Zentar\\ZENTAR3.FDB", true},
        {"ZENTAR3.FDB", false},
    };
    for (const auto& [path, remote] : cases) {
        ConnectionSettings s;
        s.databasePath = path;
        EXPECT_EQ(s.isRemote(), remote) << path;
    }
}

TEST(NamedParameters, FoundOutsideQuotesInOrder)
{
    // a appears twice but is listed once, in first-seen order, and ":x" inside quotes is not a
    // parameter.
    EXPECT_EQ(namedParameters("update t set a=:a, b=':x' where k=:old_k and a=:a"),
              (QStringList{"a", "old_k"}));
}

} // namespace

namespace {

// A first start killed half-way (power cut, kill -9) while the delivered rows are being written:
// the next start writes them. The start runs in a child process (this test program itself)
// that kills itself from inside a seeder.
TEST(KilledStart, Child)
{
    // Without the variable, this child test is skipped, so ordinary runs pass over it.
    const QString path = qEnvironmentVariable("ZENTAR_KILLED_START_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "run by KilledStartTest only";
    const QString killAt = qEnvironmentVariable("ZENTAR_KILLED_START_AT");
    platform::ModuleRegistry registry;
    const bool first = qEnvironmentVariable("ZENTAR_KILLED_START_FIRST") == "1";
    // SIGKILL ends the process at once with no cleanup, as a power cut would.
    auto kill = [](Connection&) { ::raise(SIGKILL); };
    // Adding the killing seeder before registerAllModules makes it the first to run; adding it
    // afterwards makes it the last.
    if (first)
        registry.schema.addSeeder(killAt, kill);
    app::registerAllModules(registry);
    if (!first)
        registry.schema.addSeeder(killAt, kill);
    Connection connection;
    ConnectionSettings settings;
    settings.databasePath = path;
    // Opening the new file starts the seeding, and the killing seeder ends the process partway
    // through.
    openLibraryDatabase(connection, settings, registry.schema);
}

struct KillCase {
    const char* name;
    const char* table;
    // Chooses where the killing seeder is registered in the Child test.
    bool first; // the first seeder to run, else the last
};

class KilledStartTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledStartTest, NextStartWritesTheDeliveredRows)
{
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath("ZENTAR3.FDB");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTAR_KILLED_START_DB", path);
    env.insert("ZENTAR_KILLED_START_AT", GetParam().table);
    env.insert("ZENTAR_KILLED_START_FIRST", GetParam().first ? "1" : "0");
    child.setProcessEnvironment(env);
    // Reruns this very test program, filtered down to the Child test, with the variables above.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilledStart.Child"});
    // waitForFinished takes milliseconds, so the child gets up to 240 seconds.
    ASSERT_TRUE(child.waitForFinished(240000));
    // CrashExit shows that the child died by the signal rather than finishing its start.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    ASSERT_TRUE(QFileInfo::exists(path));

    Connection restarted;
    ConnectionSettings settings;
    settings.databasePath = path;
    // The restart has to write whatever delivered rows the killed start left out.
    openLibraryDatabase(restarted, settings, test::modules().schema);
    Connection reference;
    ConnectionSettings templateSettings;
    templateSettings.databasePath = test::templateDatabase();
    reference.open(templateSettings);
    // alapadat in the template lists the tables that have delivered rows, and each one's count
    // must match the template.
    const auto delivered = reference.rows("select tabla from alapadat order by tabla");
    ASSERT_GE(delivered.size(), 6);
    for (const auto& row : delivered) {
        const QString table = row["tabla"].toString().trimmed();
        const QString count = QStringLiteral("select count(*) from %1").arg(table);
        EXPECT_EQ(restarted.scalar(count).toInt(), reference.scalar(count).toInt()) << table.toStdString();
    }
    reference.close();

    // A table the library empties on purpose stays empty; an older database without the record of
    // delivered rows keeps its own rows and gets no second copy.
    restarted.exec("drop table alapadat");
    restarted.close();
    openLibraryDatabase(restarted, settings, test::modules().schema);
    EXPECT_EQ(restarted.scalar("select count(*) from konyvtar").toInt(), 1);
    EXPECT_EQ(restarted.scalar("select count(*) from reszleg").toInt(), 2);
    // An emptied delivered table must stay empty across the next open.
    restarted.exec("delete from reszleg");
    restarted.close();
    openLibraryDatabase(restarted, settings, test::modules().schema);
    EXPECT_EQ(restarted.scalar("select count(*) from reszleg").toInt(), 0);
}

// Both cases kill at the konyvtar seeder, once ahead of the module seeders and once after all of
// them.
INSTANTIATE_TEST_SUITE_P(Cases, KilledStartTest,
                         ::testing::Values(KillCase{"BeforeTheCodeSeeders", "konyvtar", true},
                                           KillCase{"AfterTheLastSeeder", "konyvtar", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
