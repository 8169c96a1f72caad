/*
 * Checks the rules of the cardex, holdings and invoice classes against a test database: how the
 * next issue of a subscription and year is started or stored, which issue rows may be deleted,
 * where an issue number falls in the overview grid, which numbers are missing, which titles a list
 * shows and how a typed list year is read, and how invoices are numbered, listed and totalled. The
 * fixtures seed one title with two subscriptions and bind the cardex or invoice statements to a
 * row set before the calls that edit it. Each test then reads the stored rows back with plain SQL.
 */
#include "db/RowSet.h"
#include "periodicals/Cardex.h"
#include "periodicals/Holdings.h"
#include "periodicals/Invoices.h"
#include "support/TestDatabase.h"

using namespace zentar;
using namespace zentar::periodicals;
using zentar::test::DbTest;

namespace {

// Title 7 has two subscriptions, 3 and 4, so each test can show that issues of the other
// subscription are left out.
class CardexTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.exec("insert into periodika (id, fc) values (7, 'Hetek')");
        db.exec("insert into pelofiz (id, ujsagid, lhely) values (3, 7, 'Olvasóterem')");
        db.exec("insert into pelofiz (id, ujsagid, lhely) values (4, 7, 'Raktár')");
        // Binds the cardex statements to the shared row set once; open, nextIssue and save in the
        // tests work on this same set without binding it again.
        Cardex::setStatements(rows);
    }
    // Each call takes the next key from lastId, so the first issue stored here has key 101; the
    // key a later save picks is one above the highest stored, e.g. 103 after 101 and 102.
    void addIssue(int subscription, int year, int number, double price = 350, const char* volume = "XXVIII.")
    {
        db.exec("insert into pcardex (id, ujsagid, elofizid, ev, evfolyam, szam1, ar) values (?, 7, ?, ?, ?, ?, ?)",
            { ++lastId, subscription, year, QString::fromUtf8(volume), number, price });
    }
    int lastId = 100;
    db::RowSet rows { db };
    // The librarian name and date that a save writes into kvtaros and datum.
    const Stamp stamp { QStringLiteral("Kiss Anna"), QDate(2024, 3, 15) };
};

TEST_F(CardexTest, TheFirstIssueOfANewYearIsNumberOneOfTheYearFieldAndWaitsToBeCompleted)
{
    // Neither row is a 2024 issue of subscription 3, so there is nothing to copy and nextIssue
    // must start an empty row of its own.
    addIssue(3, 2023, 52); // last year's issues and another subscription's do not count
    addIssue(4, 2024, 9);
    Cardex cardex(db);
    cardex.open(rows, 7, 3, 2024, Cardex::Order::Newest);
    EXPECT_EQ(cardex.nextIssue(rows, 7, 3, 2024, stamp), Cardex::Next::Started);
    EXPECT_EQ(rows.state(), db::RowSet::State::Insert);
    EXPECT_EQ(rows.value("ev").toInt(), 2024);
    EXPECT_EQ(rows.value("szam1").toInt(), 1);
    // Started means the row only exists in the row set until save is called.
    EXPECT_EQ(db.scalar("select count(*) from pcardex where elofizid = 3 and ev = 2024").toInt(), 0);

    rows.setValue("evfolyam", QStringLiteral("XXIX."));
    rows.setValue("ar", 390);
    // Save fills in the title key from its arguments and the librarian and date from the stamp;
    // the test only typed volume and price.
    cardex.save(rows, 7, 3, stamp);
    const QVariantMap stored = db.rows("select * from pcardex where elofizid = 3 and ev = 2024").value(0);
    EXPECT_EQ(stored["szam1"].toInt(), 1);
    EXPECT_EQ(stored["ujsagid"].toInt(), 7);
    EXPECT_EQ(stored["kvtaros"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(stored["datum"].toDate(), QDate(2024, 3, 15));
    // Keys 101 and 102 were taken by addIssue, so the saved row gets 103.
    EXPECT_EQ(stored["id"].toInt(), 103);
}

TEST_F(CardexTest, TheNextIssueCopiesTheHighestOfTheSubscriptionAndYearAndIsStoredAtOnce)
{
    // Stored in shuffled order so the copy must come from the highest szam1 (5), not from the last
    // row inserted (4).
    for (int n : { 3, 1, 5, 2, 4 })
        addIssue(3, 2024, n);
    addIssue(3, 2023, 40, 300, "XXVII."); // other years and subscriptions stay out
    addIssue(4, 2024, 30, 500, "XXX.");
    // Gives issue 5 a szam text so the test can see that szam is copied with the volume and price.
    db.exec("update pcardex set szam = '4-5' where elofizid = 3 and ev = 2024 and szam1 = 5");
    // A row without szam1 and with a higher price; it must not be taken as the highest issue, and
    // its key 200 sets the next key to 201.
    db.exec("insert into pcardex (id, ujsagid, elofizid, ev, szam, ar) values (200, 7, 3, 2024, 'különszám', 900)");
    Cardex cardex(db);
    cardex.open(rows, 7, 3, 2024, Cardex::Order::Newest);

    // Stored means the new row is written at once and the row set leaves edit mode, unlike
    // Started.
    EXPECT_EQ(cardex.nextIssue(rows, 7, 3, 2024, stamp), Cardex::Next::Stored);
    EXPECT_FALSE(rows.isEditing());
    const QVariantMap stored = db.rows("select * from pcardex where elofizid = 3 and szam1 = 6").value(0);
    EXPECT_EQ(stored["ev"].toInt(), 2024);
    EXPECT_EQ(stored["evfolyam"].toString(), QStringLiteral("XXVIII."));
    EXPECT_EQ(stored["szam"].toString(), QStringLiteral("4-5"));
    EXPECT_EQ(stored["ar"].toDouble(), 350.0);
    EXPECT_EQ(stored["kvtaros"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(stored["datum"].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(stored["ujsagid"].toInt(), 7);
    EXPECT_EQ(stored["id"].toInt(), 201);

    // A free issue (price 0) passes no price on.
    db.exec("update pcardex set ar = 0 where id = 201");
    // Issue 6 now has price 0, so issue 7 is stored with a null price instead of 0.
    cardex.nextIssue(rows, 7, 3, 2024, stamp);
    EXPECT_TRUE(db.scalar("select ar from pcardex where elofizid = 3 and szam1 = 7").isNull());
    // issueNumbers lists the numbers in ascending order and leaves out row 200, which has no
    // szam1; years lists newest first.
    EXPECT_EQ(cardex.issueNumbers(7, 3, 2024), (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(cardex.years(7), (QList<int> { 2024, 2023 }));
}

TEST_F(CardexTest, OnlyAnIssueWithYearAndNumberMayBeDeleted)
{
    addIssue(3, 2024, 1);
    // A supplement row with szam1 0, which counts as having no number.
    db.exec("insert into pcardex (id, ujsagid, elofizid, ev, szam, szam1) values (300, 7, 3, 2024, 'melléklet', 0)");
    Cardex cardex(db);
    cardex.open(rows, 7, 3, 2024, Cardex::Order::ByVolume);
    ASSERT_EQ(rows.count(), 2);
    QStringList removable;
    for (int i = 0; i < rows.count(); ++i) {
        rows.setCurrentIndex(i);
        // removable's result is printed as 1 or 0 next to the issue number.
        removable << QStringLiteral("%1:%2").arg(rows.value("szam1").toInt()).arg(Cardex::removable(rows));
    }
    // Sorted because the test does not depend on the order ByVolume puts the two rows in.
    removable.sort();
    EXPECT_EQ(removable, (QStringList { "0:0", "1:1" }));
}

TEST(CardexOverview, IssuesFillRowsOfTwentyFiveAndStopAfterThreeHundredSeventyFive)
{
    // Number n lands in column (n-1) % 25 and row (n-1) / 25 (x is the column, y the row): 51
    // gives (0, 2), 375 gives (24, 14); numbers above 375 or below 1 have no cell.
    const std::pair<int, std::optional<QPoint>> cases[] = {
        { 1, QPoint(0, 0) },
        { 25, QPoint(24, 0) },
        { 26, QPoint(0, 1) },
        { 51, QPoint(0, 2) },
        { 375, QPoint(24, 14) },
        { 376, std::nullopt },
        { 0, std::nullopt },
        { -3, std::nullopt },
    };
    for (const auto& [number, cell] : cases)
        EXPECT_EQ(Cardex::overviewCell(number), cell) << number;
}

TEST(HoldingsGaps, NumbersMissingBetweenTheFirstAndTheLastReceived)
{
    // Only numbers between the smallest and the largest received count as missing; input order
    // does not matter ({5, 1} gives 2, 3, 4), and duplicates and zeros add nothing.
    const std::pair<QList<int>, QList<int>> cases[] = {
        { { 1, 2, 4, 5 }, { 3 } },
        { { 1, 2, 3, 4, 5 }, {} },
        { { 5, 1 }, { 2, 3, 4 } },
        { { 3, 3, 5 }, { 4 } }, // two subscriptions receiving the same issue
        { { 0, 0, 2, 4 }, { 3 } }, // rows without a number (supplements) are no issue
        { { 7 }, {} },
        { {}, {} },
    };
    for (const auto& [received, missing] : cases)
        EXPECT_EQ(Holdings::gaps(received), missing) << "received " << received.size() << " numbers";
}

TEST_F(CardexTest, HoldingsListTitlesOfAYearTheCurrentOnesOrAllAndTheGapsOfATitle)
{
    // Title 8 has a megszun year and title 9 an empty one, so the current-titles list can tell
    // them apart; title 7 has none at all.
    db.exec("insert into periodika (id, fc, megszun, elofizar) values (8, 'Alföld', '1999', 1200.75)");
    db.exec("insert into periodika (id, fc, megszun) values (9, 'Új Tükör', '')");
    for (int n : { 1, 2, 4, 5 })
        addIssue(n == 4 ? 4 : 3, 2024, n); // the gap is counted over all subscriptions
    addIssue(3, 2023, 1);
    Holdings holdings(db);
    db::RowSet titles(db);
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < titles.count(); ++i)
            out << titles.valueAt(i, "fc").toString();
        return out;
    };
    // With a year, only titles with issues in that year are listed; the 2023 issue does not bring
    // in any other title.
    holdings.openTitles(titles, 2024, false);
    EXPECT_EQ(listed(), QStringList { "Hetek" });
    // Without a year and with true, title 8 is left out (it has a megszun year) while 7 and 9
    // stay; with false every title is listed, ordered by fc.
    holdings.openTitles(titles, std::nullopt, true);
    EXPECT_EQ(listed(), (QStringList { "Hetek", "Új Tükör" }));
    holdings.openTitles(titles, std::nullopt, false);
    EXPECT_EQ(listed(), (QStringList { "Alföld", "Hetek", "Új Tükör" }));

    EXPECT_EQ(holdings.gaps(7, 2024), QList<int> { 3 });
    addIssue(4, 2024, 3);
    EXPECT_EQ(holdings.gaps(7, 2024), QList<int> {});
    // A year without issues has no first or last number, so there is no gap.
    EXPECT_EQ(holdings.gaps(7, 2022), QList<int> {});

    QList<QVariantMap> all;
    for (int i = 0; i < titles.count(); ++i)
        all << titles.rowAt(i);
    // A title with elofizar gets a "|" and the whole part of its price (1200 for 1200.75); titles
    // without a price are just the title.
    EXPECT_EQ(Holdings::fileLines(all), (QStringList { "Alföld|1200", "Hetek", "Új Tükör" }));
    // The rows are in fc order, so index 1 is title 7; its title is made 90 characters long.
    all[1]["fc"] = QString(90, QLatin1Char('x'));
    const QStringList printed = Holdings::printLines(all);
    EXPECT_EQ(printed.value(0), QStringLiteral("8.   Alföld"));
    // Each printed line is the key with a dot, padded to five characters, followed by the title
    // cut to 75 characters.
    EXPECT_EQ(printed.value(1), QStringLiteral("7.   ") + QString(75, QLatin1Char('x')));
}

TEST(HoldingsYear, TheListYearIsEmptyOrAFourDigitYear)
{
    // The text is trimmed first; empty means no year and still counts as parsed, four digits give
    // that year, and anything else gives no year and parsed false.
    const std::tuple<const char*, bool, std::optional<int>> cases[] = {
        { "", true, std::nullopt },
        { "  ", true, std::nullopt },
        { "2024", true, 2024 },
        { " 1999 ", true, 1999 },
        { "24", false, std::nullopt },
        { "év", false, std::nullopt },
        { "20245", false, std::nullopt },
    };
    for (const auto& [text, ok, year] : cases) {
        bool parsed = false;
        EXPECT_EQ(Holdings::typedYear(QString::fromUtf8(text), &parsed), year) << text;
        EXPECT_EQ(parsed, ok) << text;
    }
}

class InvoiceTest : public DbTest {
protected:
    // Every invoice has the same supplier and the invoice number "SZ-" followed by its key.
    void addInvoice(int id, const QDate& date, int number, const QVariant& amount = 1000)
    {
        db.exec("insert into perkiadas (id, datum, sorszam, szallito, szlaszam, ar1) values (?, ?, ?, 'Lapker', ?, ?)",
            { id, date, number, QStringLiteral("SZ-%1").arg(id), amount });
    }
};

TEST_F(InvoiceTest, InvoicesAreNumberedWithinTheirYearFromFirstToLastDay)
{
    addInvoice(1, QDate(2024, 1, 1), 1);
    addInvoice(2, QDate(2024, 2, 10), 2);
    addInvoice(3, QDate(2024, 12, 31), 3);
    addInvoice(4, QDate(2025, 1, 1), 1);
    // A late-December invoice with a high number; it belongs to 2023 and must not raise the 2024
    // number.
    addInvoice(5, QDate(2023, 12, 31), 9);
    Invoices invoices(db);
    // The next number is one above the highest sorszam dated in that year: 3 + 1 for 2024, 1 for a
    // year with no invoices.
    EXPECT_EQ(invoices.nextNumber(2024), 4);
    EXPECT_EQ(invoices.nextNumber(2022), 1);
    EXPECT_EQ(invoices.nextNumber(2025), 2);

    db::RowSet rows(db);
    // Needed here because append and save follow; the next test only opens and reads.
    Invoices::setStatements(rows);
    invoices.open(rows, 2024);
    QList<int> ids;
    for (int i = 0; i < rows.count(); ++i)
        ids << rows.valueAt(i, "id").toInt();
    EXPECT_EQ(ids, (QList<int> { 1, 2, 3 })); // 1 January belongs to its year

    // "Új": today in the year listed, else that year's last day; the key when it is stored.
    invoices.append(rows, 2024, QDate(2024, 3, 15));
    EXPECT_EQ(rows.value("datum").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(rows.value("sorszam").toInt(), 4);
    rows.setValue("szallito", QStringLiteral("Posta"));
    invoices.save(rows);
    // Keys 1 to 5 are taken, so the saved invoice is stored as 6.
    EXPECT_EQ(db.scalar("select sorszam from perkiadas where id = 6").toInt(), 4);
    invoices.open(rows, 2022);
    // Today is not in 2022, so the new row is dated the last day of 2022 and numbered 1.
    invoices.append(rows, 2022, QDate(2024, 3, 15));
    EXPECT_EQ(rows.value("datum").toDate(), QDate(2022, 12, 31));
    EXPECT_EQ(rows.value("sorszam").toInt(), 1);
}

TEST_F(InvoiceTest, TheSavedListEndsWithTheTotalOfThePositiveAmounts)
{
    addInvoice(1, QDate(2024, 1, 1), 1, 1250.5);
    addInvoice(2, QDate(2024, 2, 10), 2, QVariant());
    addInvoice(3, QDate(2024, 3, 1), 3, -100);
    db.exec("update perkiadas set szallito = null, szlaszam = null where id = 3");
    Invoices invoices(db);
    db::RowSet rows(db);
    invoices.open(rows, 2024);
    QList<QVariantMap> listed;
    for (int i = 0; i < rows.count(); ++i)
        listed << rows.rowAt(i);
    // Only positive amounts are added: the null amount and the -100 are skipped, leaving 1250.5.
    EXPECT_EQ(Invoices::total(listed), 1250.5);
    // Two empty lines and the heading come first; each invoice line is the dotted date, its number
    // with a dot, then supplier, invoice number and amount only when set (invoice 3 has none and
    // ends after "3. "); the total line comes last.
    EXPECT_EQ(Invoices::fileLines(listed),
        (QStringList { "", "", "          Megrendelés lista", "2024.01.01. 1.  Lapker  Számlaszám: SZ-1  Ár1: 1250.5",
            "2024.02.10. 2.  Lapker  Számlaszám: SZ-2", "2024.03.01. 3. ", "Összesen: 1250.5" }));
}

} // namespace
