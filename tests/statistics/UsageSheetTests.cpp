// The usage sheet's counts, its printed sheet, the yearly grid and the year's top lists.
#include "StatisticsFixture.h"

#include "platform/GridCsv.h"
#include "retrieval/SearchCounter.h"
#include "statistics/UsageSheet.h"

#include <QFile>

using namespace zentar;
using namespace zentar::statistics;
using usage::Day;

namespace {

// Uses the statistics fixture unchanged.
class UsageSheetTest : public test::StatisticsTest { };

// Days are numbered from 1, so day d sits at index d - 1.
const Day& dayOf(const QList<Day>& days, int d)
{
    return days.at(d - 1);
}

TEST_F(UsageSheetTest, MonthHasOneRowPerDayByTheLeapYearRule)
{
    // 2000 is divisible by 400 and has 29 February days; 2100 is divisible by 100 but not by 400
    // and has 28.
    const struct {
        int year, month, days;
    } cases[]
        = { { 2024, 2, 29 }, { 2023, 2, 28 }, { 2000, 2, 29 }, { 2100, 2, 28 }, { 2024, 4, 30 }, { 2024, 12, 31 } };
    // No rows are written, so only the number of days and the first and last day numbers are under
    // test.
    for (const auto& c : cases) {
        const QList<Day> days = usage::countMonth(db, c.year, c.month, QStringLiteral("Felnőtt"));
        ASSERT_EQ(days.size(), c.days) << c.year << "." << c.month;
        EXPECT_EQ(days.first().day, 1);
        EXPECT_EQ(days.last().day, c.days);
    }
}

TEST_F(UsageSheetTest, BorrowersAreDistinctReadersAndDocumentsAreEvents)
{
    addReader(1, "Kiss Anna", "Felnőtt");
    addReader(2, "Nagy Béla", "Felnőtt");
    addReader(3, "Kis Pisti", "Gyerek");
    const QDate day(2024, 3, 5);
    // Reader 1 borrows twice and reader 2 once on the 5th: two distinct borrowers, three
    // documents.
    addLoan(1, day, "Felnőtt");
    addLoan(1, day, "Felnőtt");
    addLoan(2, day, "Felnőtt");
    addLoan(3, day, "Gyerek");
    addLoan(1, QDate(2024, 4, 1), "Felnőtt"); // next month
    // listMonth counts like countMonth and also writes the month into the work table that
    // sheetRows reads.
    const QList<Day> adults = usage::listMonth(db, 2024, 3, "Felnőtt");
    EXPECT_EQ(dayOf(adults, 5)[usage::Kolcsf], 2);
    EXPECT_EQ(dayOf(adults, 5)[usage::Kdf], 3);
    EXPECT_EQ(dayOf(adults, 5)[usage::Kolcsgy], 0); // the child borrowed in another department
    // Day 31 exists in March but has no loans.
    EXPECT_EQ(dayOf(adults, 31)[usage::Kdf], 0);
    // The work table holds the month: zeros as nulls, the day's figures as counted.
    const auto rows = usage::sheetRows(db);
    // One row per March day; index 4 is day 5.
    ASSERT_EQ(rows.size(), 31);
    EXPECT_EQ(rows.at(4).value("kolcsf").toInt(), 2);
    EXPECT_EQ(rows.at(4).value("kdf").toInt(), 3);
    EXPECT_TRUE(rows.at(4).value("kolcsgy").isNull());
    EXPECT_TRUE(rows.at(0).value("kdf").isNull());
}

TEST_F(UsageSheetTest, EveryFigureComesFromItsTableAndDepartment)
{
    const QDate day(2024, 3, 8);
    // Registrations count by department: only the Gyerek reader registered on the 8th gives
    // Beiratk 1.
    addReader(1, "Kiss Anna", "Gyerek", day);
    addReader(2, "Nagy Béla", "Felnőtt", day);
    // Visit rows of one day and department add up: 12 + 3 = 15 children and 2 + 0 = 2 adults; the
    // Felnőtt row's 7 is left out.
    addVisit(day, "Gyerek", 12, 2);
    addVisit(day, "Gyerek", 3, 0);
    addVisit(day, "Felnőtt", 0, 7);
    // Internet uses split by olvkat: 'gy' counts under Inetgy and 'f' under Inetf.
    db.exec("insert into internet (id, datum, reszleg, olvkod, olvkat) values (1, ?, 'Gyerek', 'B1', 'gy')", { day });
    db.exec("insert into internet (id, datum, reszleg, olvkod, olvkat) values (2, ?, 'Gyerek', 'B9', 'f')", { day });
    db.exec("insert into rendezveny (id, datum, reszleg, cim, tipus, gyerek, felnott) values (1, ?, 'Gyerek', "
            "'Mesedélután', 'k', 25, 4)",
        { day });
    db.exec("insert into keresstat (datum, keresolv, kerkt) values (?, 6, 2)", { day });
    const QList<Day> days = usage::countMonth(db, 2024, 3, QStringLiteral("Gyerek"));
    const Day& d = dayOf(days, 8);
    EXPECT_EQ(d[usage::Beiratk], 1);
    EXPECT_EQ(d[usage::Lgy], 15);
    EXPECT_EQ(d[usage::Lf], 2);
    EXPECT_EQ(d[usage::Inetgy], 1);
    EXPECT_EQ(d[usage::Inetf], 1);
    EXPECT_EQ(d[usage::Rgy], 25);
    EXPECT_EQ(d[usage::Rf], 4);
    EXPECT_EQ(d[usage::Kerolv], 6); // searches are the library's, whatever the department
    EXPECT_EQ(d[usage::Kerkv], 2);
    // Figures stay on their own day: the 9th has no visits.
    EXPECT_EQ(dayOf(days, 9)[usage::Lgy], 0);
}

TEST_F(UsageSheetTest, EmptyDepartmentCountsOnlyRowsWithoutDepartment)
{
    const QDate day(2024, 3, 4);
    addReader(1, "Kiss Anna", "Felnőtt");
    addLoan(1, day, "Felnőtt");
    // An empty department string counts as having no department.
    addLoan(1, day, "");
    // A loan with a null department counts too; with the empty-string loan that makes Kdf 2 for
    // the empty selection.
    db.exec("insert into kolcsdok (id, olvid, olvkat, datum, reszleg) values (99, 1, 'f', ?, null)", { day });
    addVisit(day, "", 0, 4);
    addVisit(day, "Felnőtt", 0, 9);
    // An empty QString selects only rows with no department, not every department.
    const QList<Day> empty = usage::countMonth(db, 2024, 3, QString());
    EXPECT_EQ(dayOf(empty, 4)[usage::Kdf], 2);
    EXPECT_EQ(dayOf(empty, 4)[usage::Lf], 4);
    const QList<Day> adults = usage::countMonth(db, 2024, 3, QStringLiteral("Felnőtt"));
    EXPECT_EQ(dayOf(adults, 4)[usage::Kdf], 1);
    EXPECT_EQ(dayOf(adults, 4)[usage::Lf], 9);
    // A department with no rows gives zeros, not an error.
    const QList<Day> unknown = usage::countMonth(db, 2024, 3, QStringLiteral("Zene"));
    EXPECT_EQ(dayOf(unknown, 4)[usage::Kdf], 0);
}

TEST_F(UsageSheetTest, MonthWithoutActivityPrintsEmptyCellsAndZeroSums)
{
    // listMonth fills the work table with February for sheetRows; nothing was added, so every
    // figure is zero.
    usage::listMonth(db, 2024, 2, QStringLiteral("Gyerek"));
    const auto doc = platform::report::layout(
        usage::sheetReport("Városi Könyvtár", 2024, 2, "Gyerek", true), usage::sheetRows(db));
    ASSERT_EQ(doc.orientation, QPageLayout::Landscape);
    QStringList lines;
    for (const auto& page : doc.pages)
        lines << page.lines();
    EXPECT_TRUE(lines.contains("Városi Könyvtár    2024. Február   Gyerek részleg")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Napi adatgyűjtő lap I.    Könyvtárhasználat statisztika"));
    EXPECT_TRUE(
        lines.contains("Napok Beiratkozók Kölcsönzők Kölcsönzött dok. Látogatók száma Rendezvényeken résztvevők "
                       "Internet haszn. Keresések száma"));
    // Each GY/F pair stands under its two-line heading; the search columns have Olvasó and
    // Könyvtáros instead.
    EXPECT_TRUE(lines.contains("száma GY F GY F GY F GY F GY F Olvasó Könyvtáros"));
    // Day 29 is the last row of February 2024, so 30 must not be printed.
    EXPECT_TRUE(lines.contains("29"));
    EXPECT_FALSE(lines.contains("30"));
    // Thirteen sums: one for registrations, five GY/F pairs and two search columns, 1 + 10 + 2 =
    // 13.
    EXPECT_TRUE(lines.contains("Össz: 0 0 0 0 0 0 0 0 0 0 0 0 0")) << lines.join('\n').toStdString();
}

TEST_F(UsageSheetTest, SheetPrintsDayFiguresUnderTheirHeadingsAndSums)
{
    addReader(1, "Kiss Anna", "Felnőtt");
    addLoan(1, QDate(2024, 3, 5), "Felnőtt");
    addLoan(1, QDate(2024, 3, 6), "Felnőtt");
    addVisit(QDate(2024, 3, 6), "Felnőtt", 0, 3);
    usage::listMonth(db, 2024, 3, QStringLiteral("Felnőtt"));
    // The title here is empty and the last argument false; the heading still carries year, month
    // and department.
    const auto doc = platform::report::layout(usage::sheetReport("", 2024, 3, "Felnőtt", false), usage::sheetRows(db));
    QStringList lines;
    for (const auto& page : doc.pages)
        lines << page.lines();
    EXPECT_TRUE(lines.filter("2024. Március   Felnőtt").size() == 1) << lines.join('\n').toStdString();
    // Zero cells print nothing, so day 6 shows only its non-zero figures.
    EXPECT_TRUE(lines.contains("6 1 1 3")); // day, borrowers F, documents F, visitors F
    // Borrowers are summed over days: the same reader on the 5th and the 6th gives 2; documents
    // are also 2 and adult visitors 3.
    EXPECT_TRUE(lines.contains("Össz: 0 0 2 0 2 0 3 0 0 0 0 0 0"));
    // Each figure stands under its heading: the adult visitors under the "F" of "Látogatók száma".
    const auto& page = doc.pages.first();
    // Returns the left edge of the nth item, counting from 0, whose text equals text and which
    // starts right of from; -1 when there is none.
    auto left = [&](const QString& text, int nth, double from = 0) {
        for (const auto& item : page.texts)
            if (item.text == text && item.rect.left() > from && nth-- == 0)
                return item.rect.left();
        return -1.0;
    };
    // Skips items starting at 20 or less, so the 3 in the day column is not taken for the visitor
    // figure.
    const double visitors = left("3", 0, 20);
    EXPECT_LT(left("Látogatók száma", 0), visitors);
    EXPECT_LT(visitors, left("Rendezvényeken résztvevők", 0));
    // nth 2 is the third F heading, after those of borrowers and documents, which is the visitors'
    // F; the figure starts at the same x.
    EXPECT_DOUBLE_EQ(visitors, left("F", 2));
}

TEST_F(UsageSheetTest, YearGridAddsQuartersAndTheYear)
{
    // Loans on 1 January, 10 February and 31 December count for 2024; the one on 1 January 2025
    // belongs to the next year.
    addReader(1, "Kiss Anna", "Felnőtt", QDate(2024, 1, 1));
    addLoan(1, QDate(2024, 1, 1), "Felnőtt");
    addLoan(1, QDate(2024, 2, 10), "Felnőtt");
    addLoan(1, QDate(2024, 12, 31), "Felnőtt");
    addLoan(1, QDate(2025, 1, 1), "Felnőtt");
    // std::nullopt takes every department.
    const auto cells = usage::yearCells(db, 2024, std::nullopt);
    ASSERT_EQ(cells.size(), 17);
    // Column 0 holds the row label, so a heading's index + 1 is its cell column.
    const int kdf = 1 + usage::yearHeadings().indexOf("KD F");
    EXPECT_EQ(cells.at(0).at(0), "Január");
    EXPECT_EQ(cells.at(0).at(kdf), "1");
    EXPECT_EQ(cells.at(0).at(1), "1"); // registered
    // A quarter row follows every third month: the months at 0-2, then the first quarter at 3, so
    // the fourth quarter sits at 15 and the year at 16.
    EXPECT_EQ(cells.at(3).at(0), "I. n.év");
    // The January and February loans: 1 + 1 = 2.
    EXPECT_EQ(cells.at(3).at(kdf), "2");
    EXPECT_EQ(cells.at(15).at(0), "IV. n.év");
    EXPECT_EQ(cells.at(15).at(kdf), "1");
    EXPECT_EQ(cells.at(16).at(0), "Év össz");
    EXPECT_EQ(cells.at(16).at(kdf), "3");
    // Limited to Gyerek, none of the Felnőtt loans count.
    EXPECT_EQ(usage::yearCells(db, 2024, QStringLiteral("Gyerek")).at(16).at(kdf), "0");
}

TEST_F(UsageSheetTest, MostActiveReadersCountTheYearOnlyAndStopAt170)
{
    // 200 readers with one loan each; zero-padded names keep name order the same as number order.
    for (int r = 1; r <= 200; ++r) {
        addReader(r, QStringLiteral("Olvasó %1").arg(r, 3, 10, QLatin1Char('0')), "Felnőtt");
        addLoan(r, QDate(2024, 1, 1), "Felnőtt");
    }
    // Reader 7's second 2024 loan makes it the top entry with 2.
    addLoan(7, QDate(2024, 6, 1), "Felnőtt");
    for (int i = 0; i < 5; ++i)
        addLoan(9, QDate(2025, 2, 1), "Felnőtt"); // a later year does not count for 2024
    addLoan(9, QDate(2023, 12, 31), "Felnőtt");
    // Only 170 of the 200 readers are returned; among the readers tied at 1, Olvasó 001 comes
    // first.
    const auto top = usage::mostActiveReaders(db, 2024);
    ASSERT_EQ(top.size(), 170);
    EXPECT_EQ(top.first(), qMakePair(QStringLiteral("Olvasó 007"), 2));
    EXPECT_EQ(top.at(1), qMakePair(QStringLiteral("Olvasó 001"), 1));
    // For 2025 the five later loans put reader 9 first; the 2023 loan counts in neither year.
    EXPECT_EQ(usage::mostActiveReaders(db, 2025).first(), qMakePair(QStringLiteral("Olvasó 009"), 5));
}

TEST_F(UsageSheetTest, MostBorrowedTitlesOfTheYear)
{
    addReader(1, "Kiss Anna", "Felnőtt");
    addLoan(1, QDate(2024, 1, 1), "Felnőtt", "Abigél");
    addLoan(1, QDate(2024, 5, 1), "Felnőtt", "Abigél");
    addLoan(1, QDate(2024, 5, 2), "Felnőtt", "Egri csillagok");
    addLoan(1, QDate(2025, 1, 1), "Felnőtt", "Egri csillagok");
    addLoan(1, QDate(2025, 1, 2), "Felnőtt", "Egri csillagok");
    // The two 2025 loans are left out; counted over all years, Egri csillagok would lead with 3.
    const auto top = usage::mostBorrowedTitles(db, 2024);
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top.at(0), qMakePair(QStringLiteral("Abigél"), 2));
    EXPECT_EQ(top.at(1), qMakePair(QStringLiteral("Egri csillagok"), 1));
}

TEST(GridCsv, Utf8WithByteOrderMarkSemicolonsAndQuotes)
{
    // A field with a semicolon or a quote is quoted and its inner quotes are doubled; rows end in
    // CR LF after a byte order mark.
    const QByteArray bytes
        = platform::csv::bytes({ "Részleg", "db" }, { { "Felnőtt", "12" }, { "a;b", "say \"hi\"" } });
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + "R\xC3\xA9szleg;db\r\n" + "Feln\xC5\x91tt;12\r\n"
        + "\"a;b\";\"say \"\"hi\"\"\"\r\n";
    // Compared as hex text, so a mismatch shows which bytes differ.
    EXPECT_EQ(bytes.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

} // namespace

namespace {

TEST_F(UsageSheetTest, CatalogueSearchesAreCountedOnTheDaysRow)
{
    const QDate day(2024, 3, 15);
    // Each call adds one to the day's row, creating it on first use: the two false calls give
    // Kerolv 2 and the true call Kerkv 1, all on one row.
    retrieval::countSearch(db, day, false);
    retrieval::countSearch(db, day, false);
    retrieval::countSearch(db, day, true);
    EXPECT_EQ(db.scalar("select count(*) from keresstat").toInt(), 1);
    // A day that already has two rows (kept from an older database) grows only its first one.
    db.exec("insert into keresstat (datum, keresolv, kerkt) values (?, 1, null)", { QDate(2024, 3, 16) });
    db.exec("insert into keresstat (datum, keresolv, kerkt) values (?, 1, null)", { QDate(2024, 3, 16) });
    // Only one of the two rows gets kerkt 1; countMonth sums both rows, so Kerolv is 1 + 1 = 2 and
    // Kerkv is 1.
    retrieval::countSearch(db, QDate(2024, 3, 16), true);
    const QList<Day> days = usage::countMonth(db, 2024, 3, QStringLiteral("Felnőtt"));
    EXPECT_EQ(dayOf(days, 15)[usage::Kerolv], 2);
    EXPECT_EQ(dayOf(days, 15)[usage::Kerkv], 1);
    EXPECT_EQ(dayOf(days, 16)[usage::Kerolv], 2);
    EXPECT_EQ(dayOf(days, 16)[usage::Kerkv], 1);
}

} // namespace
