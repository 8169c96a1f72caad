/*
 * Drives the catalogue's book window, opened as the librarian opens it from the main window's
 * menu, and the card editor. The tests check that an out-of-range inventory number is refused
 * without writing any rows. They also check that search, new record and closing ask before typed
 * changes are thrown away. Each test types into form editors by column name and clicks buttons by
 * object name. Replies to questions are queued on the fixture's dialogs before the action that
 * raises them, and the database is read back with scalar queries to see what was stored.
 */
#include "catalogue/BookCopiesTab.h"
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/CardEditor.h"
#include "platform/MenuActions.h"
#include "platform/UnsavedChanges.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace zentar;
using namespace zentar::catalogue::book;

namespace {

// The book window as the librarian gets it: chosen from the main window's menu, inside the MDI area.
class BookWindowInMainWindowTest : public test::DbTest {
protected:
    // Resets the main window first, so its windows and forms are destroyed before the base
    // fixture's own teardown runs.
    void TearDown() override
    {
        main.reset();
        test::DbTest::TearDown();
    }

    // Builds the main window with a librarian name and the given rights string, then triggers the
    // book-catalogue menu action. The newest MDI subwindow is taken as the opened window. The
    // result is null if nothing opened or the widget is not a BookWindow, and callers assert
    // against that.
    BookWindow* openFromMenu()
    {
        context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->applyRights(QStringLiteral("1111111111"));
        main->action(QString::fromLatin1(menu::CatalogueBook))->trigger();
        const auto frames = main->mdiArea()->subWindowList();
        return frames.isEmpty() ? nullptr : qobject_cast<BookWindow*>(frames.last()->widget());
    }

    // Line edits are cleared first so the keystrokes replace their text; any other editor gets the
    // keys appended to what it already holds.
    static void type(QWidget* editor, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->clear();
        QTest::keyClicks(editor, text);
    }
    // The ASSERT macros return only from this helper, not from the calling test: a missing or
    // disabled button records a fatal failure and skips the click, but the test body goes on.
    static void click(QWidget* in, const char* name)
    {
        auto* button = in->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    // Held by the fixture so it outlives the test body; released in TearDown.
    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(BookWindowInMainWindowTest, AScannedIsbnInTheInventoryNumberIsRefusedAndNothingIsStored)
{
    BookWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    type(window->recordTab()->form().editor("fc"), "Egri csillagok");
    click(window->recordTab(), "btnSave");
    // The book record must be stored with a positive id before the copies tab is used.
    ASSERT_GT(window->currentRecordId(), 0);
    // Index 1 of the window's tab widget is the copies tab.
    window->tabs()->setCurrentIndex(1);
    BookCopiesTab* copies = window->copiesTab();
    type(copies->form().editor("lszam"), "9789631234567");
    click(copies, "btnSaveCopy");
    // The expected message groups the digits of 2147483647, the largest 32-bit signed int, with
    // no-break spaces (U+00A0). A 13-digit ISBN such as 9789631234567 is far above that limit.
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(dialogs.texts(),
        QStringList { "Túl nagy szám (Leltári szám): 9789631234567. Ebbe a mezőbe legfeljebb 2" + nbsp + "147" + nbsp
            + "483" + nbsp + "647 írható." });
    // Neither table gains a row when the range check refuses the value.
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 0);
    // The typed number stays for correcting.
    EXPECT_EQ(copies->form().editor<QLineEdit>("lszam")->text(), "9789631234567");
}

TEST_F(BookWindowInMainWindowTest, SearchNewAndCloseAskBeforeTypedChangesAreThrownAway)
{
    // One stored book gives the search something to find.
    db.exec("insert into konyv (id, fc, szerzo, doktipus) values (1, 'Egri csillagok', 'Gárdonyi Géza', 'Könyv')");
    BookWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    BookRecordTab* record = window->recordTab();
    platform::DataForm& form = record->form();

    // The first search after opening, with a title typed: asked; "Mégse" keeps it and searches nothing.
    type(form.editor("fc"), "Felig gepelt");
    type(record->searchText(), "egri");
    // The reply is queued before the key press that raises the question.
    dialogs.answer(QMessageBox::Cancel);
    QTest::keyClick(record->searchText(), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("question"), QStringList { platform::unsavedChangesQuestion() });
    EXPECT_EQ(form.text("fc"), "Felig gepelt");
    // Still only the inserted row: the cancelled search stored nothing of the half-typed title.
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 1);
    // "Nem" discards and the search shows the record found, not an empty form.
    dialogs.answer(QMessageBox::No);
    QTest::keyClick(record->searchText(), Qt::Key_Return);
    EXPECT_EQ(form.text("fc"), "Egri csillagok");
    EXPECT_EQ(form.text("szerzo"), "Gárdonyi Géza");
    // The count label reports the single hit.
    EXPECT_EQ(record->countLabel()->text(), "1 db");
    EXPECT_EQ(window->currentRecordId(), 1);

    // " Új" on an edited record: "Mégse" stays, "Igen" saves and then starts the new record.
    type(form.editor("szerzo"), "Gardonyi G.");
    dialogs.answer(QMessageBox::Cancel);
    // Cancel leaves both the typed author and the current record in place.
    click(record, "btnNew");
    EXPECT_EQ(form.text("szerzo"), "Gardonyi G.");
    EXPECT_EQ(window->currentRecordId(), 1);
    dialogs.answer(QMessageBox::Yes);
    click(record, "btnNew");
    // Yes wrote the edit into the existing row with id 1 before the form was emptied for the new
    // record.
    EXPECT_EQ(db.scalar("select szerzo from konyv where id = 1").toString(), "Gardonyi G.");
    EXPECT_TRUE(form.text("fc").isEmpty());
    // Nothing typed: no question.
    dialogs.clear();
    // Right after a new record is started the form holds no changes, so a second click must raise
    // no question.
    click(record, "btnNew");
    EXPECT_TRUE(dialogs.texts("question").isEmpty());

    // Closing the window (close box, "Kilépés", logout) asks the same; "Mégse" keeps it open.
    type(form.editor("fc"), "Uj konyv");
    // The book window is the only subwindow, so index 0 is its frame.
    QMdiSubWindow* frame = main->mdiArea()->subWindowList().value(0);
    ASSERT_NE(frame, nullptr);
    dialogs.answer(QMessageBox::Cancel);
    // QWidget::close() returns false when the close event was ignored, here because Cancel vetoed
    // it.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(form.text("fc"), "Uj konyv");
    dialogs.answer(QMessageBox::No);
    EXPECT_TRUE(frame->close());
    // No discarded the typed title, so the count stays at the one inserted book.
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 1);
}

TEST_F(BookWindowInMainWindowTest, ClosingTheCardEditorAfterEditingItsTextAsks)
{
    // Opened on its own with the fixture's context, outside the main window.
    auto* editor = catalogue::CardEditor::open(context());
    editor->addLine("Gárdonyi Géza: Egri csillagok");
    auto* text = editor->findChild<QTextEdit*>("text");
    ASSERT_NE(text, nullptr);
    text->setFocus();
    // The edit arrives as real key events on the focused text box, as a user would type it.
    QTest::keyClicks(text, " javitva");
    dialogs.answer(QMessageBox::Cancel);
    EXPECT_FALSE(editor->close());
    // Exactly one question was asked for the cancelled close.
    EXPECT_EQ(dialogs.texts("question").size(), 1);
    dialogs.answer(QMessageBox::No);
    // No throws the edit away and lets the editor close.
    EXPECT_TRUE(editor->close());

}

} // namespace
