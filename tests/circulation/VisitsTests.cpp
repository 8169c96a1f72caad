// Visits, internet use and events without widgets: the month list over the visits the desk and
// the form write, the three-year clean-up, the group summary, internet categories and the
// month report's sums.
#include "circulation/Lending.h"
#include "circulation/Visits.h"
#include "db/DbError.h"
#include "support/TestDatabase.h"

using namespace zentar;
using namespace zentar::circulation;

namespace {

// Fixture for the visit and internet functions without widgets; DbTest supplies db, clock and
// dialogs.
class VisitsTest : public test::DbTest {
protected:
    void addReader(int id, const QString& name, const QString& barcode, const QString& department)
    {
        db.exec("insert into olvaso (id, nev, vonalkod, reszleg, keskod, szulido, anev) values (?, ?, ?, ?, 0, ?, ?)",
            { id, name, barcode, department, QDate(2012, 5, 6), "Szabó Éva" });
    }
    // An empty group is stored as NULL, as on a visit the desk writes itself, and every visit is
    // named "Látogató <id>".
    void addVisit(int id, const QDate& date, const QString& group = {}, int children = 0, int adults = 0,
        const QString& department = "Felnőtt")
    {
        db.exec(
            "insert into latogato (id, datum, reszleg, latogato, nev, gyerek, felnott) values (?, ?, ?, ?, ?, ?, ?)",
            { id, date, department, group.isEmpty() ? QVariant() : QVariant(group), QString("Látogató %1").arg(id),
                children, adults });
    }
    int count(const QString& sql, const db::Params& params = {}) { return db.scalar(sql, params).toInt(); }
};

// The desk's automatic visit and a group written by hand both show in the month's list, under
// the list's own column names; the department choice filters, "Egész könyvtár" does not.
TEST_F(VisitsTest, TwoLendingsOfOneReaderOnOneDayGiveOneListedVisit)
{
    addReader(1, "Kiss Anna", "R1", "Felnőtt");
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (1, 'Könyv', 'Jókai Mór', 'Az arany ember')");
    db.exec("insert into kpld (sorszam, id, vonalkod, lszam, statusz) values (1, 1, 'B1', 1, '4 hét')");
    db.exec("insert into kpld (sorszam, id, vonalkod, lszam, statusz) values (2, 1, 'B2', 2, '4 hét')");
    // The session carries the department, the librarian and the clock's day, 2024-03-15, and the
    // desk uses it for both lendings to R1.
    CirculationSession session;
    session.department = "Felnőtt";
    session.librarian = "Kovács Ilona";
    session.today = clock.today();
    lending::Desk desk(db, dialogs, session);
    const QVariantMap reader = *lending::readerByBarcode(db, "R1");
    for (const QString barcode : { "B1", "B2" }) {
        const lending::Copy copy = *lending::copyByBarcode(db, barcode);
        // lend returns an empty string on success; both copies go to the same reader on the same
        // day, due 28 days later.
        ASSERT_EQ(desk.lend(reader, copy, clock.today().addDays(28)), "");
    }
    addVisit(10, QDate(2024, 3, 2), "Osztály", 25, 2, "Gyerek");

    // "Egész könyvtár" and "" both take every department, and the rows come in date order.
    const QList<QVariantMap> all = visits::monthList(db, 2024, 3, "Egész könyvtár");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0]["csoport"].toString(), "Osztály"); // 03.02. before 03.15.
    EXPECT_EQ(all[1]["nev"].toString(), "Kiss Anna");
    EXPECT_EQ(all[1]["datum"].toDate(), QDate(2024, 3, 15));
    // The desk's visit counts as one adult and carries a positive sorszam.
    EXPECT_EQ(all[1]["felnott"].toInt(), 1);
    EXPECT_TRUE(all[1]["sorszam"].toInt() > 0);
    EXPECT_EQ(visits::monthList(db, 2024, 3, "").size(), 2);
    // A department name filters on the visit's department: the desk visit is under "Felnőtt" and
    // the class under "Gyerek".
    ASSERT_EQ(visits::monthList(db, 2024, 3, "Felnőtt").size(), 1);
    EXPECT_EQ(visits::monthList(db, 2024, 3, "Gyerek").size(), 1);
    EXPECT_TRUE(visits::monthList(db, 2024, 2, "").isEmpty());
}

// December runs to January 1: the last evening of the year is in, New Year's Day is not.
TEST_F(VisitsTest, MonthListTakesTheWholeMonthOnly)
{
    // Visits lie on both sides of December's bounds, and only 2 and 3 fall inside.
    addVisit(1, QDate(2023, 11, 30));
    addVisit(2, QDate(2023, 12, 1));
    addVisit(3, QDate(2023, 12, 31));
    addVisit(4, QDate(2024, 1, 1));
    QList<int> ids;
    for (const QVariantMap& row : visits::monthList(db, 2023, 12, ""))
        ids << row["sorszam"].toInt();
    EXPECT_EQ(ids, (QList<int> { 2, 3 }));
}

TEST_F(VisitsTest, CleanUpOnMarchFifteenthDeletesOnlyVisitsBeforeMarchFirstThreeYearsBack)
{
    // The limit is the first day of the same month three years back, so 2024-02-29 gives
    // 2021-02-01 and needs no 29 February.
    EXPECT_EQ(visits::cleanUpLimit(QDate(2024, 3, 15)), QDate(2021, 3, 1));
    EXPECT_EQ(visits::cleanUpLimit(QDate(2024, 1, 1)), QDate(2021, 1, 1));
    EXPECT_EQ(visits::cleanUpLimit(QDate(2024, 2, 29)), QDate(2021, 2, 1));

    addVisit(1, QDate(2019, 6, 1));
    addVisit(2, QDate(2021, 2, 28));
    addVisit(3, QDate(2021, 3, 1));
    addVisit(4, QDate(2024, 3, 15));
    db.exec("insert into latogato (id, datum) values (5, null)"); // no date: not known to be old
    // With the clock at 2024-03-15 the limit is 2021-03-01. Visits 1 and 2 lie before it and are
    // deleted, and the return is the number deleted.
    EXPECT_EQ(visits::deleteOlderThanThreeYears(db, clock.today()), 2);
    QList<int> left;
    for (const QVariantMap& row : db.rows("select id from latogato order by id"))
        left << row["id"].toInt();
    EXPECT_EQ(left, (QList<int> { 3, 4, 5 }));
}

TEST_F(VisitsTest, GroupSummaryCountsListedRowsUnderTheirGroup)
{
    const QStringList groups = visits::groupKinds(db);
    // groupCounts gives one count per kind, in the kinds' order, all zero when there are no rows.
    EXPECT_EQ(groups, (QStringList { "Egyéb", "Osztály", "Óvodai csoport", "Szakkör" }));
    EXPECT_EQ(visits::groupCounts(groups, {}), (QList<int> { 0, 0, 0, 0 }));

    addVisit(1, QDate(2024, 3, 1), "Osztály", 20);
    addVisit(2, QDate(2024, 3, 4), "Osztály", 24);
    addVisit(3, QDate(2024, 3, 8), "Osztály", 18, 1);
    addVisit(4, QDate(2024, 3, 9)); // a reader's automatic visit: no group
    addVisit(5, QDate(2024, 3, 10), "Szakkör", 8);
    addVisit(6, QDate(2024, 3, 11), "Nyugdíjasok"); // a kind no longer kept: counted nowhere
    const QList<QVariantMap> rows = visits::monthList(db, 2024, 3, "");
    ASSERT_EQ(rows.size(), 6);
    // Rows are counted, not people: three "Osztály" rows give 3 despite 62 children, and the
    // ungrouped row and "Nyugdíjasok" count under no kind.
    EXPECT_EQ(visits::groupCounts(groups, rows), (QList<int> { 0, 3, 0, 1 }));
}

TEST_F(VisitsTest, CountsAreWholeNumbersOfAtMostFourDigits)
{
    // An empty value is allowed; any other value must be a whole number from 0 to 9999.
    const struct {
        QVariant value;
        bool fine;
    } cases[]
        = { { QVariant(), true }, { 0, true }, { 9999, true }, { 10000, false }, { -1, false }, { "abc", false } };
    for (const auto& c : cases)
        EXPECT_EQ(visits::countProblem("Gyermekek száma", c.value).isEmpty(), c.fine)
            << c.value.toString().toStdString();
    // The message names the field's label and the refused value.
    EXPECT_EQ(
        visits::countProblem("Gyermekek száma", 12345), "Gyermekek száma 0 és 9999 közötti egész szám lehet: 12345");
}

// A child's use is counted as 'gy', an adult's as 'f'; an unknown barcode writes nothing.
TEST_F(VisitsTest, InternetUseIsStoredWithTheReadersCategory)
{
    addReader(1, "Kis Pisti", "G100", "Gyerek");
    addReader(2, "Nagy Béla", "F200", "Felnőtt");
    // The category check ignores case, and every other department, the empty one included, gives
    // "f".
    EXPECT_EQ(internet::category("Gyerek"), "gy");
    EXPECT_EQ(internet::category("gyerek"), "gy");
    EXPECT_EQ(internet::category("Felnőtt"), "f");
    EXPECT_EQ(internet::category(""), "f");

    QString refusal;
    // The barcode is trimmed before the lookup. The calls return 1 and then 2 for the two stored
    // uses, and 0 when refused, with the reason written to refusal.
    EXPECT_EQ(internet::recordUse(db, QDate(2024, 3, 14), "Gyerek", " G100 ", &refusal), 1);
    EXPECT_EQ(internet::recordUse(db, QDate(2024, 3, 14), "Felnőtt", "F200", &refusal), 2);
    EXPECT_TRUE(refusal.isEmpty());
    const QList<QVariantMap> day = internet::dayList(db, QDate(2024, 3, 14));
    ASSERT_EQ(day.size(), 2);
    EXPECT_EQ(day[0]["olvkod"].toString(), "G100");
    EXPECT_EQ(day[0]["olvkat"].toString().trimmed(), "gy");
    EXPECT_EQ(day[0]["reszleg"].toString(), "Gyerek");
    EXPECT_EQ(day[1]["olvkat"].toString().trimmed(), "f");

    EXPECT_EQ(internet::recordUse(db, QDate(2024, 3, 14), "Gyerek", "X999", &refusal), 0);
    EXPECT_EQ(refusal, "Nincs ilyen vonalkódú olvasó: X999");
    EXPECT_EQ(count("select count(*) from internet"), 2);

    // The name search ignores case, so "nagy" finds Nagy Béla.
    const QList<QVariantMap> found = internet::readersByName(db, "nagy");
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]["vonalkod"].toString(), "F200");
}

// Enough visits for several pages: the sums of children and adults stand after the last row,
// on the last page only.
TEST_F(VisitsTest, MonthReportSumsChildrenAndAdultsOnItsLastPage)
{
    int children = 0;
    int adults = 0;
    // Days run from 1 to 28 through i % 28. Over i = 1..90, i % 5 sums to 180 children (18 runs of
    // 1+2+3+4) and i % 2 sums to 45 adults, and every third visit is an "Osztály" row.
    for (int i = 1; i <= 90; ++i) {
        addVisit(i, QDate(2024, 3, 1 + i % 28), i % 3 ? QString() : QString("Osztály"), i % 5, i % 2);
        children += i % 5;
        adults += i % 2;
    }
    const QList<QVariantMap> rows = visits::monthList(db, 2024, 3, "");
    // layout spreads the month report over landscape pages for these rows.
    const auto document = platform::report::layout(visits::monthReport(2024, 3), rows);
    ASSERT_GE(document.pages.size(), 2);
    EXPECT_EQ(document.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(document.pages.first().contains("Látogató lista   2024. március"));
    EXPECT_TRUE(document.pages.first().contains("Csoport megnevezése"));
    for (int p = 0; p + 1 < document.pages.size(); ++p)
        EXPECT_FALSE(document.pages[p].contains("Összesen:")) << p;
    QString sumLine;
    // The last line on the last page that contains "Összesen:" is kept, and simplified collapses
    // the column spacing so it reads "Összesen: 180 45".
    for (const QString& line : document.pages.last().lines()) {
        if (line.contains("Összesen:"))
            sumLine = line;
    }
    EXPECT_EQ(sumLine.simplified(), QString("Összesen: %1 %2").arg(children).arg(adults));
}

} // namespace
