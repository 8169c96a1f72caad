// The stock check's rules: shortage lists, copies found, discard lists made from the shortage,
// written-off marks and scanning, against a real database.
#include "stockcontrol/StockCheck.h"
#include "stockcontrol/StockFixture.h"

using namespace zentar;
namespace sc = stockcontrol::stockcheck;

namespace {

// Every request from this fixture asks about type Könyv, year 2024 and owner OWN, so the copies
// below are short or found only when they match all three.
class StockCheckTest : public test::StockTest {
protected:
    // The location defaults to sc::wholeLibrary(); a shelf name such as "Gyerek" narrows both the
    // shortage list and the found count to copies shelved there.
    sc::Request request(const QString& location = sc::wholeLibrary())
    {
        sc::Request r;
        r.type = QStringLiteral("Könyv");
        r.year = QStringLiteral("2024");
        r.owner = QStringLiteral("OWN");
        r.location = location;
        return r;
    }
    // Rows are reduced to their lszam values, kept in the order the function returned them, so
    // whole lists can be compared at once.
    QList<qint64> numbers(const QList<QVariantMap>& rows)
    {
        QList<qint64> n;
        for (const QVariantMap& row : rows)
            n << row.value(QStringLiteral("lszam")).toLongLong();
        return n;
    }
};

// Traced for Könyv/2024/OWN: copy 1 was never checked, copy 3 was last seen in 2023, copy 5 only
// stands on another shelf and copy 7 has no status, so all four are short. Copy 2 was seen this
// year, copy 4 belongs to OTHER, copy 6 is written off and copy 8 is AV, so none of these is
// short.
TEST_F(StockCheckTest, TheShortageListsEveryOwnCopyNotSeenThatYearUntilItIsScanned)
{
    const int record = addRecord(QStringLiteral("Arany János"), QStringLiteral("Toldi"));
    addCopy(record, 1, QStringLiteral("B1")); // never checked
    addCopy(record, 2, QStringLiteral("B2"), {}, QStringLiteral("Felnőtt"), QStringLiteral("OWN"),
        QStringLiteral("2024")); // seen this year
    addCopy(
        record, 3, QStringLiteral("B3"), {}, QStringLiteral("Felnőtt"), QStringLiteral("OWN"), QStringLiteral("2023"));
    addCopy(record, 4, QStringLiteral("B4"), {}, QStringLiteral("Felnőtt"), QStringLiteral("OTHER")); // another owner
    addCopy(record, 5, QStringLiteral("B5"), {}, QStringLiteral("Gyerek"));
    const int lost = addCopy(record, 6, QStringLiteral("B6"));
    // The written-off status keeps copy 6 out of every list below, including the all-types stock
    // list, yet scanning B6 still recognises it.
    db.exec(QStringLiteral("update kpld set statusz = 'Selejtezve' where sorszam = ?"), { lost });
    const int noStatus = addCopy(record, 7, QStringLiteral("B7"));
    // A null status does not exclude a copy: copy 7 stays in both the shortage and the stock list.
    db.exec(QStringLiteral("update kpld set statusz = null where sorszam = ?"), { noStatus });
    const int av = addRecord(QStringLiteral("Film"), QStringLiteral("Film"), QStringLiteral("AV"));
    addCopy(av, 8, QStringLiteral("B8"));

    EXPECT_EQ(numbers(sc::shortageList(db, request())), QList<qint64>({ 1, 3, 5, 7 }));
    EXPECT_EQ(numbers(sc::shortageList(db, request(QStringLiteral("Gyerek")))), QList<qint64>({ 5 }));
    EXPECT_EQ(numbers(sc::stockList(db, sc::wholeLibrary())), QList<qint64>({ 1, 2, 3, 4, 5, 7, 8 }));
    EXPECT_EQ(sc::found(db, request()).count, 1);
    EXPECT_EQ(sc::found(db, request(QStringLiteral("Gyerek"))).count, 0);

    // Scanning: seen, then twice, an unknown barcode, another owner's copy, a written-off copy.
    const struct {
        const char* barcode;
        sc::ScanResult::Kind kind;
        const char* message;
    } scans[] = {
        { "B1", sc::ScanResult::Kind::Seen, "" },
        { " B1 ", sc::ScanResult::Kind::Twice, "Már beolvasva: B1" },
        { "X99", sc::ScanResult::Kind::Unknown, "Ismeretlen vonalkód: X99" },
        { "B4", sc::ScanResult::Kind::OtherOwner, "Más tulajdonos példánya (OTHER): B4" },
        { "B6", sc::ScanResult::Kind::WrittenOff, "Selejtezett példány: B6" },
        { "B5", sc::ScanResult::Kind::Seen, "" },
    };
    for (const auto& s : scans) {
        const sc::ScanResult result
            = sc::scan(db, QString::fromLatin1(s.barcode), QStringLiteral("2024"), QStringLiteral("OWN"));
        EXPECT_EQ(result.kind, s.kind) << s.barcode;
        EXPECT_EQ(result.message, QString::fromUtf8(s.message)) << s.barcode;
    }
    // All six scans leave a row in alell, whatever their outcome, and the ids run from 1 without
    // gaps.
    EXPECT_EQ(count(QStringLiteral("select count(*) from alell")), 6);
    EXPECT_EQ(db.scalar(QStringLiteral("select max(id) from alell")).toInt(), 6);
    // Scanning another owner's copy does not stamp it as seen.
    EXPECT_EQ(db.scalar(QStringLiteral("select alldatum from kpld where sorszam = 4")).toString(), QString());
    // The Seen scans of B1 and B5 take those copies off the shortage. Found becomes 3 (copies 2, 1
    // and 5), and text() shows the count and the summed record prices: 3 × 1000 gives "3 db
    // 3000,-Ft".
    EXPECT_EQ(numbers(sc::shortageList(db, request())), QList<qint64>({ 3, 7 }));
    EXPECT_EQ(sc::found(db, request()).count, 3);
    EXPECT_EQ(sc::found(db, request()).text(), QStringLiteral("3 db  3000,-Ft"));
}

TEST_F(StockCheckTest, MakingADiscardListTwiceGivesTheSameListAndContinuingAppends)
{
    const int record = addRecord(QStringLiteral("Jókai Mór"), QStringLiteral("A kőszívű ember fiai"));
    addCopy(record, 10, QStringLiteral("B10"), QStringLiteral("K"));
    addCopy(record, 11, QStringLiteral("B11"));
    // This AV line sits on the same list name and must survive a Make for Könyv.
    addListLine(QStringLiteral("2024/"), 99, QStringLiteral("AV")); // another type on the same list stays
    const QList<QVariantMap> shortage = sc::shortageList(db, request());
    ASSERT_EQ(shortage.size(), 2);

    auto lines = [&] {
        return db.rows(QStringLiteral("select sorszam, lbetu, lszam, cim, db, ar, pnem, torles, doktipus from selejtj "
                                      "where jegyzek = '2024/' and doktipus = 'Könyv' order by sorszam"));
    };
    sc::makeDiscardList(db, QStringLiteral("2024/"), QStringLiteral("Könyv"), shortage, sc::Mode::Make);
    const auto first = lines();
    // A second Make for the same list and type replaces that type's lines instead of adding to
    // them, so the result is identical.
    sc::makeDiscardList(db, QStringLiteral("2024/"), QStringLiteral("Könyv"), shortage, sc::Mode::Make);
    EXPECT_EQ(lines(), first);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0]["sorszam"].toInt(), 1);
    // Copy 11 has no letter, so it comes before K10; line numbers start at 1.
    EXPECT_EQ(first[0]["lszam"].toInt(), 11); // no letter comes first
    EXPECT_EQ(first[1]["lbetu"].toString(), QStringLiteral("K"));
    EXPECT_EQ(first[0]["cim"].toString(), QStringLiteral("A kőszívű ember fiai"));
    EXPECT_EQ(first[0]["db"].toInt(), 1);
    // The price comes from the record (1000 by default), and the removal reason is fixed for lines
    // made from a shortage.
    EXPECT_DOUBLE_EQ(first[0]["ar"].toDouble(), 1000);
    EXPECT_EQ(first[0]["pnem"].toString(), QStringLiteral("HUF"));
    EXPECT_EQ(first[0]["torles"].toString(), QStringLiteral("Áll. ell. hiány"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from selejtj where doktipus = 'AV'")), 1);

    // Continue appends after the highest existing line number, giving sorszam 3, even though lszam
    // 10 is already on the list.
    sc::makeDiscardList(db, QStringLiteral("2024/"), QStringLiteral("Könyv"), shortage.mid(1), sc::Mode::Continue);
    const auto continued = lines();
    ASSERT_EQ(continued.size(), 3);
    EXPECT_EQ(continued[2]["sorszam"].toInt(), 3);
    EXPECT_EQ(continued[2]["lszam"].toInt(), 10);
    // Every line got a key of its own.
    EXPECT_EQ(count(QStringLiteral("select count(distinct id) from selejtj")), 4);

    // "Ellenőrzés": the listed copies that stand on a discard list are marked written off.
    EXPECT_EQ(sc::markWrittenOff(db, sc::stockList(db, sc::wholeLibrary())), 2);
    const auto marked = db.rows(QStringLiteral("select statusz, megj from kpld order by lszam"));
    EXPECT_EQ(marked[0]["statusz"].toString(), QStringLiteral("Selejtezve"));
    EXPECT_EQ(marked[0]["megj"].toString(), QStringLiteral("Selejtjegyzék: 2024/"));
    EXPECT_TRUE(sc::stockList(db, sc::wholeLibrary()).isEmpty());
    EXPECT_EQ(sc::defaultListName(2024), QStringLiteral("2024/"));
}

} // namespace
