// The "Leltárkönyv" window as the librarian uses it: opened from its menu item, its buttons clicked.
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "registers/AccessionTab.h"
#include "registers/InventoryBookWindow.h"
#include "registers/InventoryEntryTab.h"
#include "registers/InventoryListTab.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zentar;

namespace {

// Drives the InventoryBookWindow through its widgets. SetUp opens it through the module's menu
// action with the fixture context and keeps the window the host last opened. Helpers find child
// widgets by object name in the whole window or in one tab. They replace a line edit's text, run
// the search panel, and read either the window's current row from window->rows() or the stored
// lkonyv value from the database. The fixture's dialogs object records message boxes and answers
// them from queued replies; printer records print previews.
class InventoryBookWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so db and the context exist before the window is opened.
        test::DbTest::SetUp();
        (*test::modules().windows.find(menu::InventoryBook))(context());
        // The test stops here if the menu action opened no inventory book window.
        window = host.last<registers::InventoryBookWindow>();
        ASSERT_TRUE(window);
    }

    // Builds the same bound insert as in the statement tests: one "?" per column, with values in
    // the map's order.
    void addLine(const QVariantMap& values)
    {
        QStringList columns;
        QStringList marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db.exec(QStringLiteral("insert into lkonyv (%1) values (%2)").arg(columns.join(','), marks.join(',')), params);
    }
    // Searches the whole window; a missing widget is reported with its name.
    template <typename T = QPushButton> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Limits the search to one tab, since list-tab widgets have their own names (for example
    // "listDoktipus" beside the panel's "doktipus").
    template <typename T = QPushButton> T* in(QWidget* tab, const char* name)
    {
        T* w = tab->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Selects all before inserting, so any text already in the edit is replaced rather than
    // extended.
    void type(const char* name, const QString& text)
    {
        auto* edit = find<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    }
    // Type index 0 is Könyv and 1 is AV. Criterion -1 leaves none chosen; in these tests 0
    // searches authors, 1 titles and 2 inventory numbers.
    void search(int type, int criterion, const QString& text)
    {
        find<QComboBox>("doktipus")->setCurrentIndex(type);
        find<QComboBox>("szempont")->setCurrentIndex(criterion);
        find<QLineEdit>("keresoszoveg")->setText(text);
        find("btnSearch")->click();
    }
    // Reads from the window's current row, which both tabs share.
    QVariant current(const char* column) { return window->rows().value(QString::fromLatin1(column)); }
    QString countShown() { return find<QLabel>("talalat")->text(); }
    // Reads straight from lkonyv, bypassing the window, to check what a save actually wrote.
    QVariant stored(int id, const char* column)
    {
        return db.scalar(QStringLiteral("select %1 from lkonyv where id = ?").arg(QString::fromLatin1(column)), { id });
    }

    registers::InventoryBookWindow* window = nullptr;
};

// The window opens with its three tabs, Könyv as the panel's type, no criterion chosen (the
// placeholder naming the number search) and 2024 in the year box.
TEST_F(InventoryBookWindowTest, OpensFromItsMenuItemWithThreeTabs)
{
    EXPECT_EQ(window->windowTitle(), "Leltárkönyv");
    QTabWidget* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Adatbevitel");
    EXPECT_EQ(tabs->tabText(1), "Lista");
    EXPECT_EQ(tabs->tabText(2), "Gyarapodási jegyzék");
    EXPECT_EQ(find<QComboBox>("doktipus")->currentText(), "Könyv");
    EXPECT_EQ(find<QComboBox>("szempont")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("szempont")->placeholderText(), "Leltári szám");
    EXPECT_EQ(find<QSpinBox>("ev")->value(), 2024);
    // QPointer becomes null if the exit button deletes the window, so both deleting and hiding
    // pass.
    QPointer<QWidget> guard(window);
    find("btnExit")->click();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(InventoryBookWindowTest, NewLineInAnEmptyTableGetsIdOneAndLaterSavesStampTheChange)
{
    // The librarian name is set so the change stamp can be checked.
    context().login.setLibrarianName("Kiss Anna");
    find("btnNew")->click();
    EXPECT_TRUE(window->entryTab()->isNewLine());
    type("cim", "Egri csillagok");
    type("lszam", "12");
    find<QRadioButton>("megvaneIgen")->click();
    find<QComboBox>("doktipus")->setCurrentIndex(1); // AV
    find("btnSave")->click();
    // On failure, prints any message the save raised.
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 1);
    EXPECT_EQ(stored(1, "cim").toString(), "Egri csillagok");
    EXPECT_EQ(stored(1, "doktipus").toString(), "AV");
    EXPECT_EQ(stored(1, "megvane").toString(), "i");
    // A new line gets neither the changer's stamp nor the creator and entry date from this window.
    EXPECT_TRUE(stored(1, "kvtaros2").isNull());
    EXPECT_TRUE(stored(1, "kelet").isNull());
    // After a successful save nothing is pending, so Save is disabled and the line is no longer
    // new.
    EXPECT_FALSE(find("btnSave")->isEnabled());
    EXPECT_FALSE(window->entryTab()->isNewLine());

    // Changed again: stamped with the librarian and today; the stored line keeps its own type
    // although the search panel shows another one.
    find<QComboBox>("doktipus")->setCurrentIndex(0);
    type("szerzo", "Gárdonyi Géza");
    ASSERT_TRUE(find("btnSave")->isEnabled());
    find("btnSave")->click();
    EXPECT_EQ(stored(1, "szerzo").toString(), "Gárdonyi Géza");
    EXPECT_EQ(stored(1, "doktipus").toString(), "AV");
    EXPECT_EQ(stored(1, "kvtaros2").toString(), "Kiss Anna");
    EXPECT_EQ(stored(1, "mdatum").toDate(), QDate(2024, 3, 15));

    // The next new line gets id 2, one above the stored line.
    find("btnNew")->click();
    type("cim", "Második");
    find("btnSave")->click();
    EXPECT_EQ(stored(2, "cim").toString(), "Második");
}

// Closing the window with a typed, unsaved line asks first: "Mégse" keeps the window and the
// typed text, "Igen" saves the line and closes.
TEST_F(InventoryBookWindowTest, ClosingAsksAboutATypedUnsavedLine)
{
    addLine({ { "id", 1 }, { "lszam", 7 }, { "cim", "Egri csillagok" }, { "doktipus", "Könyv" } });
    // Criterion 2 finds the line by its inventory number, 7.
    search(0, 2, "7");
    ASSERT_EQ(current("cim").toString(), "Egri csillagok");
    type("cim", "Egri csillagok I.");
    // Clears earlier dialogs, so the used-answers checks reflect only the closing question.
    dialogs.clear();
    dialogs.answer(QMessageBox::Cancel);
    // Cancel makes close() return false, and neither the typed text nor the stored title changes.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
    EXPECT_EQ(find<QLineEdit>("cim")->text(), "Egri csillagok I.");
    EXPECT_EQ(stored(1, "cim").toString(), "Egri csillagok");

    // Yes saves the edited title before the window closes.
    dialogs.answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(stored(1, "cim").toString(), "Egri csillagok I.");
}

// The third line repeats the author and title under AV with number 2, so each search must also
// respect the panel's type.
TEST_F(InventoryBookWindowTest, SearchesByAuthorPrefixTitleSubstringAndNumber)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 1 }, { "szerzo", "Gárdonyi Géza" },
        { "cim", "Egri csillagok" } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lszam", 2 }, { "szerzo", "Jókai Mór" },
        { "cim", "A kőszívű ember fiai" } });
    addLine({ { "id", 3 }, { "doktipus", "AV" }, { "lszam", 2 }, { "szerzo", "Gárdonyi Géza" },
        { "cim", "Egri csillagok (film)" } });

    // The author prefix match ignores case: "GÁR" finds only the Könyv line by that author.
    search(0, 0, "GÁR");
    EXPECT_EQ(countShown(), "1");
    EXPECT_EQ(current("id").toInt(), 1);
    EXPECT_TRUE(find("btnSave")->isEnabled());
    search(0, 1, "SZÍVŰ");
    EXPECT_EQ(current("id").toInt(), 2);
    search(1, 1, "csillag");
    EXPECT_EQ(current("id").toInt(), 3);
    // Number 2 under Könyv finds id 2, not the AV line with the same number.
    search(0, 2, "2");
    EXPECT_EQ(current("id").toInt(), 2);
    // The quote-laden text matches nothing and raises no error, and with no current row Save is
    // disabled.
    search(0, -1, "x' or '1'='1");
    EXPECT_EQ(countShown(), "0");
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(find("btnSave")->isEnabled());
}

// Numbers 1, 2, 4 and 5, with 4 under Periodika, so walking can be told apart from a type-filtered
// search.
TEST_F(InventoryBookWindowTest, PreviousAndNextStepOrWalkTheBookByInventoryNumber)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 1 }, { "cim", "Egy" } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lszam", 2 }, { "cim", "Kettő" } });
    addLine({ { "id", 4 }, { "doktipus", "Periodika" }, { "lszam", 4 }, { "cim", "Négy" } });
    addLine({ { "id", 5 }, { "doktipus", "Könyv" }, { "lszam", 5 }, { "cim", "Öt" } });

    // One line numbered 1, no criterion chosen: both buttons do nothing.
    search(0, -1, "1");
    ASSERT_EQ(countShown(), "1");
    for (const char* button : { "btnPrevious", "btnNext", "btnPrevious" }) {
        find(button)->click();
        EXPECT_EQ(current("lszam").toInt(), 1) << button;
        EXPECT_EQ(window->rows().count(), 1);
    }
    EXPECT_EQ(find<QLineEdit>("cim")->text(), "Egy");

    // Number 5: the buttons walk the book, whatever the document type.
    search(0, -1, "5");
    // From number 5, Previous loads number 4 into the edits, although it is Periodika and the
    // panel shows Könyv.
    find("btnPrevious")->click();
    EXPECT_EQ(current("id").toInt(), 4);
    EXPECT_EQ(find<QLineEdit>("cim")->text(), "Négy");
    // Saving keeps the line's own document type, not the search panel's.
    find("btnSave")->click();
    EXPECT_EQ(stored(4, "doktipus").toString(), "Periodika");
    find("btnNext")->click();
    EXPECT_EQ(current("id").toInt(), 5);

    // With a criterion chosen the buttons only step within the result.
    search(0, 2, "2");
    find("btnPrevious")->click();
    find("btnNext")->click();
    EXPECT_EQ(current("id").toInt(), 2);
    EXPECT_EQ(window->rows().count(), 1);
}

// A stored line edited on "Adatbevitel" keeps its document type whatever the search panel shows;
// the panel's type is written only when the librarian picks it while the line is shown.
TEST_F(InventoryBookWindowTest, SavingAStoredLineKeepsItsTypeUnlessThePanelsTypeIsPicked)
{
    // picksBefore moves the panel's type before walking, so the walked-to line should keep its own
    // type. picksAfter picks while the line is shown, so the picked type is saved. Two Down keys
    // from Könyv reach "Multimédia".
    struct Case {
        const char* what;
        int walks; // "Következő" clicks from the first line
        int picksBefore; // Down keys on the panel's type list before walking
        int picksAfter; // ... and while the line is shown
        const char* expected;
    };
    const Case cases[] = {
        { "AV line walked to", 1, 0, 0, "AV" },
        { "Periodika line walked to", 2, 0, 0, "Periodika" },
        { "type picked while the line is shown", 2, 0, 2, "Multimédia" },
        { "type picked for the line shown before", 1, 2, 0, "AV" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table, so ids 1 to 3 always hold numbers 2 to 4.
        db.exec("delete from lkonyv");
        // Walking starts above number 1.
        addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 2 }, { "cim", "Kettő" } });
        addLine({ { "id", 2 }, { "doktipus", "AV" }, { "lszam", 3 }, { "cim", "Három" } });
        addLine({ { "id", 3 }, { "doktipus", "Periodika" }, { "lszam", 4 }, { "cim", "Négy" } });
        search(0, -1, "2");
        auto* typeList = find<QComboBox>("doktipus");
        // Down keys on the focused list reach the combo as keyboard input, which the case table
        // treats as the librarian's pick.
        auto pick = [&](int downs) {
            typeList->setFocus();
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(typeList, Qt::Key_Down);
        };
        pick(c.picksBefore);
        for (int i = 0; i < c.walks; ++i)
            find("btnNext")->click();
        pick(c.picksAfter);
        const int id = current("id").toInt();
        // Ids follow the numbers 2, 3 and 4, so the shown id equals the number of walks plus one.
        ASSERT_EQ(id, c.walks + 1);
        type("cim", "Javított");
        find("btnSave")->click();
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(stored(id, "cim").toString(), "Javított");
        EXPECT_EQ(stored(id, "doktipus").toString(), QString::fromUtf8(c.expected));
    }
}

// Two lines share number 1, so deleting one shows whether the result and its count follow.
TEST_F(InventoryBookWindowTest, DeleteAsksTheSharedConfirmation)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 1 }, { "cim", "Egy" } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lszam", 1 }, { "cim", "Másik egy" } });
    search(0, -1, "1");
    ASSERT_EQ(countShown(), "2");
    // A refused confirmation must leave both lines stored.
    dialogs.answerDelete(false);
    find("btnDelete")->click();
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 2);
    dialogs.answerDelete(true);
    find("btnDelete")->click();
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 1);
    EXPECT_EQ(countShown(), "1");
    // The current line, id 1, was deleted, which leaves id 2 as the only row.
    EXPECT_EQ(current("id").toInt(), 2);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // The list tab shows the same rows and totals.
    EXPECT_EQ(window->listTab()->totals().rows, 1);
}

// Two Könyv lines and one AV line, all in lot 2024/1, with units and prices chosen for the total
// checks.
TEST_F(InventoryBookWindowTest, ListShowsTotalsMovesTheCurrentLineAndPreviewsBothLayouts)
{
    // The library name set here opens the printed heading.
    db.exec("update konyvtar set kvtnev = ?", { "Petőfi Gimnázium" });
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 30 }, { "cim", "Alma" }, { "gynyt", "2024/1" },
        { "egyszam", 1 }, { "ar", 1000.5 } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lszam", 10 }, { "cim", "Cseresznye" }, { "gynyt", "2024/1" },
        { "egyszam", 2 }, { "ar", 0.0 } });
    addLine({ { "id", 3 }, { "doktipus", "AV" }, { "lszam", 20 }, { "cim", "Barack" }, { "gynyt", "2024/1" },
        { "egyszam", 1 }, { "ar", 5.0 } });
    QWidget* tab = window->listTab();

    // No type chosen and none used before: an empty list.
    in<QLineEdit>(tab, "listErtek")->setText("2024/1");
    in(tab, "btnList")->click();
    EXPECT_EQ(in<QLabel>(tab, "talalatokSzama")->text(), "Találatok száma: 0 db");
    // The type last used by a search.
    search(1, -1, "20");
    in(tab, "btnList")->click();
    EXPECT_EQ(in<QLabel>(tab, "talalatokSzama")->text(), "Találatok száma: 1 db");

    in<QComboBox>(tab, "listDoktipus")->setCurrentIndex(0);
    in(tab, "btnList")->click();
    EXPECT_EQ(in<QLabel>(tab, "talalatokSzama")->text(), "Találatok száma: 2 db");
    EXPECT_EQ(in<QLabel>(tab, "egysegszam")->text(), "Egységszám: 3 db");
    // The zero price adds nothing, so the value is 1000.5 from "Alma" alone.
    EXPECT_EQ(in<QLabel>(tab, "ertek")->text(), "Érték: 1000,5 Ft");
    auto* grid = in<platform::RowSetGrid>(tab, "listGrid");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(15, Qt::Horizontal).toString(), "gynyt");
    // The list moves the data-entry tab's line.
    window->rows().setCurrentIndex(1);
    EXPECT_EQ(find<QLineEdit>("cim")->text(), "Alma");

    in(tab, "btnPrintPortrait")->click();
    in(tab, "btnPrintLandscape")->click();
    ASSERT_EQ(printer->previews.size(), 2);
    // Library name, spaces, then the whole-library location, as in the statement tests' heading.
    const QString heading = "Petőfi Gimnázium       Egész könyvtár";
    EXPECT_EQ(printer->previews.at(0).orientation, QPageLayout::Portrait);
    EXPECT_EQ(printer->previews.at(0).pages.first().lines().first(), heading);
    EXPECT_TRUE(printer->previews.at(0).pages.last().lines().contains("Összesen: 3 1000,5"));
    EXPECT_EQ(printer->previews.at(1).orientation, QPageLayout::Landscape);
    EXPECT_TRUE(printer->previews.at(1).pages.last().lines().last().startsWith(heading));

    // Title order; the upper end belongs to the number range only.
    EXPECT_FALSE(in<QLineEdit>(tab, "listIg")->isEnabled());
    // Criterion index 1 selects the number range, which enables the upper end.
    in<QComboBox>(tab, "listSzempont")->setCurrentIndex(1);
    EXPECT_TRUE(in<QLineEdit>(tab, "listIg")->isEnabled());
    in<QLineEdit>(tab, "listErtek")->setText("1");
    in<QLineEdit>(tab, "listIg")->setText("29");
    in<QRadioButton>(tab, "orderCim")->click();
    // Numbers 1..29 leave only 10, because 20 is an AV line and 30 is above the range.
    in(tab, "btnList")->click();
    EXPECT_EQ(window->rows().count(), 1);
    in<QLineEdit>(tab, "listIg")->setText("");
    in(tab, "btnList")->click();
    // With an open upper end both Könyv lines are listed in title order.
    EXPECT_EQ(window->rows().valueAt(0, "cim").toString(), "Alma");
    EXPECT_EQ(window->rows().valueAt(1, "cim").toString(), "Cseresznye");
    in<QLineEdit>(tab, "listIg")->setText("harminc");
    in(tab, "btnList")->click();
    // A non-numeric upper end gives one warning naming the typed text.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "A leltári szám csak egész szám lehet: harminc" });
}

// The single line has a zero price and a 2000-01-01 date, which the export writes as empty fields.
TEST_F(InventoryBookWindowTest, ExportWritesTheBookIntoTheWorkingFolderAndNamesThePath)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 3 }, { "cim", "Tűzvész" }, { "ar", 0.0 },
        { "kelet", QDate(2000, 1, 1) } });
    window->findChild<QPushButton*>("btnExport")->click();
    const QString path = workDir.filePath("leltarkonyv.txt");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList { QStringLiteral("Kész, az adatok a %1 fájlban találhatók").arg(QDir::toNativeSeparators(path)) });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, including the header, the field order and the CRLF line
    // ends.
    EXPECT_EQ(file.readAll(),
        QByteArray("doktipus|lbetu|lszam|lszam2|kelet|szerzo|cim|kotet|kiadev|egysszam|szakj|raktj|"
                   "beszmod|ar|pnem|gynyt|lhely\r\n"
                   "K\xF6nyv||3||||T\xFBzv\xE9sz|||||||||||\r\n"));
}

TEST_F(InventoryBookWindowTest, AccessionListAndBreakdownOfTheYear)
{
    // The title has two ISBNs joined by "#" and a binding. Copy 8 is from 2024 and copy 9 from
    // 2023, so only one document is counted.
    db.exec("insert into konyv (id, doktipus, raktj, fc, isbn, kotes) values (1, 'Könyv', 'K 11', 'Kőszív', '111#222', "
            "'kötött')");
    db.exec("insert into kpld (sorszam, id, lszam, lhely, beszdatum) values (1, 1, 8, 'Olvasóterem', '2024')");
    db.exec("insert into kpld (sorszam, id, lszam, beszdatum) values (2, 1, 9, '2023')");
    db.exec("insert into lhely (lhely) values ('Olvasóterem')");
    addLine({ { "id", 1 }, { "gynyt", "2024/1" }, { "lhely", "Olvasóterem" }, { "egyszam", 2 } });
    auto* tab = window->accessionTab();

    in(tab, "btnAccessionList")->click();
    EXPECT_EQ(in<QLabel>(tab, "beszerzettDb")->text(), "Beszerzett dokumentumok száma: 1");
    const QString path = workDir.filePath("gyjegyz.txt");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList { QStringLiteral("A gyarapodási jegyzék elkészült.\nLista a \"%1\" file-ba elmentve!")
                          .arg(QDir::toNativeSeparators(path)) });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One accession line: an empty notation, the shelf mark, the title, both ISBN fields around
    // the binding, the number and the location.
    EXPECT_EQ(
        file.readAll(), QByteArray("  K 11  K\xF5sz\xEDv  ISBN 111    k\xF6t\xF6tt  ISBN 222  8  Olvas\xF3terem\r\n"));

    // The breakdown counts the lkonyv line in lot 2024/1: its 2 units go to "Olvasóterem" and make
    // the whole total.
    in(tab, "btnBreakdown")->click();
    auto* grid = in<QTableWidget>(tab, "lelohelyGrid");
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Lelőhely");
    EXPECT_EQ(grid->item(0, 0)->text(), "Olvasóterem");
    EXPECT_EQ(grid->item(0, 1)->text(), "2");
    EXPECT_EQ(grid->item(1, 0)->text(), "Összesen:");
    EXPECT_EQ(grid->item(1, 1)->text(), "2");
    in(tab, "btnPrintBreakdown")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    EXPECT_EQ(printer->previews.first().pages.first().lines().mid(0, 4),
        (QStringList { "Gyarapodás lelőhelyek szerint", "Lelőhely db", "Olvasóterem 2", "Összesen: 2" }));
}

} // namespace
