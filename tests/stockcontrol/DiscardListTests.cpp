// The discard list's rules: the write-off of a list, the item lookup, the files and the printout's
// counters, against a real database.
#include "platform/TextFile.h"
#include "reports/StockControlReports.h"
#include "stockcontrol/DiscardList.h"
#include "stockcontrol/StockFixture.h"

#include <algorithm>
#include <optional>

using namespace zentar;
namespace discard = stockcontrol::discard;

namespace {

// Uses the stock fixture unchanged; records, copies, inventory lines and list lines come from its
// helpers.
class DiscardListTest : public test::StockTest { };

TEST_F(DiscardListTest, WritingOffTheOnlyCopyRemovesTheRecordWithItsIndexOneOfSeveralOnlyThatCopy)
{
    // Record single has one copy, number 1; record shared has copies 2 and 3; list 2024/1 names
    // numbers 1 and 2, so copy 3 is not on it.
    const int single = addRecord(QStringLiteral("Arany János"), QStringLiteral("Toldi"));
    addCopy(single, 1, QStringLiteral("B1"));
    const int shared = addRecord(QStringLiteral("Petőfi Sándor"), QStringLiteral("János vitéz"));
    addCopy(shared, 2, QStringLiteral("B2"));
    const int kept = addCopy(shared, 3, QStringLiteral("B3"));
    addInventoryLine(1);
    addInventoryLine(2);
    addInventoryLine(3);
    addListLine(QStringLiteral("2024/1"), 1);
    addListLine(QStringLiteral("2024/1"), 2);

    const discard::WriteOffResult result = discard::writeOff(db, QStringLiteral("2024/1"));

    EXPECT_EQ(result.status, QStringLiteral("A selejtezés rendben megtörtént!"));
    EXPECT_EQ(result.written, 2);
    // With its only copy gone, the record leaves konyv, kszerzo, kcim and kpld alike.
    for (const char* table : { "konyv", "kszerzo", "kcim", "kpld" })
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from %1 where id = ?").arg(QLatin1String(table)), { single }), 0)
            << table;
    // A record that keeps a copy stays in all three record tables.
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv where id = ?"), { shared }), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kszerzo where id = ?"), { shared }), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kcim where id = ?"), { shared }), 1);
    // list(sorszam) over the remaining kpld rows gives just the kept copy.
    EXPECT_EQ(db.scalar(QStringLiteral("select list(sorszam) from kpld where id = ?"), { shared }).toInt(), kept);
    const auto marked = db.rows(QStringLiteral("select lszam, tnyt, megvane, lmegj from lkonyv order by lszam"));
    ASSERT_EQ(marked.size(), 3);
    for (int i : { 0, 1 }) {
        EXPECT_EQ(marked[i]["tnyt"].toString(), QStringLiteral("2024/1"));
        EXPECT_EQ(marked[i]["megvane"].toString(), QStringLiteral("n"));
        EXPECT_EQ(marked[i]["lmegj"].toString(), QStringLiteral("Selejtezve"));
    }
    EXPECT_TRUE(marked[2]["tnyt"].isNull());
}

TEST_F(DiscardListTest, TwoInventoryLinesAreReportedAndLeftUnmarkedWhileTheUniqueCopyGoes)
{
    const int record = addRecord(QStringLiteral("Jókai Mór"), QStringLiteral("Az arany ember"));
    addCopy(record, 7, QStringLiteral("B7"));
    // Two inventory lines with the number 7 make the item ambiguous.
    addInventoryLine(7);
    addInventoryLine(7);
    addListLine(QStringLiteral("2024/2"), 7);

    const discard::WriteOffResult result = discard::writeOff(db, QStringLiteral("2024/2"));

    // The ambiguous case is counted and named in the status by its inventory number.
    EXPECT_EQ(result.ambiguous, 1);
    EXPECT_TRUE(result.status.startsWith(QStringLiteral(
        "A selejtezés befejeződött. 1 Esetben nem történt meg a selejtezés, mert nem lehetett egyértelműen "
        "azonosítani a dokumentumot.")))
        << result.status.toStdString();
    EXPECT_TRUE(result.status.contains(QStringLiteral(" Hiba: 7")));
    // Neither inventory line is marked, yet the copy and its record are both removed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from lkonyv where tnyt is not null")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kpld")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 0);
}

TEST_F(DiscardListTest, AnItemWithoutInventoryLineGetsOneAlreadyMarkedAndARunAgainOnlyMarksAgain)
{
    const int other = addRecord(QStringLiteral("Móricz Zsigmond"), QStringLiteral("Légy jó mindhalálig"));
    addCopy(other, 8, QStringLiteral("B8"));
    // With two lines already there, the new line's id comes out as 3.
    addInventoryLine(5);
    // The AV line with number 8 is of another document type, so it neither matches item 9 nor
    // touches the record of copy 8.
    addInventoryLine(8, {}, QStringLiteral("AV")); // the same number of another document type
    const int record = addRecord(QStringLiteral("Mikszáth Kálmán"), QStringLiteral("A jó palócok"));
    addCopy(record, 9, QStringLiteral("B9"), QStringLiteral("K"));
    // Listed as Könyv with letter K, matching copy 9.
    addListLine(QStringLiteral("2024/3"), 9, QStringLiteral("Könyv"), QStringLiteral("K"));

    // The write-off creates the missing inventory line already marked, with one unit and the price
    // 1500.
    discard::writeOff(db, QStringLiteral("2024/3"));

    const auto line = db.rows(QStringLiteral("select * from lkonyv where lszam = 9"));
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line[0]["id"].toInt(), 3); // max + 1
    EXPECT_EQ(line[0]["doktipus"].toString(), QStringLiteral("Könyv"));
    EXPECT_EQ(line[0]["lbetu"].toString(), QStringLiteral("K"));
    EXPECT_EQ(line[0]["tnyt"].toString(), QStringLiteral("2024/3"));
    EXPECT_EQ(line[0]["megvane"].toString(), QStringLiteral("n"));
    EXPECT_EQ(line[0]["lmegj"].toString(), QStringLiteral("Selejtezve"));
    EXPECT_EQ(line[0]["egyszam"].toInt(), 1);
    EXPECT_DOUBLE_EQ(line[0]["ar"].toDouble(), 1500);

    // Again: the copy is gone, the other record stays, the line is marked once more (not doubled).
    db.exec(QStringLiteral("update lkonyv set tnyt = null, megvane = 'i' where lszam = 9"));
    // The second run finds no copy to delete but marks the line again and reports success.
    const discard::WriteOffResult again = discard::writeOff(db, QStringLiteral("2024/3"));
    EXPECT_EQ(again.status, QStringLiteral("A selejtezés rendben megtörtént!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kpld where lszam = 8")), 1);
    // No second inventory line is created for 9.
    EXPECT_EQ(count(QStringLiteral("select count(*) from lkonyv where lszam = 9")), 1);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select tnyt from lkonyv where lszam = 9")).toString(), QStringLiteral("2024/3"));
}

TEST_F(DiscardListTest, ALoanedCopyAndAnIncompleteLineAreLeftAndReportedWhileTheRunGoesOn)
{
    const int lent = addRecord(QStringLiteral("Gárdonyi Géza"), QStringLiteral("Egri csillagok"));
    addCopy(lent, 11, QStringLiteral("L11"));
    addInventoryLine(11);
    // A kolcson row with the copy's barcode L11 puts the copy on loan.
    db.exec(QStringLiteral("insert into kolcson (olvkod, vonalkod, doktipus) values ('R1', 'L11', 'Könyv')"));
    const int after = addRecord(QStringLiteral("Kosztolányi Dezső"), QStringLiteral("Édes Anna"));
    addCopy(after, 12, QStringLiteral("B12"));
    addInventoryLine(12);
    // Order: number 0, the loaned 11, 13 with no type, then 12; the run must pass all three
    // problems to reach 12.
    addListLine(QStringLiteral("2024/4"), 0); // no inventory number
    addListLine(QStringLiteral("2024/4"), 11);
    addListLine(QStringLiteral("2024/4"), 13, QString()); // no document type
    addListLine(QStringLiteral("2024/4"), 12);

    const discard::WriteOffResult result = discard::writeOff(db, QStringLiteral("2024/4"));

    // Only 12 is written off; 11 is on loan and the lines for 0 and 13 are skipped, 2 in all.
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(result.onLoan, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_TRUE(result.status.contains(QStringLiteral("Kölcsönözve: 11"))) << result.status.toStdString();
    EXPECT_TRUE(result.status.contains(QStringLiteral("Kihagyva: 13"))) << result.status.toStdString();
    EXPECT_FALSE(result.status.contains(QStringLiteral("rendben")));
    // The loaned copy, its record and its inventory line stay as they were.
    EXPECT_EQ(count(QStringLiteral("select count(*) from kpld where id = ?"), { lent }), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv where id = ?"), { lent }), 1);
    EXPECT_TRUE(db.scalar(QStringLiteral("select tnyt from lkonyv where lszam = 11")).isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv where id = ?"), { after }), 0);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select tnyt from lkonyv where lszam = 12")).toString(), QStringLiteral("2024/4"));
}

TEST_F(DiscardListTest, MicrofilmLinesTouchTheInventoryBookOnly)
{
    const int record = addRecord(QStringLiteral("Ady Endre"), QStringLiteral("Új versek"));
    // A Mikrofilm copy on a Mikrofilm list.
    addCopy(record, 20, QStringLiteral("B20"), {}, QStringLiteral("Felnőtt"), QStringLiteral("OWN"), {},
        QStringLiteral("Mikrofilm"));
    addInventoryLine(20, {}, QStringLiteral("Mikrofilm"));
    addListLine(QStringLiteral("2024/5"), 20, QStringLiteral("Mikrofilm"));

    // It counts as written off, but its kpld row remains and only the inventory line is marked.
    EXPECT_EQ(discard::writeOff(db, QStringLiteral("2024/5")).written, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kpld")), 1);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select tnyt from lkonyv where lszam = 20")).toString(), QStringLiteral("2024/5"));
}

TEST_F(DiscardListTest, TheItemLookupSaysWhereTheItemStands)
{
    const int record = addRecord(QStringLiteral("Babits Mihály"), QStringLiteral("Jónás könyve"));
    addCopy(record, 30, QStringLiteral("B30"));
    // Number 31 has two inventory lines and no copy; 32 has one line that is already on list
    // 2023/1.
    addInventoryLine(31);
    addInventoryLine(31);
    addInventoryLine(32);
    db.exec(QStringLiteral("update lkonyv set tnyt = '2023/1' where lszam = 32"));

    struct Case {
        qint64 number;
        discard::Lookup::Result result;
        int count;
        QString message;
    } cases[] = {
        { 29, discard::Lookup::Result::NotRegistered, 0,
            QStringLiteral("A dokuemntum nem szerepel a nyilvántartásban!") },
        { 30, discard::Lookup::Result::CopyOnly, 0,
            QStringLiteral("A dokumentum példányadata megvan, azonban nem szerepel a leltárkönyvben!") },
        { 31, discard::Lookup::Result::Found, 2, QString() },
        { 32, discard::Lookup::Result::AlreadyDiscarded, 0, QStringLiteral("A dokumentum már selejtezésre került!") },
    };
    for (const Case& c : cases) {
        // Every case is looked up as Könyv with no letter.
        const discard::Lookup lookup = discard::findItem(db, QStringLiteral("Könyv"), {}, c.number);
        EXPECT_EQ(lookup.result, c.result) << c.number;
        EXPECT_EQ(lookup.count, c.count) << c.number;
        EXPECT_EQ(lookup.message, c.message) << c.number;
    }
    // A letter given must match; another type finds nothing.
    EXPECT_EQ(discard::findItem(db, QStringLiteral("Könyv"), QStringLiteral("X"), 31).result,
        discard::Lookup::Result::NotRegistered);
    EXPECT_EQ(discard::findItem(db, QStringLiteral("AV"), {}, 31).result, discard::Lookup::Result::NotRegistered);

    // An item already on a list is named by the warning, and can be put on another list.
    addListLine(QStringLiteral("2023/7"), 31);
    // earlierList names the list that already holds the item.
    EXPECT_EQ(discard::earlierList(db, QStringLiteral("Könyv"), {}, 31), QStringLiteral("2023/7"));
    // The new line takes the inventory line that findItem found and 2 units.
    discard::NewLine line { QStringLiteral("2024/6"), QStringLiteral("Könyv"), {}, 31,
        discard::findItem(db, QStringLiteral("Könyv"), {}, 31).line, 2, QStringLiteral("Elavulás") };
    // Adding to a second list goes through even though earlierList found 2023/7.
    discard::addLine(db, line);
    const auto added = db.rows(QStringLiteral("select * from selejtj where jegyzek = '2024/6'"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0]["db"].toInt(), 2);
    // NewLine carries no title, so addLine fills cim from the item's stored data.
    EXPECT_EQ(added[0]["cim"].toString(), QStringLiteral("Cím"));
    EXPECT_EQ(added[0]["torles"].toString(), QStringLiteral("Elavulás"));
    const discard::Totals totals = discard::totals(db, QStringLiteral("2024/6"));
    // The sum is 1500 and the single line shows as 1 db; a list with no lines gives 0.
    EXPECT_EQ(totals.sumText(), QStringLiteral("1500"));
    EXPECT_EQ(totals.linesText(), QStringLiteral("1 db"));
    EXPECT_EQ(discard::totals(db, QStringLiteral("nincs")).sumText(), QStringLiteral("0"));
}

TEST_F(DiscardListTest, TheDiscardedStockIsSearchedThroughItsView)
{
    addListLine(QStringLiteral("2024/1"), 40);
    addListLine(QStringLiteral("2024/2"), 41);
    // Runs the built statement and returns its row count, or -1 when no statement was built.
    auto run = [&](discard::SearchBy by, const QString& text) {
        const discard::Statement s = discard::discardedSearch(by, text);
        return s.sql.isEmpty() ? -1 : int(db.rows(s.sql, s.params).size());
    };
    EXPECT_EQ(run(discard::SearchBy::InventoryNumber, QStringLiteral("41")), 1);
    // A non-numeric inventory number builds no statement.
    EXPECT_EQ(run(discard::SearchBy::InventoryNumber, QStringLiteral("4x")), -1);
    // Both list lines match the fixture's author and title, while x matches no title.
    EXPECT_EQ(run(discard::SearchBy::Author, QStringLiteral("SZER")), 2);
    EXPECT_EQ(run(discard::SearchBy::Title, QStringLiteral("cím")), 2);
    EXPECT_EQ(run(discard::SearchBy::Title, QStringLiteral("x")), 0);
}

TEST_F(DiscardListTest, TheTwoFilesAreWrittenAsTheLibraryReadsThem)
{
    // The second row has no letter, author or currency, and 0 for units and price.
    const QList<QVariantMap> rows {
        { { "id", 3 }, { "jegyzek", "2024/1" }, { "lbetu", "K" }, { "lszam", 120 }, { "szerzo", "Arany János" },
            { "cim", "Toldi" }, { "db", 1 }, { "ar", 1250.5 }, { "pnem", "HUF" } },
        { { "id", 4 }, { "jegyzek", "2024/1" }, { "lszam", 121 }, { "cim", "Buda halála" }, { "db", 0 }, { "ar", 0 } },
    };
    // savedLines joins the set fields with spaces, writes the count as "n db" and the price with a
    // decimal comma; zero count and price are dropped.
    EXPECT_EQ(discard::savedLines(rows),
        QStringList({ QStringLiteral("2024/1 3 K 120 Arany János Toldi 1 db 1250,5 HUF"),
            QStringLiteral("2024/1 4 121 Buda halála") }));
    // listFileLines puts blank lines around the title and the column heading and numbers the rows
    // from 1; price and currency run together.
    EXPECT_EQ(discard::listFileLines(QStringLiteral("2024/1"), QStringLiteral("Könyv"), rows),
        QStringList({ QString(), QStringLiteral("   Selejtjegyzék 2024/1         Dokumentum típus: Könyv"), QString(),
            QStringLiteral("  Leltári szám Szerző      Cím      db  ár   Lelőhely"), QString(),
            QStringLiteral("1  120  Arany János  Toldi  1  1250,5HUF"), QStringLiteral("2  121  Buda halála") }));

    // Written in Windows-1250 with CR LF, read back.
    const QString path = context().folders.exportFile(discard::listFileName());
    // The file must be written before its bytes are checked.
    ASSERT_TRUE(
        platform::writeTextFile(path, discard::listFileLines(QStringLiteral("2024/1"), QStringLiteral("Könyv"), rows)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The title line follows a CR LF in the raw bytes.
    EXPECT_TRUE(bytes.contains("\r\n   Selejtjegyz\xE9k 2024/1"));
    // fileMessage puts the path in quotes.
    EXPECT_EQ(discard::fileMessage(path), QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path));
}

TEST_F(DiscardListTest, ThePrintoutCountsUnitsBySubjectAndReason)
{
    // 91 and 913 go to 3 while 908 and 92 go to 1; an empty or letter code falls to 6, and " 5"
    // gives 3 like "5".
    const struct {
        const char* szakj;
        int expected;
    } classes[] = { { "0", 0 }, { "1", 1 }, { "2", 1 }, { "3", 1 }, { "908", 1 }, { "92", 1 }, { "4", 2 }, { "8", 2 },
        { "5", 3 }, { "913", 3 }, { "91", 3 }, { "6", 4 }, { "7", 5 }, { "", 6 }, { "M", 6 }, { " 5", 3 } };
    for (const auto& c : classes)
        EXPECT_EQ(discard::subjectClass(QString::fromUtf8(c.szakj)), c.expected) << c.szakj;

    const QList<QVariantMap> rows {
        { { "szakj", "913" }, { "db", 2 }, { "torles", "Elveszett" }, { "ar", 100 } },
        { { "szakj", "" }, { "db", 1 }, { "torles", "Áll. ell. hiány" }, { "ar", -5 } },
        { { "szakj", "4" }, { "db", -3 }, { "torles", "Vis major" } },
        { { "szakj", "08" }, { "db", 1 }, { "torles", "Fölös példány" }, { "ar", 50 } },
    };
    // count adds units per subject class and reason: 913 with 2 units gives subject[3] 2, the
    // empty code subject[6] 1 and 08 subject[0] 1; the -3 line adds nothing anywhere, so reason[4]
    // stays 0.
    const discard::Counters c = discard::count(rows);
    EXPECT_EQ(c.subject[3], 2);
    EXPECT_EQ(c.subject[6], 1);
    EXPECT_EQ(c.subject[2], 0); // a negative count adds nothing
    EXPECT_EQ(c.subject[0], 1);
    EXPECT_EQ(c.subjectTotal(), 3);
    EXPECT_EQ(c.reason[3], 2); // Elveszett
    EXPECT_EQ(c.reason[5], 1); // Áll. ell. hiány
    EXPECT_EQ(c.reason[2], 1); // Fölös példány
    EXPECT_EQ(c.reason[4], 0);
    // Units total 2 + 1 + 0 + 1 = 4.
    EXPECT_EQ(c.units, 4);
    // value adds prices without multiplying by units: 100 + 50 = 150, while the -5 price and the
    // missing one add nothing.
    EXPECT_DOUBLE_EQ(c.value, 150);
}

// Every text of a printed list line stays between the margins of the landscape page, no cell runs
// into the next one (the value, its currency and the subject class once overlapped), and the
// two-part subject caption is printed whole.
TEST_F(DiscardListTest, ThePrintedListLineFitsThePageAndItsCellsDoNotOverlap)
{
    // One row with every field at its widest tested length, so any overlap shows.
    const QList<QVariantMap> rows { { { "lbetu", "K" }, { "lszam", 123456 }, { "lszam2", 7 },
        { "szerzo", QString(38, QLatin1Char('S')) }, { "cim", QString(66, QLatin1Char('C')) }, { "db", 12345 },
        { "ar", 999999.99 }, { "pnem", "HUF" }, { "szakj", "894.511.14" }, { "raktj", QString(16, QLatin1Char('R')) },
        { "torles", "Áll. ell. hiány" }, { "lhely", QString(20, QLatin1Char('L')) }, { "doktipus", "Könyv" } } };
    reports::stockcontrol::DiscardPrint print;
    print.title = QStringLiteral("SELEJTJEGYZÉK  2024/1 (Könyv)");
    // The second subject caption has two parts around " / ", and each part must appear.
    print.subjects << qMakePair(QStringLiteral("0"), qint64(1))
                   << qMakePair(QStringLiteral("1,2,3 / 908, 92/99"), qint64(2));
    const auto document = reports::stockcontrol::discardList(print, rows);
    ASSERT_FALSE(document.pages.isEmpty());
    const auto& page = document.pages.first();
    // The margin is 10 on either side; 1e-6 absorbs rounding.
    const double right = document.pageSize().width() - 10;

    std::optional<double> top; // the list line: the row of its currency
    for (const auto& item : page.texts) {
        EXPECT_GE(item.rect.left(), 10 - 1e-6) << item.text.toStdString();
        EXPECT_LE(item.rect.right(), right + 1e-6) << item.text.toStdString();
        // The currency text marks the row of the list line.
        if (item.text == QStringLiteral("HUF"))
            top = item.rect.top();
    }
    ASSERT_TRUE(top.has_value());
    QList<platform::report::TextItem> line;
    // Every text at exactly that top belongs to the same line.
    for (const auto& item : page.texts)
        if (qAbs(item.rect.top() - *top) < 1e-6)
            line << item;
    ASSERT_GE(line.size(), 10);
    // Sorted left to right, each cell must end at or before the point where the next one starts.
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.rect.left() < b.rect.left(); });
    for (qsizetype i = 1; i < line.size(); ++i)
        EXPECT_LE(line.at(i - 1).rect.right(), line.at(i).rect.left() + 1e-6)
            << line.at(i - 1).text.toStdString() << " / " << line.at(i).text.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("1,2,3")));
    EXPECT_TRUE(page.contains(QStringLiteral("908, 92/99")));
}

} // namespace
