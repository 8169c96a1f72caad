// The statistics windows as a librarian meets them: opened from the main window's menu inside
// its MDI area, choices made, buttons clicked, the printed pages and saved files read back.
#include "StatisticsFixture.h"

#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "statistics/CirculationStatisticsWindow.h"
#include "statistics/MonthlyUsageTab.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace zentar;

namespace {

// Opens the real main window with Gyerek as the login department, so the windows opened from its
// menu start on that department.
class StatisticsWindowTest : public test::StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // Set before the main window is built, so that windows created from it pick this
        // department up.
        context().login.setDepartment("Gyerek");
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
    }
    void TearDown() override
    {
        // The main window and everything it opened are destroyed first, while the base fixture's
        // state still exists.
        main.reset();
        StatisticsTest::TearDown();
    }
    // Triggers the named menu action and returns the newest MDI subwindow's widget cast to W, or
    // null when it is another type; EXPECT lets the test reach its own null check.
    template <typename W> W* open(const char* action)
    {
        main->action(QString::fromLatin1(action))->trigger();
        EXPECT_FALSE(main->mdiArea()->subWindowList().isEmpty());
        return qobject_cast<W*>(main->mdiArea()->subWindowList().last()->widget());
    }
    // ASSERT inside a void helper only leaves the helper, so a missing button is reported by name
    // and the test goes on.
    static void click(QWidget* tab, const char* name)
    {
        auto* button = tab->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(StatisticsWindowTest, MonthlySheetIsListedPrintedAndSavedAsCsv)
{
    addReader(1, "Kis Pisti", "Gyerek");
    addReader(2, "Kovács Réka", "Gyerek");
    addLoan(1, QDate(2024, 2, 12), "Gyerek");
    addLoan(1, QDate(2024, 2, 12), "Gyerek");
    addLoan(2, QDate(2024, 2, 12), "Gyerek");
    auto* window = open<statistics::CirculationStatisticsWindow>(menu::CirculationStatistics);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Forgalom");
    auto* tab = window->monthly();
    EXPECT_EQ(tab->department()->currentText(), "Gyerek"); // the login department
    EXPECT_EQ(tab->year()->value(), 2024);
    EXPECT_EQ(tab->month()->currentText(), "Március");
    // Index 1 picks February, whose 29 days in 2024 give the grid 29 rows.
    tab->month()->setCurrentIndex(1);
    click(tab, "btnList");
    ASSERT_EQ(tab->grid()->rowCount(), 29);
    EXPECT_EQ(tab->grid()->horizontalHeaderItem(1)->text(), "KOLCSGY");
    // Row 11 is day 12.
    EXPECT_EQ(tab->grid()->item(11, 0)->text(), "12");
    EXPECT_EQ(tab->grid()->item(11, 1)->text(), "2"); // two children borrowed
    EXPECT_EQ(tab->grid()->item(11, 3)->text(), "3"); // three documents
    // Days without loans show an empty cell, not 0.
    EXPECT_EQ(tab->grid()->item(10, 1)->text(), "");

    click(tab, "btnPrint");
    ASSERT_EQ(printer->previews.size(), 1);
    // The heading line pairs the chosen month with the department.
    EXPECT_TRUE(printer->previews.first().pages.first().lines().contains("    2024. Február   Gyerek részleg"));

    const QString path = workDir.filePath("havi.csv");
    // The file dialog is answered in advance with this path.
    dialogs.answerFile(path);
    click(tab, "btnCsv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The header, 29 day rows and the empty piece after the last line break.
    ASSERT_EQ(lines.size(), 1 + 29 + 1);
    // The header starts with a byte order mark, fields are split by semicolons, and each line ends
    // in CR LF, which leaves \r after splitting on \n.
    EXPECT_EQ(lines.at(0), "\xEF\xBB\xBFNAP;KOLCSGY;KOLCSF;KDGY;KDF;BEIRATK;LGY;LF;INETGY;INETF;KEROLV;KERKV\r");
    EXPECT_EQ(lines.at(12), "12;2;;3;;;;;;;;\r");
    // The last information message names the saved file.
    EXPECT_EQ(dialogs.texts("information").last(), "A táblázat elkészült: " + path);
}

TEST_F(StatisticsWindowTest, YearAndTopListTabsFillTheirGrids)
{
    addReader(1, "Kis Pisti", "Gyerek");
    addLoan(1, QDate(2024, 1, 1), "Gyerek", "Abigél");
    addLoan(1, QDate(2024, 5, 3), "Gyerek", "Abigél");
    auto* window = open<statistics::CirculationStatisticsWindow>(menu::CirculationStatistics);
    ASSERT_NE(window, nullptr);
    click(window->yearly(), "btnList");
    QTableWidget* year = window->yearly()->grid();
    // Twelve months, four quarter rows and the year total: 12 + 4 + 1 = 17.
    ASSERT_EQ(year->rowCount(), 17);
    EXPECT_EQ(year->horizontalHeaderItem(0)->text(), "Hónap");
    EXPECT_EQ(year->item(16, 0)->text(), "Év össz");
    // Both loans fall in 2024, in January and May, so the year total is 2.
    EXPECT_EQ(year->item(16, 4)->text(), "2"); // KD GY

    click(window->readers(), "btnList");
    // The reader with two loans is the only row.
    EXPECT_EQ(window->readers()->grid()->rowCount(), 1);
    EXPECT_EQ(window->readers()->grid()->item(0, 1)->text(), "Kis Pisti");
    EXPECT_EQ(window->readers()->grid()->item(0, 2)->text(), "2");
    click(window->titles(), "btnList");
    EXPECT_EQ(window->titles()->grid()->item(0, 1)->text(), "Abigél");

    // This print goes straight to printed, not to previews as the monthly sheet's did.
    click(window->titles(), "btnPrint");
    ASSERT_EQ(printer->printed.size(), 1);
    EXPECT_TRUE(printer->printed.first().pages.first().contains("Abigél"));
}

} // namespace
