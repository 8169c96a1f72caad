// The register of acquisition invoices: numbering within the year, the year's list, totals, the
// saved list and the printed register, through the window opened from its menu item.
#include "acquisition/Invoices.h"
#include "acquisition/InvoicesWindow.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace zentar;
namespace invoices = zentar::acquisition::invoices;

namespace {

// Fixture that writes invoice rows straight into the kiadas table, opens the invoices window
// through the main window's menu action and drives the window's buttons and grid cells the way a
// user would.
class InvoicesTest : public test::DbTest {
protected:
    // The main window, and the invoices window inside it, is destroyed before the base fixture's
    // own teardown runs.
    void TearDown() override
    {
        main.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<shell::MainWindow> main;
    // The column list and the named placeholders both come from the same keys() call, so they line
    // up. For example, with no amounts the statement becomes "insert into kiadas
    // (datum,id,szallito) values (:datum,:id,:szallito)". Date, id and supplier replace any
    // same-named entries in amounts.
    void addInvoice(const QDate& date, int id, const QString& supplier, const QVariantMap& amounts = {})
    {
        QVariantMap row = amounts;
        row.insert(QStringLiteral("datum"), date);
        row.insert(QStringLiteral("id"), id);
        row.insert(QStringLiteral("szallito"), supplier);
        QStringList names = row.keys();
        db.execNamed(QStringLiteral("insert into kiadas (%1) values (:%2)")
                         .arg(names.join(QLatin1Char(',')), names.join(QStringLiteral(",:"))),
            row);
    }
    // The main window must be the active window before the menu action is triggered. The newest
    // MDI subwindow is taken to be the one the action opened. The result is null if no subwindow
    // opened or its widget is not an InvoicesWindow.
    acquisition::InvoicesWindow* open()
    {
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(menu::AcquisitionInvoices))->trigger();
        if (main->mdiArea()->subWindowList().isEmpty())
            return nullptr;
        return qobject_cast<acquisition::InvoicesWindow*>(main->mdiArea()->subWindowList().last()->widget());
    }
    // Buttons are found by object name. A missing button fails the assertion and reports the name
    // it looked for.
    void click(QWidget* window, const char* name)
    {
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        button->click();
    }
    // Types into a cell of the grid as the librarian does, then leaves it with Enter.
    void typeCell(platform::RowSetGrid* grid, int row, const QString& field, const QString& text)
    {
        // Finds the grid column bound to the field. The last match wins, and -1 means the field is
        // not in the grid.
        int column = -1;
        for (int c = 0; c < grid->model()->gridColumns().size(); ++c) {
            if (grid->model()->gridColumns().at(c).field == field)
                column = c;
        }
        ASSERT_GE(column, 0) << field.toStdString();
        QTableView* view = grid->view();
        const QModelIndex cell = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(cell); // the grid opens the cell's editor as it becomes current
        // The editor is opened by hand only when becoming current did not already open one.
        if (!view->indexWidget(cell))
            view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // Selecting all and then pressing Backspace clears the old text, so the typed text
        // replaces it. An empty text leaves the cell empty.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        test::typeKeys(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits Enter's text through a queued call
    }
    // Returns the invoice numbers in the order the window's own list query yields them for that
    // year.
    QList<int> numbersOf(int year)
    {
        QList<int> ids;
        for (const QVariantMap& r : db.rows(invoices::listSql(), invoices::listParams(year)))
            ids << r.value(QStringLiteral("id")).toInt();
        return ids;
    }
};

TEST_F(InvoicesTest, NewEntriesAreNumberedWithinTheYearOfTheirDate)
{
    addInvoice(QDate(2023, 12, 31), 7, QStringLiteral("Líra"));
    addInvoice(QDate(2025, 1, 1), 4, QStringLiteral("Libri"));
    auto* window = open();
    ASSERT_TRUE(window);
    // The year field starts at 2024 even though the only rows are from 2023 and 2025. The new
    // entry's date of 2024-03-15 below follows the same today.
    EXPECT_EQ(window->yearField()->value(), 2024);

    // The first of the year is 1, whatever other years hold; the next is the year's highest + 1.
    click(window, "btnNew");
    // The first 2024 entry gets 1, because the 7 in 2023 and the 4 in 2025 are not counted.
    EXPECT_EQ(window->rows().value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(window->rows().value(QStringLiteral("datum")).toDate(), QDate(2024, 3, 15));
    typeCell(window->grid(), 0, QStringLiteral("szallito"), QStringLiteral("Móra Könyvkiadó"));
    click(window, "btnSave");
    click(window, "btnNew");
    EXPECT_EQ(window->rows().value(QStringLiteral("id")).toInt(), 2);
    // A comma is the decimal mark: "12500,50" is stored as 12500.5.
    typeCell(window->grid(), 1, QStringLiteral("konyv"), QStringLiteral("12500,50"));
    click(window, "btnSave");
    EXPECT_EQ(numbersOf(2024), (QList<int> { 1, 2 }));
    EXPECT_EQ(db.scalar(QStringLiteral("select konyv from kiadas where id = 2 and datum = '2024-03-15'")).toDouble(),
        12500.5);

    // An invoice of last December entered now: its date decides the year it is numbered in.
    click(window, "btnNew");
    // The date is typed in the dotted year.month.day. form. Its year, 2023, has 7 as its highest
    // number, so this entry is numbered 8.
    typeCell(window->grid(), 2, QStringLiteral("datum"), QStringLiteral("2023.12.20."));
    click(window, "btnSave");
    EXPECT_EQ(numbersOf(2023), (QList<int> { 7, 8 }));
    EXPECT_EQ(numbersOf(2025), QList<int> { 4 });
    // A year with no invoices starts at 1.
    EXPECT_EQ(invoices::nextNumber(db, 2022), 1);

    // A third decimal and a row without a date are refused; nothing is written.
    dialogs.clear();
    click(window, "btnNew");
    typeCell(window->grid(), 3, QStringLiteral("konyv"), QStringLiteral("10,125"));
    // The refusal names the column by its label, Könyv, and repeats the typed value.
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Ide legfeljebb 2 tizedesjegy írható (Könyv): 10,125") });
    typeCell(window->grid(), 3, QStringLiteral("datum"), QString());
    dialogs.clear();
    click(window, "btnSave");
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("A dátum megadása kötelező!") });
    // Five rows: the two added directly plus the three saved entries. The refused row was not
    // written.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from kiadas")).toInt(), 5);
    // Discards the unsaved row before the window closes.
    window->rows().cancel();
}

// Both ends of the year are inclusive. The 2024 list holds exactly the 1 January and 31 December
// rows, and the next 2024 number is 2 + 1 = 3 because the 9 of 2023 and the 1 of 2025 are not
// counted.
TEST_F(InvoicesTest, TheYearRunsFromTheFirstOfJanuaryToTheLastOfDecember)
{
    addInvoice(QDate(2023, 12, 31), 9, QStringLiteral("Óév"));
    addInvoice(QDate(2024, 1, 1), 1, QStringLiteral("Újév"));
    addInvoice(QDate(2024, 12, 31), 2, QStringLiteral("Szilveszter"));
    addInvoice(QDate(2025, 1, 1), 1, QStringLiteral("Jövő év"));
    auto* window = open();
    window->yearField()->setValue(2024);
    click(window, "btnList");
    ASSERT_EQ(window->rows().count(), 2);
    EXPECT_EQ(window->rows().valueAt(0, QStringLiteral("szallito")).toString(), QStringLiteral("Újév"));
    EXPECT_EQ(window->rows().valueAt(1, QStringLiteral("szallito")).toString(), QStringLiteral("Szilveszter"));
    EXPECT_EQ(invoices::nextNumber(db, 2024), 3);
}

TEST_F(InvoicesTest, TotalsAndTheSavedListSkipZerosAndReadThePeriodicalsColumn)
{
    // Builds an amounts map from column-name and value pairs.
    auto amounts = [](std::initializer_list<std::pair<const char*, double>> values) {
        QVariantMap m;
        for (const auto& [k, v] : values)
            m.insert(QString::fromLatin1(k), v);
        return m;
    };
    addInvoice(QDate(2024, 2, 1), 1, QStringLiteral("Líra"),
        amounts({ { "konyv", 10000.5 }, { "av", 0 }, { "hg", 2500 }, { "ossz", 12500.5 }, { "per", 0 } }));
    addInvoice(QDate(2024, 2, 9), 2, QStringLiteral("Magyar Posta"), amounts({ { "per", 8400 }, { "ossz", 8400 } }));
    addInvoice(QDate(2024, 3, 1), 3, QStringLiteral("Ajándék"), amounts({ { "akonyv", 3000 }, { "ahg", 0 } }));
    addInvoice(QDate(2024, 3, 2), 4, QString(), amounts({ { "konyv", -100 }, { "mfilm", 120.25 } }));
    auto* window = open();
    click(window, "btnList");

    // "Lista mentése" computes its totals without "Összesen" having run.
    click(window, "btnSaveList");
    const QString path = context().folders.exportFile(QStringLiteral("kiadasok.txt"));
    EXPECT_EQ(dialogs.texts("information"),
        QStringList { QStringLiteral("Az adatok a \"%1 file-ban találhatók!").arg(path) });
    bool ok = false;
    // Per the expected text, the file starts with two blank lines and a heading. Each line lists
    // only the non-zero amounts, row 4 has no supplier and ends after its number, and the Idsz
    // total comes from the per column: 8400.
    EXPECT_EQ(platform::readTextFile(path, &ok),
        (QStringList { QString(), QString(), QStringLiteral("          Megrendelés lista"),
            QStringLiteral("2024.02.01. 1.  Líra  Könyv: 10000,5  Hg: 2500"),
            QStringLiteral("2024.02.09. 2.  Magyar Posta  Idsz: 8400"), QStringLiteral("2024.03.01. 3.  Ajándék"),
            QStringLiteral("2024.03.02. 4. "),
            QStringLiteral("Összesen: Könyv:10000,5 AV: 0 Hg: 2500 Mmédia: 0 Idsz: 8400") }));
    EXPECT_TRUE(ok);

    click(window, "btnTotals");
    // The sixth field, 20900,5, is the ossz column summed (12500.5 + 8400). The seventh, 8400, is
    // the per column, and the eighth, 29300,5, is their sum. The ninth, 3000, comes from akonyv.
    EXPECT_EQ(window->totalsShown(),
        (QStringList { QStringLiteral("10000,5"), QStringLiteral("0"), QStringLiteral("2500"), QStringLiteral("0"),
            QStringLiteral("120,25"), QStringLiteral("20900,5"), QStringLiteral("8400"), QStringLiteral("29300,5"),
            QStringLiteral("3000"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") }));
}

TEST_F(InvoicesTest, PrintedRegisterIsLandscapeWithItsHeadingOnEveryPageAndTheSumsOnTheLast)
{
    // Because i never exceeds 80, i % 300 is just i. The dates run from 2 January to 21 March
    // 2024, and each row carries 100.25 in konyv and ossz.
    for (int i = 1; i <= 80; ++i)
        addInvoice(QDate(2024, 1, 1).addDays(i % 300), i, QStringLiteral("Szállító %1").arg(i),
            { { QStringLiteral("konyv"), 100.25 }, { QStringLiteral("ossz"), 100.25 }, { QStringLiteral("aav"), 0 } });
    auto* window = open();
    click(window, "btnList");
    click(window, "btnPrint");
    // The fixture's printer collects preview documents, so the pages can be inspected as text.
    ASSERT_EQ(printer->previews.size(), 1);
    const auto& doc = printer->previews.first();
    EXPECT_EQ(doc.orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.title, QStringLiteral("Kiadások nyomtatása"));
    ASSERT_GT(doc.pages.size(), 1);
    for (const auto& page : doc.pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Dokumentum beszerzések számlanyilvántartása")));
        EXPECT_TRUE(page.contains(QStringLiteral("Dátum    sorszám               Szállító")));
    }
    // A row prints its date, its number without a trailing dot, the supplier, then konyv and ossz.
    EXPECT_TRUE(doc.pages.first().lines().contains(QStringLiteral("2024.01.02. 1 Szállító 1 100,25 100,25")));
    // Every page but the last must be free of the sums line.
    for (int p = 0; p + 1 < doc.pages.size(); ++p)
        EXPECT_FALSE(doc.pages.at(p).lines().join(QLatin1Char('\n')).contains(QStringLiteral("Összesen:")));
    // 80 × 100.25 = 8020, printed for both konyv and ossz.
    EXPECT_EQ(doc.pages.last().lines().last(), QStringLiteral("Összesen: 8020 8020"));
}

TEST_F(InvoicesTest, DeletingAnEntryAsksTheSharedConfirmation)
{
    addInvoice(QDate(2024, 2, 1), 1, QStringLiteral("Líra"));
    addInvoice(QDate(2024, 2, 2), 2, QStringLiteral("Libri"));
    auto* window = open();
    click(window, "btnList");
    // Makes the second listed row (Libri) current before Delete is pressed.
    window->grid()->view()->setCurrentIndex(window->grid()->view()->model()->index(1, 2));
    dialogs.answerDelete(false);
    click(window, "btnDelete");
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from kiadas")).toInt(), 2);
    dialogs.answerDelete(true);
    click(window, "btnDelete");
    EXPECT_EQ(db.scalar(QStringLiteral("select szallito from kiadas")).toString(), QStringLiteral("Líra"));
    // Both queued answers were consumed, so the confirmation was asked once for each press.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace
