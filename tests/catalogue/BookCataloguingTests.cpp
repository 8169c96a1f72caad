/*
 * Checks the cataloguing rules against a test database. BookRecords is checked refusing an
 * untitled record, stamping the librarian and dates, and rebuilding the kszerzo and kcim index
 * rows. CopyRules is checked numbering copies, keeping lkonyv inventory lines and multiplying
 * copies. BookSearch is checked finding and stepping through records of one document type. The
 * BookTest fixture supplies a Session with a fixed librarian and date, writes records through a
 * RowSet prepared by setRecordStatements, inserts kpld copies directly and reads single columns
 * back for comparison.
 */
#include "support/QtPrinters.h"
#include "catalogue/BookRecords.h"
#include "catalogue/BookSearch.h"
#include "catalogue/CodeLists.h"
#include "catalogue/CopyRules.h"
#include "db/RowSet.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>

using namespace zentar;
using namespace zentar::catalogue;
using namespace zentar::catalogue::book;
using zentar::test::DbTest;

namespace {

// Fixture adding the helpers every test here uses on top of the DbTest database.
class BookTest : public DbTest {
protected:
    // Every session carries the librarian Kiss Anna and the date 2024-03-15, which the tests
    // expect in stamped fields; only the type and own code vary.
    Session session(const QString& docType = codes::doktipus::Book, const QString& ownCode = {})
    {
        return Session{db, docType, QStringLiteral("Kiss Anna"), QDate(2024, 3, 15), ownCode};
    }

    // Saves a new record of `docType` with `values` through the record row set; returns its key.
    int saveRecord(const QVariantMap& values, const QString& docType = codes::doktipus::Book)
    {
        db::RowSet records(db);
        setRecordStatements(records);
        // A select that matches nothing opens the row set empty, so append starts one new row to
        // insert.
        records.setSelect("select * from konyv where 1 = 0");
        records.open();
        records.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            records.setValue(it.key(), it.value());
        // An empty message means success; the key is then read back from the row set, where the
        // save put it.
        EXPECT_EQ(BookRecords(session(docType)).save(records), QString());
        return records.value("id").toInt();
    }

    void addCopy(int id, int lszam, const QString& docType, const QVariant& tulaj = {}, const QVariant& vonalkod = {})
    {
        // The copy's sorszam is the current maximum plus one, which is 1 on an empty kpld thanks
        // to coalesce.
        db.exec("insert into kpld (sorszam, id, lszam, doktipus, tulaj, vonalkod) values (?, ?, ?, ?, ?, ?)",
                {db.scalar("select coalesce(max(sorszam), 0) + 1 from kpld"), id, lszam, docType, tulaj, vonalkod});
    }

    QStringList column(const QString& sql, const db::Params& params = {})
    {
        QStringList values;
        for (const auto& row : db.rows(sql, params))
            values << row.first().toString();
        return values;
    }
};

TEST_F(BookTest, SavingWithoutATitleWritesNothingAndKeepsTheRowInEditing)
{
    db::RowSet records(db);
    setRecordStatements(records);
    records.setSelect("select * from konyv where 1 = 0");
    records.open();
    records.append();
    records.setValue("szerzo", "Gárdonyi Géza");
    records.setValue("fc", "   ");
    EXPECT_EQ(BookRecords(session()).save(records), QStringLiteral("Főcím megadása kötelező!"));
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from kszerzo").toInt(), 0);
    // After the refusal the row stays in insert state with its values, so the title can be filled
    // in and saved again.
    EXPECT_EQ(records.state(), db::RowSet::State::Insert);
    EXPECT_EQ(records.value("szerzo").toString(), QStringLiteral("Gárdonyi Géza"));
}

TEST_F(BookTest, SaveStampsTheRecordAndIndexesAuthorsAndTitles)
{
    const QString longTitle = QStringLiteral("Egri csillagok: történelmi regény két kötetben");
    const int id = saveRecord({
        {"szerzo", "Gárdonyi Géza"},
        {"tft", "Nagy Péter#Kiss Anna Mária Erzsébet Katalin Zsófia#"}, // second entry: 39 characters
        {"mt", "Gárdonyi Géza# #"},
        {"utalo", "Ziegler Géza-->Gárdonyi Géza"},
        {"fc", longTitle},
        {"ac", "Regény"},
        {"pc", "Eclipse of the Crescent Moon, a novel of the siege"},
        {"pac", "Roman"},
        {"sc1", "Diákkönyvtár#Kötelező olvasmányok a középiskolák számára"},
    });
    EXPECT_EQ(id, 1);
    const QVariantMap row = db.rows("select * from konyv where id = 1").value(0);
    EXPECT_EQ(row["doktipus"].toString(), QStringLiteral("Könyv"));
    EXPECT_EQ(row["kvtaros1"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(row["rdatum"].toDate(), QDate(2024, 3, 15));
    // A first save sets only kvtaros1 and rdatum; kvtaros2 stays null until a later save.
    EXPECT_TRUE(row["kvtaros2"].isNull());

    // Main author whole, tft entries (the long one cut to 30 characters), no empty and no
    // repeated row, both sides of the reference.
    EXPECT_EQ(column("select szerzo from kszerzo where id = 1 order by sorszam"),
              (QStringList{"Gárdonyi Géza", "Nagy Péter", "Kiss Anna Mária Erzsébet Katal", "Ziegler Géza"}));
    // Whole fields (fc, ac, pc, pac) go in uncut even past 30 characters, while the '#'-separated
    // sc1 entries are split and cut to 30, so the second ends in 'középis'.
    EXPECT_EQ(column("select cim from kcim where id = 1 order by sorszam"),
              (QStringList{longTitle, "Regény", "Eclipse of the Crescent Moon, a novel of the siege", "Roman",
                           "Diákkönyvtár", "Kötelező olvasmányok a középis"}));
    EXPECT_EQ(column("select distinct doktipus from kszerzo"), QStringList{"Könyv"});

    // A second save records the modifier and keeps one set of index rows.
    db::RowSet records(db);
    setRecordStatements(records);
    records.setSelect("select * from konyv where id = 1");
    records.open();
    // Replacing tft with one name must drop its earlier entries rather than add to them.
    records.setValue("tft", "Nagy Péter");
    EXPECT_EQ(BookRecords(session()).save(records), QString());
    EXPECT_EQ(db.scalar("select kvtaros2 from konyv where id = 1").toString(), QStringLiteral("Kiss Anna"));
    // The index is rebuilt from scratch: the cut Kiss Anna entry is gone and no row is doubled.
    EXPECT_EQ(column("select szerzo from kszerzo where id = 1 order by sorszam"),
              (QStringList{"Gárdonyi Géza", "Nagy Péter", "Ziegler Géza"}));
}

TEST_F(BookTest, DuplicateIsAFindableRecordOfTheWindowsType)
{
    // The record's type comes from the session, and the second argument replaces the language in
    // the given values, so angol becomes magyar.
    const int id = BookRecords(session(codes::doktipus::Video))
                       .duplicate({{"szerzo", "Fábri Zoltán"}, {"fc", "Az ötödik pecsét"}, {"nyelv", "angol"}},
                                  QStringLiteral("magyar"));
    const QVariantMap row = db.rows("select * from konyv where id = ?", {id}).value(0);
    EXPECT_EQ(row["doktipus"].toString(), QStringLiteral("AV"));
    EXPECT_EQ(row["nyelv"].toString(), QStringLiteral("magyar"));
    EXPECT_EQ(column("select cim from kcim where id = ?", {id}), QStringList{"Az ötödik pecsét"});
}

TEST_F(BookTest, SavingAFortyFieldRecordRebuildsItsIndexQuickly)
{
    // Every field a librarian fills (all of konyv but the key, the type and the dates): the
    // index fields with ten real entries, the others with ten short ones where they fit.
    QVariantMap values;
    const QStringList indexed{"tft", "mt", "sc1", "sc2", "tartmeg"};
    for (const QString& column : recordColumns()) {
        if (QStringList{"id", "doktipus", "rdatum", "mdatum"}.contains(column))
            continue;
        QStringList entries;
        for (int i = 0; i < 10; ++i) {
            // utalo entries take the 'variant-->heading' form, so each of the ten gives two
            // distinct names.
            if (column == "utalo")
                entries << QStringLiteral("Változat %1-->Fejléc %1").arg(i);
            else if (indexed.contains(column))
                entries << QStringLiteral("%1 bejegyzés %2").arg(column).arg(i);
            else
                entries << QStringLiteral("%1%2").arg(column.left(1)).arg(i);
        }
        // ar takes a number, and kiadev, jegy and pnem take a single entry instead of a '#'-joined
        // list.
        if (column == "ar")
            values.insert(column, 1500.0);
        else if (QStringList{"kiadev", "jegy", "pnem"}.contains(column))
            values.insert(column, entries.first());
        else
            values.insert(column, entries.join('#'));
    }
    // Pins the field count printed below: if recordColumns changes, this fails before the timing
    // is taken.
    ASSERT_EQ(values.size(), 40);
    QElapsedTimer timer;
    timer.start();
    saveRecord(values);
    const qint64 elapsed = timer.elapsed();
    std::printf("[ timing ] saving a record of %d fields with 10 entries each: %lld ms\n", int(values.size()),
                static_cast<long long>(elapsed));
    EXPECT_LT(elapsed, 1000);
    // 1 for the main author kept whole, 10 each from tft and mt, and 20 from utalo's ten
    // references with both sides.
    EXPECT_EQ(db.scalar("select count(*) from kszerzo").toInt(), 1 + 10 + 10 + 20);
    // fc, ac, pc and pac give one row each, and sc1, sc2 and tartmeg ten each.
    EXPECT_EQ(db.scalar("select count(*) from kcim").toInt(), 4 + 10 + 10 + 10);
}

TEST_F(BookTest, NextInventoryNumberRunsPerDocumentTypeAndOwnLibrary)
{
    // Both rule sets use the own code OSZK1, but each type keeps its own run of numbers.
    CopyRules books(session(codes::doktipus::Book, "OSZK1"));
    CopyRules videos(session(codes::doktipus::Video, "OSZK1"));
    EXPECT_EQ(books.nextInventoryNumber(), 1);
    EXPECT_EQ(videos.nextInventoryNumber(), 1);
    addCopy(1, 7, codes::doktipus::Book, "OSZK1");
    addCopy(2, 40, codes::doktipus::Video, "OSZK1");
    addCopy(1, 90, codes::doktipus::Book, "MASIK"); // another owner's copy
    // The expected 8 and 41 are the highest lszam of the same type and owner plus one (7+1 and
    // 40+1); MASIK's 90 plays no part.
    EXPECT_EQ(books.nextInventoryNumber(), 8);
    EXPECT_EQ(videos.nextInventoryNumber(), 41);
    // Without an own code the copies without owner count.
    addCopy(1, 12, codes::doktipus::Book);
    // With no own code only the ownerless copy, 12, counts, so the result is 13 and not 91.
    EXPECT_EQ(CopyRules(session()).nextInventoryNumber(), 13);
}

TEST_F(BookTest, InventoryLineRules)
{
    const QVariantMap record{{"id", 5}, {"fc", "A Pál utcai fiúk"}, {"szerzo", "Molnár Ferenc"},
                             {"kiadev", "[1998]"}, {"pnem", ",-Ft"}, {"ar", 1200.0}, {"raktj", "M68"}};
    const CopyRules rules(session());

    // No line: a new one with the copy's and the record's data.
    EXPECT_EQ(rules.updateInventoryLine({{"lszam", 41}, {"kotszam", "1"}, {"gynyt", "2024/1"}}, record, true),
              InventoryLinePlan::Action::Insert);
    // The new line takes egyszam 1, the copy's kotszam as kotet and the record's year as it
    // stands, brackets included.
    QVariantMap line = db.rows("select * from lkonyv").value(0);
    EXPECT_EQ(line["egyszam"].toInt(), 1);
    EXPECT_EQ(line["kotet"].toString(), QStringLiteral("1"));
    EXPECT_EQ(line["megjev"].toString(), QStringLiteral("[1998]"));
    // The record's ',-Ft' currency is written as HUF.
    EXPECT_EQ(line["pnem"].toString(), QStringLiteral("HUF"));
    EXPECT_EQ(line["megvane"].toString(), QStringLiteral("i"));
    EXPECT_EQ(line["kelet"].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(line["doktipus"].toString(), QStringLiteral("Könyv"));

    // The second volume under the same number: two units, volumes 1-2.
    EXPECT_EQ(rules.updateInventoryLine({{"lszam", 41}, {"kotszam", "2"}}, record, true),
              InventoryLinePlan::Action::AddVolume);
    line = db.rows("select * from lkonyv").value(0);
    // A new copy with another volume under lszam 41 raises egyszam to 2 and widens kotet to the
    // range 1-2.
    EXPECT_EQ(line["egyszam"].toInt(), 2);
    EXPECT_EQ(line["kotet"].toString(), QStringLiteral("1-2"));
    // Saving that volume again does not count it a second time.
    EXPECT_EQ(rules.updateInventoryLine({{"lszam", 41}, {"kotszam", "2"}}, record, false),
              InventoryLinePlan::Action::Keep);
    // Passed false, the same volume leaves egyszam at 2.
    EXPECT_EQ(db.scalar("select egyszam from lkonyv").toInt(), 2);

    // A copy without volume number brings the line up to date (year out of the brackets).
    EXPECT_EQ(rules.updateInventoryLine({{"lszam", 41}, {"lhely", "Olvasóterem"}}, record, false),
              InventoryLinePlan::Action::Overwrite);
    line = db.rows("select * from lkonyv").value(0);
    // The overwrite takes the year out of the brackets, copies the copy's lhely and stamps the
    // session's librarian as kvtaros2.
    EXPECT_EQ(line["megjev"].toString(), QStringLiteral("1998"));
    EXPECT_EQ(line["lhely"].toString(), QStringLiteral("Olvasóterem"));
    EXPECT_EQ(line["kvtaros2"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(line["kotet"].toString(), QStringLiteral("1-2")); // an empty volume number overwrites nothing
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 1);

    // A long year text is kept only as far as '2001, cop.', and EUR passes through unchanged where
    // ',-Ft' became HUF.
    EXPECT_EQ(CopyRules::publicationYear("2001, cop. 2000 és még sok"), QStringLiteral("2001, cop."));
    EXPECT_EQ(CopyRules::inventoryCurrency("EUR"), QStringLiteral("EUR"));
}

TEST_F(BookTest, MultiplyingContinuesTheInventoryNumbersAndBarcodes)
{
    const int id = saveRecord({{"fc", "Toldi"}, {"szerzo", "Arany János"}});
    struct Case {
        const char* barcode;
        QStringList expected;
    };
    // A numeric barcode equal to the inventory number is continued for the new copies; a
    // non-numeric one leaves them without barcode.
    const Case cases[] = {
        {"41", {"42", "43", "44"}},
        {"K-0041", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        db.exec("delete from kpld");
        db.exec("delete from lkonyv");
        db.exec("insert into kpld (sorszam, id, lszam, vonalkod, doktipus, lhely, statusz, tulaj) "
                "values (1, ?, 41, ?, 'Könyv', 'Kölcsönző', '3 hét', 'ISK1')",
                {id, QString::fromLatin1(c.barcode)});
        const QVariantMap shown = db.rows("select * from kpld where sorszam = 1").value(0);
        const QVariantMap record = db.rows("select * from konyv where id = ?", {id}).value(0);
        // Three copies are made after the shown one, taking sorszam 2 to 4 and lszam 42 to 44.
        const QList<int> made = CopyRules(session(codes::doktipus::Book, "ISK1")).multiply(shown, record, 3);
        EXPECT_EQ(made, (QList<int>{2, 3, 4}));
        EXPECT_EQ(column("select lszam from kpld where sorszam > 1 order by sorszam"),
                  (QStringList{"42", "43", "44"}));
        EXPECT_EQ(column("select coalesce(vonalkod, '') from kpld where sorszam > 1 order by sorszam"), c.expected);
        EXPECT_EQ(column("select distinct statusz || '/' || lhely || '/' || nemz from kpld where sorszam > 1"),
                  QStringList{"3 hét/Kölcsönző/n"});
        // Each new copy gets its own inventory line with the record's title and one unit.
        EXPECT_EQ(column("select lszam || ' ' || cim || ' ' || egyszam from lkonyv order by lszam"),
                  (QStringList{"42 Toldi 1", "43 Toldi 1", "44 Toldi 1"}));
    }

    // A number used as barcode that another copy (an AV copy numbered in its own run) already
    // has: nothing of the run is written.
    db.exec("delete from kpld where sorszam > 1");
    db.exec("delete from lkonyv");
    db.exec("update kpld set vonalkod = '41' where sorszam = 1");
    // An AV copy already holds barcode 43, which the run would give to its second new copy.
    db.exec("insert into kpld (sorszam, id, lszam, vonalkod, doktipus) values (9, ?, 43, '43', 'AV')", { id });
    const QVariantMap shown = db.rows("select * from kpld where sorszam = 1").value(0);
    const QVariantMap record = db.rows("select * from konyv where id = ?", { id }).value(0);
    try {
        // The refusal comes as a DbError whose message names the taken number.
        CopyRules(session(codes::doktipus::Book, "ISK1")).multiply(shown, record, 3);
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), CopyRules::barcodeTakenMessage(43));
    }
    // Nothing of the run is kept, not even copy 42 before the clash: kpld holds only the shown and
    // the AV copy, and lkonyv has no line.
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 0);
}

TEST_F(BookTest, SearchesStayWithinTheDocumentType)
{
    // Two book records and one video record share title and author, and each has a copy numbered
    // 41.
    const int book = saveRecord({{"fc", "Toldi"}, {"szerzo", "Arany János"}});
    const int video = saveRecord({{"fc", "Toldi"}, {"szerzo", "Arany János"}}, codes::doktipus::Video);
    const int book2 = saveRecord({{"fc", "Toldi estéje"}, {"szerzo", "Arany János"}});
    addCopy(book, 41, codes::doktipus::Book, {}, "B41");
    addCopy(video, 41, codes::doktipus::Video, {}, "V41");
    addCopy(book2, 41, codes::doktipus::Book);

    db::RowSet records(db);
    setRecordStatements(records);
    // The search is bound to the Book type, so the video record and its copy must stay unseen.
    BookSearch search(db, codes::doktipus::Book);
    using C = BookSearch::Criterion;

    // A key belonging to the video record finds nothing, the same as a non-numeric key.
    auto outcome = search.run(C::Key, QString::number(video), records);
    EXPECT_EQ(outcome.count, 0);
    EXPECT_EQ(outcome.message, QStringLiteral("Nincs ilyen sorszámú dokumentum"));
    EXPECT_EQ(search.run(C::Key, "x1", records).message, QStringLiteral("Nincs ilyen sorszámú dokumentum"));

    // Surrounding spaces and case are ignored; 'Toldi' and 'Toldi estéje' both match, while the
    // video does not.
    outcome = search.run(C::Title, "  TOLDI ", records);
    EXPECT_EQ(outcome.count, 2);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_EQ(search.run(C::Author, "petőfi", records).message, QStringLiteral("Nincs ilyen szerző"));

    // Two copies under number 41 among the books: stepping goes through both records.
    outcome = search.run(C::InventoryNumber, "41", records);
    // The first match shown is the first book; stepping forward reaches the second, and then
    // returns false at the end.
    EXPECT_EQ(outcome.count, 2);
    EXPECT_EQ(records.value("id").toInt(), book);
    EXPECT_TRUE(search.step(C::InventoryNumber, true, records));
    EXPECT_EQ(records.value("id").toInt(), book2);
    EXPECT_FALSE(search.step(C::InventoryNumber, true, records));
    EXPECT_EQ(search.run(C::InventoryNumber, "negyven", records).message,
              QStringLiteral("Nincs ilyen leltári számú dokumentum"));
    EXPECT_EQ(search.run(C::Barcode, "V41", records).message, QStringLiteral("Nincs ilyen vonalkódú dokumentum"));
    EXPECT_EQ(search.run(C::Barcode, "B41", records).count, 1);

    // Stepping by key passes over the video record between the two books.
    search.run(C::Key, QString::number(book), records);
    // Keys are taken in order within the type: forward from the first book lands on the second,
    // past it returns false, and backward returns to the first.
    EXPECT_TRUE(search.step(C::Key, true, records));
    EXPECT_EQ(records.value("id").toInt(), book2);
    EXPECT_FALSE(search.step(C::Key, true, records));
    EXPECT_TRUE(search.step(C::Key, false, records));
    EXPECT_EQ(records.value("id").toInt(), book);
}

TEST_F(BookTest, AnalyticRowsStayOneSetThroughHostAndAnalyticSaves)
{
    const int host = saveRecord({{"fc", "Elbeszélő költemények"}, {"szerzo", "Arany János"}});
    db::RowSet analytics(db);
    setAnalyticStatements(analytics);
    analytics.setSelect("select * from kv_an where konyvid = ?", {host});
    analytics.open();
    analytics.append();
    analytics.setValue("szerzo", "Arany János");
    analytics.setValue("fc", "Toldi");
    analytics.setValue("kiadjel", "2. kiad.");
    BookRecords records(session());
    // The part is saved under its host's key; its kv_an row keeps konyvid and the session's
    // librarian in kvtaros.
    records.saveAnalytic(analytics, host);
    EXPECT_EQ(db.scalar("select konyvid from kv_an where id = 1").toInt(), host);
    EXPECT_EQ(db.scalar("select kvtaros from kv_an where id = 1").toString(), QStringLiteral("Kiss Anna"));

    // The host saved again, then the part saved again: still one set of the part's rows.
    db::RowSet hostRows(db);
    setRecordStatements(hostRows);
    hostRows.setSelect("select * from konyv where id = ?", {host});
    hostRows.open();
    hostRows.setValue("ac", "Válogatás");
    // The host is saved, the part is changed and saved again, then the host once more; this order
    // checks that neither save duplicates the other's rows.
    EXPECT_EQ(records.save(hostRows), QString());
    analytics.setValue("ac", "Elbeszélés");
    records.saveAnalytic(analytics, host);
    EXPECT_EQ(records.save(hostRows), QString());

    const QString analytic = codes::doktipus::Analytic;
    // The part's index rows carry the Analytic type and the host's id, which keeps them apart from
    // the host's own Book rows.
    EXPECT_EQ(column("select szerzo from kszerzo where doktipus = ? and id = ?", {analytic, host}),
              QStringList{"Arany János"});
    // The part's title rows are its title, its ac after the change, and kiadjel.
    EXPECT_EQ(column("select cim from kcim where doktipus = ? and id = ? order by sorszam", {analytic, host}),
              (QStringList{"Toldi", "Elbeszélés", "2. kiad."}));
    EXPECT_EQ(column("select cim from kcim where doktipus = 'Könyv' and id = ? order by sorszam", {host}),
              (QStringList{"Elbeszélő költemények", "Válogatás"}));
}

TEST_F(BookTest, SubjectAndPublisherListsTakeEachTextOnce)
{
    BookRecords records(session());
    // Each add returns true only when the text is new; a repeat or a blank text returns false.
    EXPECT_TRUE(records.addSubject("Magyar irodalom"));
    EXPECT_FALSE(records.addSubject("Magyar irodalom"));
    EXPECT_FALSE(records.addSubject("  "));
    EXPECT_TRUE(records.addPublisher("Budapest : Móra"));
    EXPECT_FALSE(records.addPublisher("Budapest : Móra"));
    EXPECT_EQ(db.scalar("select id from targyszo").toInt(), 1);
    // appendSubject returns the new text alone for an empty field and otherwise joins with the
    // given separator; appendReference joins variant and heading with '-->', the form utalo
    // entries use.
    EXPECT_EQ(BookRecords::appendSubject("", "Vers", "#"), QStringLiteral("Vers"));
    EXPECT_EQ(BookRecords::appendSubject("Próza", "Vers", " - "), QStringLiteral("Próza - Vers"));
    EXPECT_EQ(BookRecords::appendReference("Ziegler Géza", "Gárdonyi Géza"), QStringLiteral("Ziegler Géza-->Gárdonyi Géza"));
}

} // namespace
