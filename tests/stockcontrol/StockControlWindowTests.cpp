// The two stock-control windows as the librarian uses them: opened from their menu items, typed
// into, their buttons clicked.
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "stockcontrol/DiscardListWindow.h"
#include "stockcontrol/ScanTab.h"
#include "stockcontrol/StockCheckWindow.h"
#include "stockcontrol/StockFixture.h"
#include "stockcontrol/StockListTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace zentar;

namespace {

// The window tests drive widgets by their object names, through the two helpers below.
class StockWindowTest : public test::StockTest {
protected:
    // A missing child widget fails the expectation with its name and yields null.
    template <typename T = QPushButton> T* find(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Focusing the field and selecting its contents makes the typed text replace what was there.
    // Return then triggers whatever the field does on enter.
    void typeAndEnter(QWidget* window, const char* name, const QString& text)
    {
        auto* edit = find<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// Copy 15 has an inventory line priced at 1500 HUF and already stands on the earlier list 2023/9,
// so adding it later must warn.
TEST_F(StockWindowTest, DiscardListFromTheMenuPutsAnItemOnTheListPrintsSavesAndWritesItOff)
{
    setOwnCode(QStringLiteral("OWN"));
    const int record = addRecord(
        QStringLiteral("Arany János"), QStringLiteral("Toldi"), QStringLiteral("Könyv"), QStringLiteral("894"));
    addCopy(record, 15, QStringLiteral("B15"));
    addInventoryLine(15, {}, QStringLiteral("Könyv"), QStringLiteral("Toldi"));
    addListLine(QStringLiteral("2023/9"), 15); // an earlier list with the same item

    (*test::modules().windows.find(menu::DiscardList))(context());
    auto* window = host.last<stockcontrol::DiscardListWindow>();
    ASSERT_TRUE(window);
    // Writing off and adding stay disabled until a list name has been entered.
    EXPECT_FALSE(find(window, "btnWriteOff")->isEnabled());
    EXPECT_FALSE(find(window, "btnAdd")->isEnabled());

    // Searching before a list is open is refused.
    typeAndEnter(window, "lszam", QStringLiteral("15"));
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Adja meg a jegyzékszámot!") });
    dialogs.clear();

    // Entering a list name opens that list and enables writing off.
    typeAndEnter(window, "jegyzek", QStringLiteral("2024/1"));
    EXPECT_EQ(window->openList(), QStringLiteral("2024/1"));
    EXPECT_TRUE(find(window, "btnWriteOff")->isEnabled());
    // Looking up lszam 15 fills in the title and the unit count from its inventory line.
    typeAndEnter(window, "lszam", QStringLiteral("15"));
    EXPECT_EQ(find<QLineEdit>(window, "foundCim")->text(), QStringLiteral("Toldi"));
    EXPECT_EQ(find<QLineEdit>(window, "darab")->text(), QStringLiteral("1"));
    // Index 1 of the removal-reason box is "Elavulás", as the added row confirms below.
    find<QComboBox>(window, "torles")->setCurrentIndex(1);
    // The earlier list is only a warning: the line is still added, and the total 1500 is the
    // inventory line's price.
    find(window, "btnAdd")->click();
    EXPECT_EQ(dialogs.texts("warning"),
        QStringList { QStringLiteral("Ilyen leltári számú dokumentum már selejtezésre került! Jegyzékszám: 2023/9") });
    EXPECT_EQ(window->rows().count(), 1);
    EXPECT_EQ(window->rows().value(QStringLiteral("torles")).toString(), QStringLiteral("Elavulás"));
    EXPECT_EQ(find<QLabel>(window, "osszeg")->text(), QStringLiteral("1500"));
    EXPECT_EQ(find<QLabel>(window, "tetelszam")->text(), QStringLiteral("1 db"));

    // The printed page carries the list name and type, the library name and town set by
    // setOwnCode, a signature line and a tally per reason.
    find(window, "btnPrint")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const auto& page = printer->previews.last().pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("SELEJTJEGYZÉK  2024/1 (Könyv)")));
    EXPECT_TRUE(page.contains(QStringLiteral("Petőfi Iskola Könyvtára")));
    EXPECT_TRUE(page.contains(QStringLiteral("Kecskemét, 2024.03.15.")));
    EXPECT_TRUE(page.contains(QStringLiteral("intézményvezető")));
    EXPECT_TRUE(page.contains(QStringLiteral("Elavulás: 1")));
    // Ticking the shortage box changes the printed title to HIÁNYLISTA for the same list.
    find<QCheckBox>(window, "hianylista")->setChecked(true);
    find(window, "btnPrint")->click();
    EXPECT_TRUE(printer->previews.last().pages.first().contains(QStringLiteral("HIÁNYLISTA  2024/1 (Könyv)")));

    dialogs.clear();
    // Saving writes selejtjegyzék.txt into the export folder and reports its full path.
    find(window, "btnSaveList")->click();
    const QString path = context().folders.exportFile(QStringLiteral("selejtjegyzék.txt"));
    EXPECT_EQ(dialogs.texts("information"),
        QStringList { QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path) });
    EXPECT_TRUE(QFile::exists(path));

    // Writing off removes the now copyless record from konyv and stamps the inventory line with
    // the list name in tnyt. The button is disabled again afterwards.
    find(window, "btnWriteOff")->click();
    EXPECT_EQ(window->status(), QStringLiteral("A selejtezés rendben megtörtént!"));
    EXPECT_FALSE(find(window, "btnWriteOff")->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 0);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select tnyt from lkonyv where lszam = 15")).toString(), QStringLiteral("2024/1"));

    // Written off: the item search refuses it now.
    dialogs.clear();
    // Once stamped, the item is refused with an information box, and adding stays disabled.
    typeAndEnter(window, "lszam", QStringLiteral("15"));
    EXPECT_EQ(dialogs.texts("information"), QStringList { QStringLiteral("A dokumentum már selejtezésre került!") });
    EXPECT_FALSE(find(window, "btnAdd")->isEnabled());

    // The discarded stock by inventory number, then the list deleted after the shared confirmation.
    typeAndEnter(window, "searchText", QStringLiteral("15"));
    EXPECT_EQ(window->rows().count(), 2);
    // The delete confirmation is answered yes in advance. Only the lines of the open list 2024/1
    // are deleted, so 2023/9's line remains.
    dialogs.answerDelete(true);
    find(window, "btnDeleteList")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from selejtj where jegyzek = '2024/1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from selejtj")), 1);
    EXPECT_EQ(window->rows().count(), 0);
}

// Five own copies, B1 to B5, have never been checked; F50 belongs to OTHER.
TEST_F(StockWindowTest, StockCheckFromTheMenuScansListsTheShortageAndMakesADiscardListFromIt)
{
    setOwnCode(QStringLiteral("OWN"));
    const int record = addRecord(QStringLiteral("Jókai Mór"), QStringLiteral("Az arany ember"));
    for (int i = 1; i <= 5; ++i)
        addCopy(record, i, QStringLiteral("B%1").arg(i));
    const int foreign = addRecord(QStringLiteral("Idegen"), QStringLiteral("Kölcsönkapott"));
    addCopy(foreign, 50, QStringLiteral("F50"), {}, QStringLiteral("Felnőtt"), QStringLiteral("OTHER"));

    (*test::modules().windows.find(menu::StockCheck))(context());
    auto* window = host.last<stockcontrol::StockCheckWindow>();
    ASSERT_TRUE(window);
    auto* tab = window->stockTab();
    // The stock tab starts with the library's own code, the current year and the default list name
    // for that year.
    EXPECT_EQ(find<QLineEdit>(tab, "tulaj")->text(), QStringLiteral("OWN"));
    EXPECT_EQ(find<QLineEdit>(tab, "ev")->text(), QStringLiteral("2024"));
    EXPECT_EQ(find<QLineEdit>(tab, "jegyzek")->text(), QStringLiteral("2024/"));

    window->tabs()->setCurrentWidget(window->scanTab());
    // The outcomes are Seen, Seen, Twice, Unknown, OtherOwner and Seen, so three problems are
    // listed. The newest, the F50 scan, is on top, and the field is emptied after each scan.
    for (const QString& barcode : { QStringLiteral("B1"), QStringLiteral("B3"), QStringLiteral("B3"),
             QStringLiteral("NINCS"), QStringLiteral("F50"), QStringLiteral("B5") })
        typeAndEnter(window->scanTab(), "vonalkod", barcode);
    auto* problems = find<QListWidget>(window->scanTab(), "problems");
    ASSERT_EQ(problems->count(), 3);
    EXPECT_EQ(problems->item(0)->text(), QStringLiteral("Más tulajdonos példánya (OTHER): F50"));
    EXPECT_TRUE(dialogs.messages().empty()); // scanning never stops for a box
    EXPECT_EQ(find<QLineEdit>(window->scanTab(), "vonalkod")->text(), QString());

    window->tabs()->setCurrentWidget(tab);
    // Copies 2 and 4 were never scanned, so the shortage is 2 at 1000 each. The three scanned
    // copies make up the found line.
    find(tab, "btnShortage")->click();
    EXPECT_EQ(tab->rows().count(), 2);
    EXPECT_EQ(find<QLabel>(tab, "hiany")->text(), QStringLiteral("2 db"));
    EXPECT_EQ(find<QLabel>(tab, "osszeg")->text(), QStringLiteral("Összeg: 2000,-Ft"));
    find(tab, "btnFound")->click();
    EXPECT_EQ(find<QLabel>(tab, "ellenorizve")->text(), QStringLiteral("3 db  3000,-Ft"));

    find(tab, "btnPrint")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const auto& page = printer->previews.last().pages.first();
    EXPECT_TRUE(page.contains(QStringLiteral("Hiánylista Petőfi Iskola Könyvtára")));
    // The year runs straight into the location label on the printed header.
    EXPECT_TRUE(page.contains(QStringLiteral("2024Lelőhely: Egész könyvtár   Dokumentum típus: Könyv")));
    EXPECT_TRUE(page.contains(QStringLiteral("2 db")));

    // The list is built from the shortage in line order, so lszam 2 and then 4 are recorded under
    // 2024/.
    find(tab, "btnMakeList")->click();
    EXPECT_EQ(dialogs.texts("information"), QStringList { QStringLiteral("A selejtjegyzék elkészült!") });
    EXPECT_EQ(db.scalar(QStringLiteral("select list(lszam, ',') from (select lszam from selejtj "
                                       "where jegyzek = '2024/' order by sorszam)"))
                  .toString(),
        QStringLiteral("2,4"));

    // An empty name is refused.
    find<QLineEdit>(tab, "jegyzek")->clear();
    find(tab, "btnContinueList")->click();
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Adja meg a Selejtjegyzék számát!") });
}

} // namespace
