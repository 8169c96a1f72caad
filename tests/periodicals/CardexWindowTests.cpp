/*
 * Drives the periodicals window through the main window the way a librarian works: finds a title,
 * starts and stores issues on the cardex sheet, deletes with and without confirmation, reads the
 * overview grid, lists titles and gaps for a year, exports lists and records invoices. The fixture
 * logs in a librarian, seeds two titles with one subscription and shows the main window. Helpers
 * open the periodicals window from its menu action, type into grid cells through their editors and
 * read exported files back. Message boxes go through the fixture's dialogs helper, whose queued
 * answers and collected texts the steps check in order.
 */
#include "periodicals/Cardex.h"
#include "periodicals/CardexSheetTab.h"
#include "periodicals/CardexTab.h"
#include "periodicals/InvoicesTab.h"
#include "periodicals/ListsTab.h"
#include "periodicals/PeriodicalsWindow.h"
#include "periodicals/TitleTab.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using namespace zentar::periodicals;
using zentar::test::DbTest;

namespace {

class CardexWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // This name is what stored issues carry in kvtaros.
        context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
        db.exec("insert into periodika (id, fc, per) values (1, 'Hetek', 'Hetenként')");
        db.exec("insert into periodika (id, fc) values (2, 'Alföld')");
        // The only subscription, so the cardex sheet of title 1 picks subscription 1.
        db.exec("insert into pelofiz (id, ujsagid, lhely, statusz) values (1, 1, 'Olvasóterem', 'Nem kölcsönözhető')");
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
    }
    void TearDown() override
    {
        // The main window and its child windows go before the base teardown runs.
        main.reset();
        DbTest::TearDown();
    }

    // Triggers the periodicals menu action and returns the newest sub-window's widget, or null
    // when the action is missing or that widget is not a periodicals window.
    PeriodicalsWindow* open()
    {
        QAction* action = main->action(QString::fromLatin1(menu::Periodicals));
        EXPECT_TRUE(action && action->isEnabled());
        if (!action)
            return nullptr;
        action->trigger();
        // value() gives null when the list is empty (index -1), which the next line turns into a
        // null result.
        QMdiSubWindow* frame = main->mdiArea()->subWindowList().value(main->mdiArea()->subWindowList().size() - 1);
        return frame ? qobject_cast<PeriodicalsWindow*>(frame->widget()) : nullptr;
    }
    // The search field is on the bibliography tab; Return runs the search on what was typed.
    void findTitle(PeriodicalsWindow* window, const QString& text)
    {
        window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
        window->titleTab()->searchText()->clear();
        test::typeKeys(window->titleTab()->searchText(), text);
        QTest::keyClick(window->titleTab()->searchText(), Qt::Key_Return);
    }
    // Looks a button up by object name; a missing one fails the test and comes back as null.
    static QPushButton* button(QWidget* parent, const char* name)
    {
        auto* b = parent->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Types into a cell of a grid the way the librarian does: the cell's editor, then Enter.
    static void typeCell(platform::RowSetGrid* grid, int row, int column, const QString& text)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last cell editor
        QTableView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(grid->model()->index(row, column));
        // Moving to a cell opens its editor (every edit trigger is on); open it when it is not.
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        if (!editor) {
            view->edit(view->currentIndex());
            editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
        }
        ASSERT_NE(editor, nullptr);
        // Selecting first makes the typed text replace the cell's old value instead of adding to
        // it.
        editor->selectAll();
        test::typeKeys(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits Enter's text through a queued call
    }
    // Reads an exported file from the export folder; a file that cannot be opened gives an empty
    // array.
    QByteArray fileBytes(const QString& name)
    {
        QFile file(context().folders.exportFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(CardexWindowTest, LibrarianReceivesAWeeklyLooksAtTheCardexAndTheGapsAndRecordsTwoInvoices)
{
    PeriodicalsWindow* window = open();
    ASSERT_NE(window, nullptr);
    // Lower-case text still finds the title, since title search ignores case.
    findTitle(window, QStringLiteral("hetek"));

    // "&Cardexlap": the first issue of the year is started with number 1 and the year field's year.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::CardexSheet);
    CardexSheetTab* sheet = window->cardexSheetTab();
    EXPECT_EQ(sheet->findChild<QLineEdit*>("cardexSheetTitle")->text(), QStringLiteral("Hetek"));
    EXPECT_EQ(sheet->findChild<QLineEdit*>("cardexSheetRegistration")->text(), QString()); // no number: nothing, not 0
    // The year field starts at the year of the test's date, the same date that ends up in datum.
    EXPECT_EQ(sheet->yearField()->value(), 2024);
    EXPECT_EQ(sheet->subscriptionId(), 1);
    // No 2024 issue is stored yet, so the first click starts an unsaved row instead of storing
    // one.
    button(sheet, "btnNextIssue")->click();
    EXPECT_EQ(sheet->issues().state(), db::RowSet::State::Insert);
    EXPECT_EQ(sheet->issues().value("szam1").toInt(), 1);
    EXPECT_EQ(sheet->issues().value("ev").toInt(), 2024);
    // Column 1 is the volume and column 4 the price of the issue row.
    typeCell(sheet->issueGrid(), 0, 1, QStringLiteral("XXVIII."));
    typeCell(sheet->issueGrid(), 0, 4, QStringLiteral("350"));
    button(sheet, "btnSaveIssue")->click();
    // Any dialog here would mean the save was refused.
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // The next four with "  Új &lap": each stored at once with the volume and price of the last.
    for (int i = 0; i < 4; ++i)
        button(sheet, "btnNextIssue")->click();
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    const QList<QVariantMap> stored
        = db.rows("select szam1, ev, evfolyam, ar, kvtaros, datum, ujsagid, elofizid from pcardex order by szam1");
    ASSERT_EQ(stored.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i]["szam1"].toInt(), i + 1);
        EXPECT_EQ(stored[i]["ev"].toInt(), 2024);
        EXPECT_EQ(stored[i]["evfolyam"].toString(), QStringLiteral("XXVIII."));
        EXPECT_EQ(stored[i]["ar"].toDouble(), 350.0);
        EXPECT_EQ(stored[i]["kvtaros"].toString(), QStringLiteral("Kiss Anna"));
        EXPECT_EQ(stored[i]["datum"].toDate(), QDate(2024, 3, 15));
        EXPECT_EQ(stored[i]["ujsagid"].toInt(), 1);
        EXPECT_EQ(stored[i]["elofizid"].toInt(), 1);
    }

    // Insert gives an empty row to fill in; " &Törlés" drops it without a question.
    QTest::keyClick(sheet->issueGrid()->view(), Qt::Key_Insert);
    EXPECT_EQ(sheet->issues().state(), db::RowSet::State::Insert);
    EXPECT_TRUE(sheet->issues().value("szam1").isNull());
    button(sheet, "btnDeleteIssue")->click();
    EXPECT_FALSE(sheet->issues().isEditing());

    // Issue 3 deleted after the shared confirmation; "Nem" keeps issue 4.
    auto rowOf = [&](int number) {
        for (int i = 0; i < sheet->issues().count(); ++i)
            if (sheet->issues().valueAt(i, "szam1").toInt() == number)
                return i;
        return -1;
    };
    sheet->issueGrid()->view()->setCurrentIndex(sheet->issueGrid()->model()->index(rowOf(4), 0));
    // The answer is queued before the click that asks; "No" leaves issue 4 stored.
    dialogs.answerDelete(false);
    button(sheet, "btnDeleteIssue")->click();
    sheet->issueGrid()->view()->setCurrentIndex(sheet->issueGrid()->model()->index(rowOf(3), 0));
    dialogs.answerDelete(true);
    button(sheet, "btnDeleteIssue")->click();
    // Both deletions asked the same question, yet only the second removed a row: five issues less
    // issue 3.
    EXPECT_EQ(dialogs.texts("delete").size(), 2);
    EXPECT_EQ(db.scalar("select count(*) from pcardex").toInt(), 4);
    EXPECT_EQ(db.scalar("select count(*) from pcardex where szam1 = 3").toInt(), 0);
    EXPECT_EQ(sheet->issues().count(), 4);

    button(sheet, "btnCardexHelp")->click();
    EXPECT_EQ(dialogs.texts("information"), QStringList { Cardex::helpText() });
    // The discard panel opens hidden-off and its cancel button hides it again.
    button(sheet, "btnDiscardVolume")->click();
    EXPECT_FALSE(sheet->discardPanel()->isHidden());
    button(sheet->discardPanel(), "btnDiscardCancel")->click();
    EXPECT_TRUE(sheet->discardPanel()->isHidden());

    // "Carde&x": each number in its cell; 26 opens the second row, 376 shows nowhere.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Cardex);
    CardexTab* overview = window->cardexTab();
    EXPECT_EQ(overview->yearList()->currentText(), QStringLiteral("2024"));
    auto cell = [&](int row, int column) { return overview->overview()->item(row, column)->text(); };
    // Issue 3 was deleted, so the third cell of the first row stays empty while 4 and 5 keep their
    // cells.
    EXPECT_EQ((QStringList { cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4) }),
        (QStringList { "1", "2", "", "4", "5" }));
    // Written straight to the database, so the overview only shows them after the list button
    // reloads it.
    db.exec("insert into pcardex (id, ujsagid, elofizid, ev, szam1) values (50, 1, 1, 2024, 26)");
    db.exec("insert into pcardex (id, ujsagid, elofizid, ev, szam1) values (51, 1, 1, 2024, 376)");
    button(overview, "btnCardexList")->click();
    EXPECT_EQ(cell(1, 0), QStringLiteral("26"));
    int filled = 0;
    // Five cells hold a number: 1, 2, 4, 5 and 26; 376 has no cell.
    for (int r = 0; r < Cardex::OverviewRows; ++r)
        for (int c = 0; c < Cardex::OverviewColumns; ++c)
            filled += cell(r, c).isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 5);
    // Puts the cardex back to four issues for the list checks below.
    db.exec("delete from pcardex where id in (50, 51)");

    // "&Lista": the titles with issues in 2024, the issues held and the gap of the one clicked.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Lists);
    ListsTab* lists = window->listsTab();
    EXPECT_EQ(lists->yearField()->text(), QStringLiteral("2024"));
    // Return lists the titles of the year in the field; only title 1 has 2024 issues.
    QTest::keyClick(lists->yearField(), Qt::Key_Return);
    EXPECT_EQ(lists->countLabel()->text(), QStringLiteral("1"));
    QTableView* titles = lists->titleGrid()->view();
    // Clicking a title loads its issues and the numbers missing between its first and last.
    QTest::mouseClick(
        titles->viewport(), Qt::LeftButton, {}, titles->visualRect(titles->model()->index(0, 0)).center());
    EXPECT_EQ(lists->issues().count(), 4);
    ASSERT_EQ(lists->gapList()->count(), 1);
    EXPECT_EQ(lists->gapList()->item(0)->text(), QStringLiteral("3"));
    // An empty year lists without a year filter, which brings in both titles.
    lists->yearField()->clear();
    QTest::keyClick(lists->yearField(), Qt::Key_Return);
    EXPECT_EQ(lists->countLabel()->text(), QStringLiteral("2"));
    button(lists, "btnSaveTitleList")->click();
    // The message names the export file with the platform's native separators.
    const QString listPath = QDir::toNativeSeparators(context().folders.exportFile("periodika.txt"));
    EXPECT_EQ(
        dialogs.texts("information").last(), QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(listPath));
    // Each title is one line ending in CR LF.
    EXPECT_EQ(fileBytes("periodika.txt"), QByteArray("Alf\xf6ld\r\nHetek\r\n"));
    // Not a four-digit year, so listing shows one warning.
    lists->yearField()->setText(QStringLiteral("20x4"));
    button(lists, "btnTitleList")->click();
    EXPECT_EQ(dialogs.texts("warning").size(), 1);

    // "&Kiadás elsz.": two invoices of the year, numbered 1 and 2, totalled and saved.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Invoices);
    InvoicesTab* invoices = window->invoicesTab();
    const std::tuple<const char*, const char*, const char*> typed[] = {
        { "Lapker Zrt.", "A-12", "12500" },
        { "Posta", "P/7", "3400.5" },
    };
    // Columns 2, 3 and 4 of the invoice grid are supplier, invoice number and amount; each new
    // invoice is typed into the row being edited.
    for (const auto& [supplier, number, amount] : typed) {
        button(invoices, "btnNewInvoice")->click();
        const int row = invoices->grid()->model()->editingRow();
        typeCell(invoices->grid(), row, 2, QString::fromUtf8(supplier));
        typeCell(invoices->grid(), row, 3, QString::fromUtf8(number));
        typeCell(invoices->grid(), row, 4, QString::fromUtf8(amount));
        button(invoices, "btnSaveInvoice")->click();
    }
    // The single warning is still the one from the bad year; neither invoice save raised one.
    ASSERT_EQ(dialogs.texts("warning").size(), 1) << dialogs.texts().join('|').toStdString();
    const QList<QVariantMap> register_
        = db.rows("select datum, sorszam, szallito, ar1 from perkiadas order by sorszam");
    ASSERT_EQ(register_.size(), 2);
    // New invoices are dated on the test's date, which falls in the year listed.
    EXPECT_EQ(register_[0]["datum"].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(register_[1]["sorszam"].toInt(), 2);
    EXPECT_EQ(register_[1]["ar1"].toDouble(), 3400.5);
    button(invoices, "btnInvoiceTotal")->click();
    // 12500 + 3400.5.
    EXPECT_EQ(invoices->totalField()->text(), QStringLiteral("15900.5"));
    button(invoices, "btnSaveInvoiceList")->click();
    EXPECT_EQ(dialogs.texts("information").last(),
        QStringLiteral("Az adatok a \"%1\" file-ban találhatók!")
            .arg(QDir::toNativeSeparators(context().folders.exportFile("perkiadasok.txt"))));
    EXPECT_EQ(fileBytes("perkiadasok.txt"),
        QByteArray("\r\n\r\n          Megrendel\xe9s lista\r\n"
                   "2024.03.15. 1.  Lapker Zrt.  Sz\xe1mlasz\xe1m: A-12  \xc1r1: 12500\r\n"
                   "2024.03.15. 2.  Posta  Sz\xe1mlasz\xe1m: P/7  \xc1r1: 3400.5\r\n"
                   "\xd6sszesen: 15900.5\r\n"));
    // Only perkiadasok.txt is written by the invoice list button.
    EXPECT_FALSE(QFile::exists(context().folders.exportFile("kiadasok.txt")));

    // An invoice being typed is asked about before another tab is shown.
    button(invoices, "btnNewInvoice")->click();
    // A typed but unsaved invoice, so leaving the tab asks first.
    typeCell(invoices->grid(), invoices->grid()->model()->editingRow(), 2, QStringLiteral("Lapker"));
    // Cancel keeps the invoices tab open with the invoice still being typed.
    dialogs.answer(QMessageBox::Cancel);
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Invoices);
    // "No" leaves the tab without saving, so the register still holds two invoices.
    dialogs.answer(QMessageBox::No);
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Bibliography);
    EXPECT_EQ(db.scalar("select count(*) from perkiadas").toInt(), 2);
    // Every queued answer was used by a question, so no step asked more or fewer times than the
    // test expects.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace
