#include "db/RowSet.h"
#include "platform/DataForm.h"
#include "platform/RowSetGrid.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QFormLayout>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace zentar;
using platform::Field;

namespace {

// A table with a column of every width and range the checks know, a form and a grid over it.
class InputCheckTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        db.exec("create table mezo (id integer not null primary key, kicsi smallint, szam integer, nagy bigint, "
                "ar numeric(9,2), nev varchar(10), megj varchar(20), datum date)");
        db.exec("insert into mezo (id, szam, nev) values (1, 7, 'Első')");
        rows = std::make_unique<db::RowSet>(db);
        rows->setSelect("select * from mezo order by id");
        rows->setInsertSql("insert into mezo (id, kicsi, szam, nagy, ar, nev, megj, datum) "
                           "values (:id, :kicsi, :szam, :nagy, :ar, :nev, :megj, :datum)");
        rows->setUpdateSql("update mezo set kicsi=:kicsi, szam=:szam, nagy=:nagy, ar=:ar, nev=:nev, megj=:megj, "
                           "datum=:datum where id=:old_id");
    }
    void TearDown() override
    {
        window.reset();
        rows.reset();
        test::DbTest::TearDown();
    }

    void buildForm()
    {
        window = std::make_unique<QWidget>();
        form = new platform::DataForm(*rows, window.get());
        auto* layout = new QFormLayout(window.get());
        form->addRows(layout,
            {
                Field::number("kicsi", "Kötet:"),
                Field::number("szam", "Leltári szám:"),
                Field::number("nagy", "Vonalkód szám:"),
                Field::decimal("ar", "Ár:"),
                Field::text("nev", "Név*:"),
                Field::memo("megj", "Megjegyzés:"),
            });
        rows->open();
    }

    // Types into the editor as the keyboard (or a scanner) does, after emptying it.
    void type(const QString& column, const QString& text)
    {
        QWidget* editor = form->editor(column);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->clear();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            memo->clear();
        QTest::keyClicks(editor, text);
    }

    QVariant stored(const char* column) { return db.scalar(QString("select %1 from mezo where id = 1").arg(column)); }

    std::unique_ptr<db::RowSet> rows;
    std::unique_ptr<QWidget> window;
    platform::DataForm* form = nullptr;
};

const QString nbsp = QString(QChar(0x00A0));

TEST_F(InputCheckTest, FormNumbersAndTextsOutsideTheirColumnAreRefusedNamingTheField)
{
    struct Case {
        const char* column;
        const char* typed;
        QString message; // empty: accepted and stored
        QVariant value; // what the column holds afterwards
    };
    const QString max32 = "2" + nbsp + "147" + nbsp + "483" + nbsp + "647";
    const Case cases[] = {
        // A scanned ISBN in an integer column: refused, never cut to 32 bits.
        { "szam", "9789631234567",
            "Túl nagy szám (Leltári szám): 9789631234567. Ebbe a mezőbe legfeljebb " + max32 + " írható.", 7 },
        { "szam", "2147483647", {}, 2147483647LL },
        { "szam", "-2147483649",
            "Túl kicsi szám (Leltári szám): -2147483649. Ebbe a mezőbe legalább -2" + nbsp + "147" + nbsp + "483" + nbsp
                + "648 írható.",
            2147483647LL },
        { "kicsi", "32768", "Túl nagy szám (Kötet): 32768. Ebbe a mezőbe legfeljebb 32" + nbsp + "767 írható.", {} },
        { "kicsi", "32767", {}, 32767 },
        // More digits than any whole number: refused, not stored as null.
        { "nagy", "12345678901234567890123",
            "Túl nagy szám (Vonalkód szám): 12345678901234567890123. Ebbe a mezőbe legfeljebb 9" + nbsp + "223" + nbsp
                + "372" + nbsp + "036" + nbsp + "854" + nbsp + "775" + nbsp + "807 írható.",
            {} },
        { "nagy", "9223372036854775807", {}, 9223372036854775807LL },
        // numeric(9,2) is stored in 32 bits: 21 474 836,47 is its largest value.
        { "ar", "21474837",
            "Túl nagy szám (Ár): 21474837. Ebbe a mezőbe legfeljebb 21" + nbsp + "474" + nbsp + "836 írható.", {} },
        { "ar", "1250,5", {}, 1250.5 },
        { "nev", "Tizenegy be", "Túl hosszú szöveg (Név): legfeljebb 10 karakter írható, ez 11 karakter.", "Első" },
        { "nev", "Tiz betuje", {}, "Tiz betuje" },
        { "megj", "huszonegy karakter ez",
            "Túl hosszú szöveg (Megjegyzés): legfeljebb 20 karakter írható, ez 21 karakter.", {} },
    };
    buildForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        rows->refresh();
        dialogs.clear();
        type(c.column, c.typed);
        QString error;
        const bool written = form->writeBack(&error);
        if (written)
            rows->apply();
        EXPECT_EQ(written, c.message.isEmpty());
        EXPECT_EQ(error, c.message);
        const QVariant now = stored(c.column);
        EXPECT_EQ(now.isNull(), c.value.isNull());
        if (!c.value.isNull()) {
            EXPECT_EQ(now.toString(), c.value.toString());
        }
    }
}

TEST_F(InputCheckTest, TheRowSetRefusesAValueThatDoesNotFitBeforeWriting)
{
    // The check every window inherits, whatever put the value into the buffer.
    rows->open();
    rows->setCaption("nev", "Kiadó neve:");
    rows->setValue("nev", "Móra Ferenc Ifjúsági");
    try {
        rows->apply();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Túl hosszú szöveg (Kiadó neve): legfeljebb 10 karakter írható, ez 20 karakter.");
    }
    EXPECT_TRUE(rows->isEditing());
    rows->setValue("nev", "Móra");
    rows->setValue("kicsi", 70000); // no caption: the column names the field
    EXPECT_THROW(rows->apply(), db::DbError);
    EXPECT_EQ(stored("nev").toString(), "Első");
    rows->setValue("kicsi", 7);
    rows->apply();
    EXPECT_EQ(stored("nev").toString(), "Móra");
    // A statement written by hand checks with the same rule.
    EXPECT_THROW(db::requireFits(db, "mezo", "nev", "Nagyon hosszú név", "Név:"), db::DbError);
    EXPECT_NO_THROW(db::requireFits(db, "mezo", "nev", "Rövid", "Név:"));
}

TEST_F(InputCheckTest, GridCellsReadDatesNumbersAndTextsByTheirColumnAndKeepTheRowInEditing)
{
    struct Case {
        int column; // of the grid
        const char* typed;
        QString message;
        QString value; // of the column afterwards (text form)
    };
    const Case cases[] = {
        { 0, "2024.3.20.", {}, "2024-03-20" },
        { 0, "2024.02.30.", "Hibás dátum (Dátum): 2024.02.30.", "2024-03-20" },
        { 0, "20240320", "Hibás dátum (Dátum): 20240320", "2024-03-20" },
        { 0, "2024-03-21", {}, "2024-03-21" },
        { 1, "9789631234567",
            "Túl nagy szám (Lelt. szám): 9789631234567. Ebbe a mezőbe legfeljebb 2" + nbsp + "147" + nbsp + "483" + nbsp
                + "647 írható.",
            "7" },
        { 1, "12a", "Ide csak egész szám írható (Lelt. szám): 12a", "7" },
        { 1, "42", {}, "42" },
        { 2, "Tizenegy be", "Túl hosszú szöveg (Név): legfeljebb 10 karakter írható, ez 11 karakter.", "Első" },
        { 2, "Masodik", {}, "Masodik" },
    };
    rows->open();
    platform::RowSetGrid grid(context(), *rows,
        { platform::GridColumn("datum", "Dátum", 90), platform::GridColumn("szam", "Lelt. szám"),
            platform::GridColumn("nev", "Név") });
    grid.show();
    QTableView* view = grid.view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        rows->cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last cell editor
        view->setFocus();
        view->setCurrentIndex(grid.model()->index(0, c.column));
        // The first key opens the cell editor (and goes into it); the rest is typed there.
        const QString typed = QString::fromUtf8(c.typed);
        view->edit(view->currentIndex()); // as F2 or a double click opens it
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits Enter's text through a queued call
        const bool refused = !c.message.isEmpty();
        EXPECT_EQ(dialogs.texts("warning"), refused ? QStringList { c.message } : QStringList {});
        EXPECT_TRUE(rows->isEditing());
        if (!refused) {
            ASSERT_TRUE(grid.save());
        }
        const QString column = QStringList { "datum", "szam", "nev" }.at(c.column);
        const QVariant now = stored(column.toLatin1().constData());
        EXPECT_EQ(now.isNull() ? QString() : now.toString().left(10), c.value);
    }
}

// Moving through the grid only moves the current cell: no cell editor opens and takes the focus
// (a reload or a click on another row used to leave an editor behind). Typing opens one, with the
// typed key in it.
TEST_F(InputCheckTest, MovingTheCurrentCellOpensNoEditorTypingDoes)
{
    rows->open();
    platform::RowSetGrid grid(context(), *rows,
        { platform::GridColumn("datum", "Dátum", 90), platform::GridColumn("szam", "Lelt. szám"),
            platform::GridColumn("nev", "Név") });
    grid.show();
    QTableView* view = grid.view();
    view->setFocus();
    view->setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->currentIndex().column(), 2);
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);
    EXPECT_FALSE(rows->isEditing());

    QTest::keyClicks(view, "M");
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "M");
}

// Closing a window over a grid while a cell editor is still open: the typed text is part of the
// unsaved changes — "Igen" stores it, "Nem" drops it, "Mégse" keeps the librarian in the row.
TEST_F(InputCheckTest, TextInAnOpenCellEditorIsAskedAboutBeforeTheGridIsLeft)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool leaves;
        const char* stored;
    };
    const Case cases[] = {
        { QMessageBox::Yes, true, "Masodik" },
        { QMessageBox::No, true, "Első" },
        { QMessageBox::Cancel, false, "Első" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        db.exec("update mezo set nev = 'Első' where id = 1");
        rows->open();
        platform::RowSetGrid grid(context(), *rows,
            { platform::GridColumn("szam", "Lelt. szám"), platform::GridColumn("nev", "Név") });
        grid.show();
        QTableView* view = grid.view();
        view->setFocus();
        view->setCurrentIndex(grid.model()->index(0, 1));
        view->edit(view->currentIndex());
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "Masodik");
        dialogs.clear();
        dialogs.answer(c.answer);
        EXPECT_EQ(grid.keepChanges(), c.leaves);
        EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
        EXPECT_EQ(stored("nev").toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(rows->isEditing(), !c.leaves);
        rows->cancel();
    }
}

// Closing the window that shows a grid asks about its edited row, whatever the window: its close
// button (a close event, with the cell editor still open or not) or Escape in a dialog, which
// closes it without a close event. "Mégse" keeps the window open and the row in editing.
TEST_F(InputCheckTest, ClosingTheWindowOfAGridAsksAboutItsEditedRow)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool escape;
        bool editorOpen;
        bool closes;
        const char* stored;
    };
    const Case cases[] = {
        { QMessageBox::Yes, false, false, true, "Masodik" },
        { QMessageBox::Yes, false, true, true, "Masodik" },
        { QMessageBox::No, false, true, true, "Első" },
        { QMessageBox::Cancel, false, false, false, "Első" },
        { QMessageBox::Yes, true, false, true, "Masodik" },
        { QMessageBox::Cancel, true, false, false, "Első" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("answer %1, escape %2, editor open %3")
                         .arg(int(c.answer))
                         .arg(c.escape)
                         .arg(c.editorOpen)
                         .toStdString());
        db.exec("update mezo set nev = 'Első' where id = 1");
        rows->open();
        QDialog window;
        auto* grid = new platform::RowSetGrid(context(), *rows, { platform::GridColumn("nev", "Név") }, &window);
        (new QVBoxLayout(&window))->addWidget(grid);
        window.show();
        QTableView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(grid->model()->index(0, 0));
        view->edit(view->currentIndex());
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "Masodik");
        if (!c.editorOpen)
            QTest::keyClick(editor, Qt::Key_Return);
        dialogs.clear();
        dialogs.answer(c.answer);
        if (c.escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(stored("nev").toString(), QString::fromUtf8(c.stored));
        if (rows->isEditing())
            rows->cancel();
    }
}

// In the workspace the question comes whether the frame's close box or the window's own
// "Kilépés" (closing the window inside the frame) closes it.
TEST_F(InputCheckTest, ClosingAWorkspaceWindowOfAGridAsksAboutItsEditedRow)
{
    for (const bool frameCloseBox : { true, false }) {
        SCOPED_TRACE(frameCloseBox);
        db.exec("update mezo set nev = 'Első' where id = 1");
        rows->open();
        QMdiArea workspace;
        auto* page = new QWidget;
        auto* grid = new platform::RowSetGrid(context(), *rows, { platform::GridColumn("nev", "Név") }, page);
        (new QVBoxLayout(page))->addWidget(grid);
        QMdiSubWindow* frame = workspace.addSubWindow(page);
        workspace.show();
        frame->show();
        grid->view()->setCurrentIndex(grid->model()->index(0, 0));
        grid->view()->edit(grid->view()->currentIndex());
        auto* editor = grid->view()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "Masodik");
        dialogs.clear();
        dialogs.answer(QMessageBox::Cancel);
        if (frameCloseBox)
            frame->close();
        else
            page->close();
        EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
        EXPECT_TRUE(page->isVisible());
        dialogs.answer(QMessageBox::Yes);
        frame->close();
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_EQ(stored("nev").toString(), QStringLiteral("Masodik"));
    }
}

} // namespace
