// The registration log: the month's readers of a department, their ages and summary, the printed
// log and the year's table, through the window opened from the menu.
#include "StatisticsFixture.h"

#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "statistics/RegistrationLog.h"
#include "statistics/RegistrationLogWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <numeric>

using namespace zentar;
using namespace zentar::statistics;

namespace {

// Lists March 2024 for a department through registration::listMonth with the test clock's today,
// and reads summary counts by heading.
class RegistrationLogTest : public test::StatisticsTest {
protected:
    QList<QVariantMap> list(const QString& department)
    {
        return registration::listMonth(db, 2024, 3, department, clock.today());
    }
    // Finds the heading's index and returns the count at that index, or -1 when the heading is
    // absent, so a missing column fails the check instead of reading a wrong cell.
    int count(const registration::Summary& s, const QString& heading)
    {
        return s.counts.value(s.headings.indexOf(heading), -1);
    }
};

TEST_F(RegistrationLogTest, AgesCountFromTheChosenYearIntoTheBandsOfTheDepartment)
{
    // Age is the listing year minus the birth year: 2024 - 2015 = 9, although on 2 March 2024 this
    // reader is still 8, so the 9-10 band is expected.
    addReader(1, "Kis Pisti", "Gyerek", QDate(2024, 3, 2), QDate(2015, 11, 30), "f");
    // Without a birth date the age comes out as 0, which falls in the <7 band.
    addReader(2, "Kovács Réka", "Gyerek", QDate(2024, 3, 3), QDate(), "n");
    // 2024 - 1964 = 60 is counted under 60<, so that band includes 60 itself.
    addReader(3, "Nagy Béla", "Felnőtt", QDate(2024, 3, 4), QDate(1964, 1, 1), "f");
    // 2024 - 2010 = 14 lands in the Felnőtt <15 band, and registering on 1 March puts this reader
    // first on the list.
    addReader(4, "Szép Ilona", "Felnőtt", QDate(2024, 3, 1), QDate(2010, 6, 1), "n");
    // Registered in April, so the March list leaves this reader out.
    addReader(5, "Tavaszi Ágnes", "Felnőtt", QDate(2024, 4, 1), QDate(1990, 6, 1), "n");
    const auto children = list("Gyerek");
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children.at(0).value("kor").toInt(), 9);
    // The stored code "f" comes back as the word shown here, not as the code.
    EXPECT_EQ(children.at(0).value("neme").toString(), "Férfi");
    EXPECT_EQ(children.at(1).value("kor").toInt(), 0); // no birth date
    // An empty occupation list still gives the fixed sex and age headings; for Gyerek the first
    // eight are checked in order.
    const auto childSummary = registration::summarize(children, "Gyerek", {});
    EXPECT_EQ(
        childSummary.headings.mid(0, 8), QStringList({ "Fiú", "Lány", "<7", "7-8", "9-10", "11-12", "13-14", "14<" }));
    EXPECT_EQ(count(childSummary, "9-10"), 1);
    EXPECT_EQ(count(childSummary, "<7"), 1);
    EXPECT_EQ(count(childSummary, "Fiú"), 1);

    const auto adults = list("Felnőtt");
    ASSERT_EQ(adults.size(), 2); // April is another month
    // The order is by registration date, not reader id: reader 4, registered on 1 March, comes
    // before reader 3, registered on 4 March.
    EXPECT_EQ(adults.at(0).value("nev").toString(), "Szép Ilona"); // by registration date
    // id is the running position in the list, 1 and 2, not the reader ids 4 and 3.
    EXPECT_EQ(adults.at(0).value("id").toInt(), 1);
    EXPECT_EQ(adults.at(1).value("id").toInt(), 2);
    // lakhely joins the fixture's city and street columns with a comma and a space.
    EXPECT_EQ(adults.at(0).value("lakhely").toString(), "Pécs, Fő utca 1.");
    const auto adultSummary = registration::summarize(adults, "Felnőtt", {});
    EXPECT_EQ(count(adultSummary, "60<"), 1);
    EXPECT_EQ(count(adultSummary, "<15"), 1);
    EXPECT_EQ(count(adultSummary, "Férfi"), 1);
    EXPECT_EQ(count(adultSummary, "Nő"), 1);
    // The work table holds the last list only.
    EXPECT_EQ(db.scalar("select count(*) from beirnaplo").toInt(), 2);
}

TEST_F(RegistrationLogTest, OnlyTheFirstFourteenOccupationsGetAColumn)
{
    QStringList occupations;
    // Sixteen occupations, numbered 10 to 25; only the first fourteen get a column after the eight
    // fixed ones, so 8 + 14 = 22 headings.
    for (int i = 0; i < 16; ++i)
        occupations << QStringLiteral("Foglalkozás %1").arg(i + 10);
    // The lowercase spelling still matches the second occupation, whose column is 8 + 1 = 9.
    addReader(1, "Kiss Anna", "Felnőtt", QDate(2024, 3, 2), QDate(1980, 1, 1), "n", "foglalkozás 11");
    // The sixteenth occupation has no column, so this reader adds to none of the occupation
    // counts.
    addReader(2, "Nagy Béla", "Felnőtt", QDate(2024, 3, 2), QDate(1980, 1, 1), "f", "Foglalkozás 25");
    const auto s = registration::summarize(list("Felnőtt"), "Felnőtt", occupations);
    ASSERT_EQ(s.headings.size(), 22);
    // Occupation headings are cut to their first five characters.
    EXPECT_EQ(s.headings.at(8), "Fogla");
    EXPECT_EQ(s.counts.at(9), 1); // matched case aside
    EXPECT_EQ(std::accumulate(s.counts.begin() + 8, s.counts.end(), 0), 1); // the 16th has no column
}

TEST_F(RegistrationLogTest, WindowListsSummarizesPrintsAndCountsTheYear)
{
    // This foglalk row gives the Gyerek department an occupation, which the summary shows as
    // column 8.
    db.exec("insert into foglalk (id, reszleg, foglalk) values (1, 'Gyerek', 'Tanuló')");
    addReader(1, "Kis Pisti", "Gyerek", QDate(2024, 3, 2), QDate(2015, 11, 30), "f", "Tanuló");
    addReader(2, "Nagy Béla", "Felnőtt", QDate(2024, 1, 4), QDate(1950, 1, 1), "f");
    // Setting fogy to 'i' on reader 2 is what puts the 1 in column 6 of January in the year table.
    db.exec("update olvaso set fogy = 'i' where id = 2");
    shell::MainWindow main(context(), test::modules().windows);
    main.show();
    main.action(QString::fromLatin1(menu::RegistrationLog))->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    auto* window = qobject_cast<RegistrationLogWindow*>(main.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(window, nullptr);
    // Only the Gyerek reader is listed, so the list has one row, although the year table later
    // counts both readers.
    window->department()->setCurrentText("Gyerek");
    QTest::mouseClick(window->findChild<QPushButton*>("btnList"), Qt::LeftButton);
    ASSERT_EQ(window->list()->rowCount(), 1);
    EXPECT_EQ(window->list()->item(0, 0)->text(), "1"); // the running number the log prints
    // Column 6 shows the age, 2024 - 2015 = 9.
    EXPECT_EQ(window->list()->item(0, 6)->text(), "9");
    QTest::mouseClick(window->findChild<QPushButton*>("btnSummary"), Qt::LeftButton);
    // Summary row 0 holds the headings and row 1 the counts; the occupation Tanuló is cut to five
    // characters.
    EXPECT_EQ(window->summary()->item(0, 8)->text(), "Tanul");
    EXPECT_EQ(window->summary()->item(1, 8)->text(), "1");
    EXPECT_EQ(window->summary()->item(1, 4)->text(), "1"); // 9-10

    QTest::mouseClick(window->findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
    // The print goes to a preview; its first page is searched line by line, and a failure dumps
    // every line.
    ASSERT_EQ(printer->previews.size(), 1);
    const QStringList lines = printer->previews.first().pages.first().lines();
    EXPECT_TRUE(lines.contains("Gyerek  2024. március hó")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Összesen:"));
    EXPECT_TRUE(lines.contains("Foglalkozás: Tanuló: 1"));
    EXPECT_TRUE(lines.filter("Fiú: 1").size() == 1);

    // The year table ignores the chosen department: the Gyerek and the Felnőtt reader are both
    // counted, giving 2.
    QTest::mouseClick(window->findChild<QPushButton*>("btnYearList"), Qt::LeftButton);
    // No message box may have been shown.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(window->yearTotal()->text(), "A könyvtárba összesen beiratkozott olvasók száma: 2 db");
    QTableWidget* grid = window->yearGrid();
    // Twelve month rows plus the total row at index 12.
    ASSERT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(grid->item(0, 1)->text(), "1"); // January: a man
    EXPECT_EQ(grid->item(0, 5)->text(), "1"); // over 65
    EXPECT_EQ(grid->item(0, 6)->text(), "1"); // disabled
    EXPECT_EQ(grid->item(2, 3)->text(), "1"); // March: under 14
    // The total row sums column 1 over the year: the January and the March reader are both 'f', so
    // 2.
    EXPECT_EQ(grid->item(12, 1)->text(), "2");
}

} // namespace
