// The cataloguing statistics: who catalogued what on which day, counted from the stamps the
// cataloguing windows write, and the window that lists, prints and saves them.
#include "StatisticsFixture.h"

#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "statistics/CataloguingStatistics.h"
#include "statistics/CataloguingStatisticsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using namespace zentar::statistics;

namespace {

// SetUp adds four librarians; the cataloguing right is the second character of jogkod, so only the
// first two qualify.
class CataloguingStatisticsTest : public test::StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        addLibrarian("KI", "Kovács Ilona", "0100000000");
        addLibrarian("TP", "Tóth Péter", "1100000000");
        addLibrarian("SZ", "Szabó Zita", "1000000000"); // no cataloguing right
        addLibrarian("NN", "Nagy Nóra", "");
    }
    void addLibrarian(const QString& code, const QString& name, const QString& rights)
    {
        db.exec("insert into kvtaros (kod, nev, jogkod) values (?, ?, ?)", { code, name, rights });
    }
    // Records get ids from lastRecord; the modifier is stored as NULL when none is given.
    void addRecord(const QString& by, const QDate& created, const QString& modifiedBy = {}, const QDate& modified = {})
    {
        db.exec("insert into konyv (id, fc, kvtaros1, rdatum, kvtaros2, mdatum) values (?, 'Cím', ?, ?, ?, ?)",
            { ++lastRecord, by, created, modifiedBy.isEmpty() ? QVariant() : QVariant(modifiedBy), modified });
    }
    // Every copy belongs to record 1 and gets the next serial number, used as both sorszam and
    // lszam.
    void addCopy(const QString& by, const QDate& created, const QString& status = QStringLiteral("Kölcsönözhető"))
    {
        ++lastCopy;
        db.exec("insert into kpld (sorszam, id, lszam, statusz, kvtaros1, rdatum) values (?, 1, ?, ?, ?, ?)",
            { lastCopy, lastCopy, status, by, created });
    }
    int lastRecord = 0;
    int lastCopy = 0;
};

TEST_F(CataloguingStatisticsTest, OpeningProposesThePreviousMonth)
{
    // The proposal is the month before the given date, wrapping January to December of the
    // previous year.
    EXPECT_EQ(cataloguing::proposedPeriod(QDate(2010, 1, 15)), qMakePair(2009, 12));
    EXPECT_EQ(cataloguing::proposedPeriod(QDate(2024, 3, 31)), qMakePair(2024, 2));
}

TEST_F(CataloguingStatisticsTest, OnlyLibrariansWithTheCataloguingRightAreOffered)
{
    // The rights string "10" and the empty rights string both lack a '1' in second place, so those
    // librarians are not offered.
    EXPECT_EQ(cataloguing::cataloguers(db), QStringList({ "Kovács Ilona", "Tóth Péter" }));
}

TEST_F(CataloguingStatisticsTest, CountsEachLibrariansRecordsChangesAndCopiesPerDay)
{
    addRecord("Kovács Ilona", QDate(2000, 2, 3));
    addRecord("Kovács Ilona", QDate(2000, 2, 3), "Tóth Péter", QDate(2000, 2, 29));
    addRecord("Tóth Péter", QDate(2000, 3, 1));
    addCopy("Kovács Ilona", QDate(2000, 2, 3));
    addCopy("Kovács Ilona", QDate(2000, 2, 3), "Selejtezve");
    db.exec(
        "insert into rkonyv (id, fc, kvtaros1, rdatum) values (1, 'Régi', 'Kovács Ilona', ?)", { QDate(2000, 2, 10) });
    // February 2000 is a leap month, so there are 29 day rows; codes come out in the order the
    // names were given.
    const auto table = cataloguing::count(db, 2000, 2, { "Kovács Ilona", "Tóth Péter", "Szabó Zita" });
    ASSERT_EQ(table.rows.size(), 29);
    EXPECT_EQ(table.codes, QStringList({ "KI", "TP", "SZ" }));
    // Row index = day - 1: row 2 is February 3, with two records and two copies, the discarded
    // copy included. The change on the 29th is credited to its modifier, and the old-catalogue
    // record to the 10th.
    EXPECT_EQ(table.rows.at(2).at(0).kk, 2);
    EXPECT_EQ(table.rows.at(2).at(0).pk, 2);
    EXPECT_EQ(table.rows.at(28).at(1).mk, 1);
    EXPECT_EQ(table.rows.at(9).at(0).old, 1);
    EXPECT_EQ(table.totals.at(1).kk, 0); // March is another month

    const auto grid = cataloguing::bookGrid(table);
    // The grid has two header rows, one row per day and a totals row, and 16 columns: the day, 5
    // librarians × 3, and one more.
    ASSERT_EQ(grid.size(), 2 + 29 + 1);
    EXPECT_EQ(grid.at(0), QStringList({ "Nap", "", "KI", "", "", "TP", "", "", "SZ", "", "", "", "", "", "", "" }));
    EXPECT_EQ(grid.at(1).mid(0, 7), QStringList({ "", "KK", "MK", "PK", "KK", "MK", "PK" }));
    // Grid row 4 is day 3, two header rows after row index 2.
    EXPECT_EQ(grid.at(4).mid(0, 4), QStringList({ "3", "2", "0", "2" }));
    // Szabó Zita catalogued nothing: zeros every day and in the totals.
    for (int r = 2; r < grid.size(); ++r)
        EXPECT_EQ(grid.at(r).mid(7, 3), QStringList({ "0", "0", "0" })) << r;
    EXPECT_EQ(grid.last().mid(0, 7), QStringList({ "Össz:", "2", "0", "2", "0", "1", "0" }));
    // 2100 is not a leap year, so there are 28 rows.
    EXPECT_EQ(cataloguing::count(db, 2100, 2, { "Tóth Péter" }).rows.size(), 28);
    // The stock total counts only copies not marked as discarded.
    EXPECT_EQ(cataloguing::stockTotal(db), 1); // the discarded copy is not stock

    // Month 13 means the whole year, with one row per month; row 1 is February and row 2 is March.
    const auto year = cataloguing::count(db, 2000, 13, { "Tóth Péter" });
    ASSERT_EQ(year.rows.size(), 12);
    EXPECT_EQ(year.rowCaptions.at(2), "Március");
    EXPECT_EQ(year.rows.at(1).at(0).mk, 1);
    EXPECT_EQ(year.rows.at(2).at(0).kk, 1);
}

TEST_F(CataloguingStatisticsTest, WindowOpenedInJanuaryListsTheFirstFiveTickedLibrarians)
{
    // The clock is fixed to January 2010, so the window proposes December 2009.
    clock.set(QDate(2010, 1, 15));
    for (int i = 1; i <= 5; ++i)
        addLibrarian(QStringLiteral("L%1").arg(i), QStringLiteral("Zöld %1").arg(i), "01");
    addRecord("Zöld 5", QDate(2009, 12, 24));
    addRecord("Kovács Ilona", QDate(2009, 12, 24));
    addCopy("Kovács Ilona", QDate(2009, 12, 1), "Selejtezve");
    addCopy("Kovács Ilona", QDate(2009, 12, 1));
    shell::MainWindow main(context(), test::modules().windows);
    main.show();
    main.action(QString::fromLatin1(menu::CataloguingStatistics))->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1) << dialogs.texts().join("\n").toStdString();
    auto* window = qobject_cast<CataloguingStatisticsWindow*>(main.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Katalogizálási kimutatás");
    EXPECT_EQ(window->year()->value(), 2009);
    EXPECT_EQ(window->month()->currentText(), "December");
    ASSERT_EQ(window->librarians()->count(), 7);
    for (int i = 0; i < 7; ++i)
        if (window->librarians()->item(i)->text() != "Kovács Ilona")
            window->librarians()->item(i)->setCheckState(Qt::Checked); // six ticked
    QTest::mouseClick(window->findChild<QPushButton*>("btnList"), Qt::LeftButton);
    QTableWidget* grid = window->bookGrid();
    // December has 31 days, so 2 + 31 + 1 = 34 rows, with the totals in row 33.
    ASSERT_EQ(grid->rowCount(), 2 + 31 + 1);
    ASSERT_EQ(grid->columnCount(), 16);
    EXPECT_EQ(grid->item(0, 2)->text(), "TP");
    // Codes start at columns 2, 5, 8, 11 and 14; column 14 holds the fifth ticked code.
    EXPECT_EQ(grid->item(0, 14)->text(), "L4"); // the fifth of the six; "Zöld 5" is left out
    EXPECT_EQ(grid->item(33, 0)->text(), "Össz:");
    // One of the two copies is discarded, so the stock total is 1.
    EXPECT_EQ(window->total()->text(), "Állomány összesen: 1 db");

    QTest::mouseClick(window->findChild<QPushButton*>("btnPreview"), Qt::LeftButton);
    ASSERT_EQ(printer->previews.size(), 1);
    EXPECT_TRUE(printer->previews.first().pages.first().contains("Össz:"));

    const QString path = workDir.filePath("kat.csv");
    // answerFile sets the fixture's reply to the save dialog; the CSV uses semicolons and three
    // leading bytes come before the header row.
    dialogs.answerFile(path);
    QTest::mouseClick(window->findChild<QPushButton*>("btnCsv"), Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBFNap;;TP;;;"));
}

} // namespace
