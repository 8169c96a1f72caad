// "Régi könyvek katalogizálása" as the librarian uses it: opened from "Régi könyv" →
// "Katalogizálás" inside the main window, typed into and clicked.
#include "oldbooks/OldBookCopiesTab.h"
#include "oldbooks/OldBookPicturesPanel.h"
#include "oldbooks/OldBookRecordTab.h"
#include "oldbooks/OldBookStatisticsPanel.h"
#include "oldbooks/OldBookWindow.h"
#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using namespace zentar::oldbooks;

namespace {

class OldBookWindowTest : public test::DbTest {
protected:
    // Every test starts logged in as Kiss Anna, with the main window shown and one catalogue
    // window opened through the menu, as a librarian would.
    void SetUp() override
    {
        test::DbTest::SetUp();
        context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        window = openFromMenu();
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // The main window, with its sub-windows, is destroyed before the database fixture is torn
        // down.
        main.reset();
        test::DbTest::TearDown();
    }

    OldBookWindow* openFromMenu()
    {
        // The action must exist and be enabled. Triggering it adds a sub-window, and the last one
        // in the MDI list is taken as the new window; nullptr comes back when there is none or its
        // widget is no OldBookWindow.
        QAction* action = main->action(QString::fromLatin1(menu::OldBookCataloguing));
        EXPECT_TRUE(action && action->isEnabled());
        action->trigger();
        const auto frames = main->mdiArea()->subWindowList();
        return frames.isEmpty() ? nullptr : qobject_cast<OldBookWindow*>(frames.last()->widget());
    }

    template <typename T = QPushButton> T* in(QWidget* parent, const char* name)
    {
        // Looks a child up by object name. A missing child records a failure naming it but still
        // returns null, so the caller meets a null pointer.
        T* w = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QWidget* recordTab() { return window->recordTab(); }
    QWidget* copiesTab() { return window->copiesTab(); }

    // Types into a field of a tab the way the librarian does: focus, select all, keys.
    void type(QWidget* tab, const char* column, const QString& text)
    {
        // A combo is typed into through its line edit, and select all first makes the typed text
        // replace what the field held.
        QWidget* editor = in<QWidget>(tab, column);
        ASSERT_TRUE(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        editor->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            memo->selectAll();
        // Key by key, accented letters too (keyClicks takes only ASCII).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void click(QWidget* tab, const char* button) { in(tab, button)->click(); }
    void showTab(int index) { window->tabs()->setCurrentIndex(index); }
    QString copyCount() { return in<QLabel>(copiesTab(), "copyCount")->text(); }

    std::unique_ptr<shell::MainWindow> main;
    // A QPointer turns null once the window is deleted, which is how the tests see a closed
    // window.
    QPointer<OldBookWindow> window;
};

TEST_F(OldBookWindowTest, OpensInsideTheMainWindowAndKilepesClosesOnlyThisWindow)
{
    EXPECT_EQ(window->windowTitle(), "Régi könyvek katalogizálása");
    ASSERT_EQ(window->tabs()->count(), 2);
    EXPECT_EQ(window->tabs()->tabText(0), "Bibliográfia");
    EXPECT_EQ(window->tabs()->tabText(1), "Példányadatok");
    EXPECT_EQ(in<QLineEdit>(window, "librarian")->text(), "Kiss Anna");
    EXPECT_EQ(in<QComboBox>(recordTab(), "searchCriterion")->currentText(), "Nyilv. szám");
    // Opened on nothing: no records, and the search criterion starts on the registration number.
    EXPECT_EQ(in<QLabel>(recordTab(), "recordCount")->text(), "0 db");
    EXPECT_EQ(in(recordTab(), "btnDuplicate")->toolTip(), "Rekord másolása új rekordba!");
    EXPECT_FALSE(in(recordTab(), "btnPrint")->isEnabled());
    EXPECT_EQ(in<QWidget>(recordTab(), "targy")->toolTip(), "Több tárgyszó elválasztása: # jellel!");

    // "Kilépés" closes only this sub-window; the main window stays visible.
    click(recordTab(), "btnExit");
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());

    // The copies tab's "Kilépés" as well.
    window = openFromMenu();
    // A second window is opened through the menu, so the copies tab's exit is checked on a freshly
    // opened window.
    ASSERT_TRUE(window);
    showTab(1);
    click(copiesTab(), "btnExitCopies");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(OldBookWindowTest, CataloguesAnOldBookWithTwoCopiesIntoTheInventoryBookAndListsTheYears)
{
    click(recordTab(), "btnNew");
    type(recordTab(), "nyilvszam", "R-1");
    type(recordTab(), "jelzet", "RMK I 12");
    type(recordTab(), "szerzo", "Heltai Gáspár");
    type(recordTab(), "fc", "Chronica az magyaroknac dolgairol");
    type(recordTab(), "ac", "mint iöttenec ki Scythiabol");
    type(recordTab(), "kiadas", "Kolozsvár");
    type(recordTab(), "nyomda", "Heltai-műhely");
    type(recordTab(), "nyomdasz", "Heltai Gáspár");
    type(recordTab(), "kiadev1", "1575");
    type(recordTab(), "kiadev2", "1575");
    type(recordTab(), "posesor", "Teleki Sámuel");
    type(recordTab(), "pecset", "Bethlen Kollégium");
    type(recordTab(), "nyelv", "magyar");
    click(recordTab(), "btnSave");
    // Any dialog shown would be recorded, so an empty list means the save raised no warning or
    // question.
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "1");
    // After a successful save the key is shown and "Mentés" is disabled until something changes.
    EXPECT_FALSE(in(recordTab(), "btnSave")->isEnabled());
    const QVariantMap stored = db.rows("select * from rkonyv where id = 1").value(0);
    EXPECT_EQ(stored.value("nyomdasz").toString(), "Heltai Gáspár");
    EXPECT_EQ(stored.value("posesor").toString(), "Teleki Sámuel");
    EXPECT_EQ(stored.value("pecset").toString(), "Bethlen Kollégium");
    EXPECT_EQ(stored.value("nyelv").toString(), "magyar");
    EXPECT_EQ(stored.value("kvtaros1").toString(), "Kiss Anna");
    // fc and ac each gave one title row.
    EXPECT_EQ(db.scalar("select count(*) from rcim where id = 1").toInt(), 2);

    showTab(1);
    // The copies tab heads itself with the current record's author and shelf mark, and lists both
    // of its titles.
    EXPECT_EQ(in<QLabel>(copiesTab(), "headerSzerzo")->text(), "Heltai Gáspár");
    EXPECT_EQ(in<QLabel>(copiesTab(), "headerJelzet")->text(), "RMK I 12");
    EXPECT_EQ(copyCount(), "0 db");
    EXPECT_EQ(window->copiesTab()->titles().count(), 2);
    type(copiesTab(), "lbetu", "R");
    type(copiesTab(), "lszam", "12");
    type(copiesTab(), "kotszam", "1");
    click(copiesTab(), "btnSaveCopy");
    EXPECT_EQ(copyCount(), "1 db");
    click(copiesTab(), "btnInventory");
    // Once the copy is entered into the inventory, its button is disabled.
    EXPECT_FALSE(in(copiesTab(), "btnInventory")->isEnabled());

    click(copiesTab(), "btnNewCopy");
    type(copiesTab(), "lbetu", "R");
    type(copiesTab(), "lszam", "12");
    type(copiesTab(), "kotszam", "2");
    // The unsaved copy is saved before it is entered, and it joins the same R 12 line: two units,
    // volumes "1+2", still one line.
    click(copiesTab(), "btnInventory"); // the typed copy is saved first
    EXPECT_EQ(copyCount(), "2 db");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db.scalar("select count(*) from rkvpld where id = 1").toInt(), 2);
    const auto lines = db.rows("select * from lkonyv");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value("doktipus").toString(), "Régi könyv");
    EXPECT_EQ(lines.first().value("cim").toString(), "Chronica az magyaroknac dolgairol");
    EXPECT_EQ(lines.first().value("egyszam").toInt(), 2);
    EXPECT_EQ(lines.first().value("kotet").toString(), "1+2");

    // A copy without an inventory number is not entered.
    click(copiesTab(), "btnNewCopy");
    type(copiesTab(), "kotszam", "3");
    click(copiesTab(), "btnInventory");
    // A copy without lszam is refused with this warning.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "A leltári számot meg kell adnia!" });
    dialogs.clear();
    // Deleting a copy that was never saved asks nothing, and the count stays at the two stored
    // copies.
    click(copiesTab(), "btnDeleteCopy"); // drops the unsaved copy, asks nothing
    EXPECT_EQ(copyCount(), "2 db");

    // The statistics by year, listed and printed.
    auto* statistics = window->copiesTab()->statisticsPanel();
    // The statistics start on the year list.
    EXPECT_EQ(statistics->choice()->currentText(), "Kiadási év");
    click(statistics, "btnStatisticsList");
    // One record gives one year with a count of 1.
    ASSERT_EQ(statistics->grid()->rowCount(), 1);
    EXPECT_EQ(statistics->grid()->item(0, 0)->text(), "1575");
    EXPECT_EQ(statistics->grid()->item(0, 1)->text(), "1");
    EXPECT_EQ(statistics->grid()->horizontalHeaderItem(1)->text(), "db");
    EXPECT_EQ(statistics->grid()->columnWidth(0), 240);
    click(statistics, "btnStatisticsPrint");
    // The fixture's printer records each print job; the lines of the first page are checked for
    // the header and the year line.
    ASSERT_EQ(printer->printed.size(), 1);
    const QStringList printedLines = printer->printed.first().pages.value(0).lines();
    EXPECT_TRUE(printedLines.contains("Kiadási év   db")) << printedLines.join('|').toStdString();
    EXPECT_TRUE(printedLines.contains("1575   1")) << printedLines.join('|').toStdString();

    // Back on "Bibliográfia" the record is still there.
    showTab(0);
    // Switching tabs leaves the record shown on "Bibliográfia" in place.
    EXPECT_EQ(in<QLineEdit>(recordTab(), "fc")->text(), "Chronica az magyaroknac dolgairol");
}

TEST_F(OldBookWindowTest, SearchStepsThroughTheHitsAndMasolasAfterASearchSavesASecondRecord)
{
    db.exec("insert into rkonyv (id, szerzo, fc, kiadev2, kotes, posesor, kvtaros1, rdatum) values "
            "(1, 'Kovács Mihály', 'Krónika', '1650', 'bőr', 'Teleki', 'Nagy Péter', '2020-01-02')");
    db.exec("insert into rkonyv (id, szerzo, fc) values (2, 'Kovács Ádám', 'Ének')");
    auto* criterion = in<QComboBox>(recordTab(), "searchCriterion");
    criterion->setCurrentIndex(criterion->findText("Szerző"));
    type(recordTab(), "searchText", "kovác");
    // Return in the search field runs the search; the field is emptied afterwards, and the first
    // hit is "Kovács Ádám", key 2.
    QTest::keyClick(in<QLineEdit>(recordTab(), "searchText"), Qt::Key_Return);
    EXPECT_EQ(in<QLabel>(recordTab(), "recordCount")->text(), "2 db");
    EXPECT_EQ(in<QLineEdit>(recordTab(), "searchText")->text(), "");
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "2"); // "Kovács Ádám" first
    // "Következő" moves to the second hit, key 1.
    click(recordTab(), "btnNext");
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "1");
    EXPECT_EQ(in<QLineEdit>(recordTab(), "fc")->text(), "Krónika");

    // The copy has no key yet and keeps the bibliographic fields, but posesor is left empty.
    click(recordTab(), "btnDuplicate");
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "");
    EXPECT_EQ(in<QLineEdit>(recordTab(), "szerzo")->text(), "Kovács Mihály");
    EXPECT_EQ(in<QLineEdit>(recordTab(), "posesor")->text(), ""); // provenance belongs to the copy it was
    type(recordTab(), "kiadjel", "2. kiad.");
    click(recordTab(), "btnSave");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    // Saved as a third record under its own key: stamped with today's librarian and date, not the
    // 2020 date of record 1, and without posesor.
    EXPECT_EQ(db.scalar("select count(*) from rkonyv").toInt(), 3);
    const QVariantMap copy = db.rows("select * from rkonyv where id = 3").value(0);
    EXPECT_EQ(copy.value("fc").toString(), "Krónika");
    EXPECT_EQ(copy.value("kotes").toString(), "bőr");
    EXPECT_EQ(copy.value("kiadjel").toString(), "2. kiad.");
    EXPECT_EQ(copy.value("kvtaros1").toString(), "Kiss Anna");
    EXPECT_EQ(copy.value("rdatum").toDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(copy.value("posesor").isNull());
    // The original is untouched.
    EXPECT_TRUE(db.rows("select * from rkonyv where id = 1").value(0).value("kiadjel").isNull());
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "3");
}

TEST_F(OldBookWindowTest, WhatIsTypedWithNoRecordShownIsSavedAsANewBook)
{
    // Straight after opening, and after a search that found nothing.
    type(recordTab(), "fc", "Első");
    click(recordTab(), "btnSave");
    type(recordTab(), "searchText", "nincs ilyen");
    click(recordTab(), "btnSearch");
    EXPECT_EQ(in<QLabel>(recordTab(), "recordCount")->text(), "0 db");
    type(recordTab(), "fc", "Második");
    click(recordTab(), "btnSave");
    ASSERT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    // Both titles, joined in key order, show two separate records were created.
    EXPECT_EQ(db.scalar("select list(fc, '|') from (select fc from rkonyv order by id)").toString(), "Első|Második");
}

TEST_F(OldBookWindowTest, AnotherWindowTakingOverBringsBackTheRecordTabUnlessACopyIsBeingTyped)
{
    db.exec("insert into rkonyv (id, fc) values (1, 'Krónika')");
    db.exec("insert into rkvpld (sorszam, id, lszam) values (1, 1, 12)");
    auto* criterion = in<QComboBox>(recordTab(), "searchCriterion");
    // Searching by key opens record 1, which has one copy.
    criterion->setCurrentIndex(criterion->findText("Sorszám"));
    type(recordTab(), "searchText", "1");
    click(recordTab(), "btnSearch");
    showTab(1);
    QMdiSubWindow* frame = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(frame);

    QPointer<OldBookWindow> first = window;
    // A second catalogue window taking over sends the first one back to its record tab.
    window = openFromMenu();
    ASSERT_TRUE(window && window != first);
    EXPECT_EQ(first->tabs()->currentIndex(), 0);

    main->mdiArea()->setActiveSubWindow(frame);
    first->tabs()->setCurrentIndex(1);
    QWidget* firstCopies = first->copiesTab();
    firstCopies->findChild<QWidget*>("megj")->setFocus();
    // With text typed into a copy on the first window, activating another window leaves that
    // window on the copies tab.
    QTest::keyClicks(firstCopies->findChild<QWidget*>("megj"), "foltos");
    main->mdiArea()->activateNextSubWindow();
    EXPECT_EQ(first->tabs()->currentIndex(), 1);

    // A stored copy is deleted only after the shared confirmation.
    main->mdiArea()->setActiveSubWindow(frame);
    // A stored copy is deleted only when the shared delete question is answered yes; the refused
    // first attempt leaves the copy in rkvpld.
    dialogs.answerDelete(false);
    in(firstCopies, "btnDeleteCopy")->click();
    EXPECT_EQ(db.scalar("select count(*) from rkvpld").toInt(), 1);
    dialogs.answerDelete(true);
    in(firstCopies, "btnDeleteCopy")->click();
    EXPECT_EQ(db.scalar("select count(*) from rkvpld").toInt(), 0);
    EXPECT_EQ(in<QLabel>(firstCopies, "copyCount")->text(), "0 db");
}

TEST_F(OldBookWindowTest, TypedChangesAreAskedAboutBeforeTheyWouldBeDropped)
{
    db.exec("insert into rkonyv (id, fc) values (1, 'Krónika')");
    db.exec("insert into rkonyv (id, fc) values (2, 'Krónika II')");
    auto* criterion = in<QComboBox>(recordTab(), "searchCriterion");
    criterion->setCurrentIndex(criterion->findText("Főcím"));
    type(recordTab(), "searchText", "krón");
    click(recordTab(), "btnSearch");
    ASSERT_EQ(in<QLabel>(recordTab(), "recordCount")->text(), "2 db");

    // A change typed into the shown record makes moving on ask first.
    type(recordTab(), "megj", "javítandó");
    // Cancel keeps the record and the typed text.
    dialogs.answer(QMessageBox::Cancel); // stays on the record with what was typed
    click(recordTab(), "btnNext");
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "1");
    EXPECT_EQ(in<QPlainTextEdit>(recordTab(), "megj")->toPlainText(), "javítandó");
    // Yes saves the change to record 1, then moves to record 2.
    dialogs.answer(QMessageBox::Yes); // saved, then moved on
    click(recordTab(), "btnNext");
    EXPECT_EQ(in<QLineEdit>(window, "recordKey")->text(), "2");
    EXPECT_EQ(db.scalar("select megj from rkonyv where id = 1").toString(), "javítandó");

    // A copy typed on "Példányadatok": "Kilépés" asks, "Mégse" keeps the window open.
    showTab(1);
    type(copiesTab(), "lszam", "44");
    dialogs.answer(QMessageBox::Cancel);
    // Cancel on "Kilépés" keeps the window open with the typed copy.
    click(copiesTab(), "btnExitCopies");
    EXPECT_FALSE(window.isNull());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // "Nem" drops it and the window closes.
    dialogs.answer(QMessageBox::No);
    click(copiesTab(), "btnExitCopies");
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from rkvpld").toInt(), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(OldBookWindowTest, APictureIsSavedOnlyWithBothFields)
{
    db.exec("insert into rkonyv (id, fc) values (1, 'Krónika')");
    auto* criterion = in<QComboBox>(recordTab(), "searchCriterion");
    criterion->setCurrentIndex(criterion->findText("Sorszám"));
    type(recordTab(), "searchText", "1");
    click(recordTab(), "btnSearch");
    showTab(1);
    auto* pictures = window->copiesTab()->picturesPanel();
    click(pictures, "btnNewPicture");
    type(pictures, "kepnev", "Címlap");
    // A picture name alone gives one warning and writes nothing to regikep.
    click(pictures, "btnSavePicture");
    EXPECT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_EQ(db.scalar("select count(*) from regikep").toInt(), 0);
    type(pictures, "kepfile", "R12.jpg");
    click(pictures, "btnSavePicture");
    // With both fields the picture is stored under the shown record's key in konyvkod, and
    // "Mentés" for pictures is disabled afterwards.
    const auto rows = db.rows("select * from regikep");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value("konyvkod").toInt(), 1);
    EXPECT_EQ(rows.first().value("kepnev").toString(), "Címlap");
    EXPECT_EQ(rows.first().value("kepfile").toString(), "R12.jpg");
    EXPECT_FALSE(in(pictures, "btnSavePicture")->isEnabled());
}

} // namespace
