// "A könyvtár adatai" as the librarian uses it: opened from Karbantartás inside the main window's
// MDI area, fields typed, grid rows typed, buttons clicked, the files it writes read back.
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "platform/Rtf.h"
#include "platform/TextFile.h"
#include "shell/LibraryWindow.h"
#include "shell/MainWindow.h"
#include "shell/YearEndTab.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace zentar;
using shell::LibraryWindow;

namespace {

// Builds a real MainWindow on the shared context, shows and activates it, triggers the
// LibrarySettings action and takes the widget of the last MDI subwindow as the LibraryWindow under
// test.
class LibraryWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        // Typed keys reach the focus widget only in an active window, so setup waits for
        // activation and stops the test if it never comes.
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(menu::LibrarySettings))->trigger();
        ASSERT_FALSE(main->mdiArea()->subWindowList().isEmpty());
        // qobject_cast gives null if the last subwindow holds another widget, and the following
        // assert catches that.
        window = qobject_cast<LibraryWindow*>(main->mdiArea()->subWindowList().last()->widget());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The main window and its subwindows are destroyed before the database fixture is torn
        // down.
        main.reset();
        DbTest::TearDown();
    }
    void openTab(int index)
    {
        QTabBar* bar = window->tabs()->tabBar();
        // A real click on the tab's centre goes through the tab bar's own handling, as for the
        // librarian; the index is asserted afterwards.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(window->tabs()->currentIndex(), index);
    }
    template <typename T = QPushButton> T* child(QWidget* in, const char* name) const
    {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    template <typename T = QPushButton> T* child(const char* name) const { return child<T>(window, name); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void typeInto(const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(name);
        // Focus plus select-all makes the typed text replace the field's content instead of adding
        // to it.
        edit->setFocus();
        edit->selectAll();
        test::typeKeys(edit, text);
    }
    // Types into the grid's current cell as the librarian does, then leaves the cell.
    void typeIntoGrid(platform::RowSetGrid* grid, const QString& text)
    {
        // The focus widget is read again for each character, because the typing can open a cell
        // editor that takes focus; Return then commits the cell.
        grid->view()->setFocus();
        for (const QChar c : text)
            test::typeKeys(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void selectRow(platform::RowSetGrid* grid, int row)
    {
        QTableView* view = grid->view();
        // Clicking the centre of the row's first cell makes that row current.
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }
    int rowOf(platform::RowSetGrid* grid, const QString& text)
    {
        // Returns the first row whose column 0 text is equal, or -1 if none is.
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->text(r, 0) == text)
                return r;
        }
        return -1;
    }
    QStringList rtfLines(const QString& file)
    {
        QTextDocument document;
        QString error;
        EXPECT_TRUE(platform::rtf::load(document, context().folders.workFile(file), &error)) << error.toStdString();
        // Each paragraph of the loaded RTF becomes one entry of the list.
        return document.toPlainText().split(QLatin1Char('\n'));
    }
    void addReader(
        int id, int number, const QString& barcode, const QString& name, const QString& department = "Felnőtt")
    {
        // keskod is fixed at 0 and every reader gets the same beirdatum; number may be negative
        // for the year-end steps.
        db.exec("insert into olvaso (id, nyilvszam, vonalkod, nev, keskod, reszleg, beirdatum) values (?, ?, ?, ?, 0, "
                "?, ?)",
            { id, number, barcode, name, department, QDate(2024, 2, 1) });
    }

    std::unique_ptr<shell::MainWindow> main;
    LibraryWindow* window = nullptr;
};

TEST_F(LibraryWindowTest, SixTabsInOrderAndTheLibraryRowSavedAsTyped)
{
    EXPECT_EQ(window->windowTitle(), "A könyvtár adatai");
    const QStringList titles { "A könyvtár adatai", "Részleg/Lelőhely", "Év végi zárás", "Felszólítók", "Könyvtárkódok",
        "Mentés" };
    ASSERT_EQ(window->tabs()->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(window->tabs()->tabText(i), titles.at(i));
    // The leading space and the & mnemonic marker are part of the expected text.
    EXPECT_EQ(child<QPushButton>("btnExit")->text(), " &Kilépés");
    EXPECT_EQ(child<QComboBox>("pnem")->currentText(), "Ft");
    EXPECT_TRUE(child<QRadioButton>("kesdij_0")->isChecked());

    typeInto("kvtnev", "Petőfi Sándor Gimnázium Könyvtára");
    typeInto("osztszam", "16");
    typeInto("kolcsdatum", "2024.06.14.");
    auto* perReminder = child<QRadioButton>("kesdij_1");
    // Clicks six pixels from the left edge at mid-height instead of the widget centre.
    QTest::mouseClick(perReminder, Qt::LeftButton, {}, QPoint(6, perReminder->height() / 2));
    EXPECT_TRUE(perReminder->isChecked());
    click(child("btnSaveLibrary"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    const QVariantMap row = db.rows("select * from konyvtar").value(0);
    EXPECT_EQ(row.value("kvtnev").toString(), "Petőfi Sándor Gimnázium Könyvtára");
    EXPECT_EQ(row.value("osztszam").toInt(), 16);
    EXPECT_EQ(row.value("kolcsdatum").toDate(), QDate(2024, 6, 14));
    // Choosing kesdij_1 stores kesdij as "1".
    EXPECT_EQ(row.value("kesdij").toString(), "1");
    EXPECT_EQ(db.scalar("select count(*) from konyvtar").toInt(), 1);

    // QPointer turns null once the window is deleted; delivering the posted DeferredDelete events
    // makes a deleteLater happen now.
    QPointer<QWidget> guard(window);
    click(child("btnExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(LibraryWindowTest, ClosingWithTypedSettingsAsksFirst)
{
    typeInto("kvttel", "06-1-234-5678");
    QPointer<QWidget> guard(window);
    // Cancel keeps the window open with the typed text; Yes saves the text and then closes, and
    // both exits asked.
    dialogs.answer(QMessageBox::Cancel);
    click(child("btnExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(child<QLineEdit>("kvttel")->text(), "06-1-234-5678");
    dialogs.answer(QMessageBox::Yes);
    click(child("btnExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(db.scalar("select kvttel from konyvtar").toString(), "06-1-234-5678");
    EXPECT_EQ(dialogs.texts("question").size(), 2);
}

TEST_F(LibraryWindowTest, AdultEmailsWrittenToTheWorkingFolder)
{
    // Four readers are inserted, but only two are Felnőtt with a non-empty email.
    db.exec("insert into olvaso (id, nev, email, reszleg) values (1, 'A', 'anna@pelda.hu', 'Felnőtt')");
    db.exec("insert into olvaso (id, nev, email, reszleg) values (2, 'B', 'bela@pelda.hu', 'Gyerek')");
    db.exec("insert into olvaso (id, nev, email, reszleg) values (3, 'C', '', 'Felnőtt')");
    db.exec("insert into olvaso (id, nev, email, reszleg) values (4, 'D', 'dora@pelda.hu', 'Felnőtt')");
    click(child("btnSaveEmails"));
    const QString path = context().folders.exportFile("email.txt");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList { QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path) });
    EXPECT_EQ(child<QLabel>("emailCount")->text(), "2 db");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The order of the lines is not fixed, so both orders pass; each line ends with CR LF.
    EXPECT_TRUE(bytes == "anna@pelda.hu\r\ndora@pelda.hu\r\n" || bytes == "dora@pelda.hu\r\nanna@pelda.hu\r\n")
        << bytes.toStdString();
}

TEST_F(LibraryWindowTest, DepartmentAndLocationAddedAndReferencedOnesKept)
{
    openTab(LibraryWindow::DepartmentsLocations);
    auto* locations = child<platform::RowSetGrid>("gridLhely");
    // Append, type and save on the location grid, then the same on the department grid.
    click(child(locations, "btnAppend"));
    typeIntoGrid(locations, "Olvasóterem");
    click(child(locations, "btnSave"));
    auto* departments = child<platform::RowSetGrid>("gridReszleg");
    click(child(departments, "btnAppend"));
    typeIntoGrid(departments, "Fiók");
    click(child(departments, "btnSave"));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db.scalar("select count(*) from lhely where lhely = 'Olvasóterem'").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from reszleg where reszleg = 'Fiók'").toInt(), 1);

    // A location a copy stands at, and a department a reader belongs to, stay with the reason.
    db.exec("insert into kpld (sorszam, id, vonalkod, lhely, statusz) values (1, 1, 'K1', 'Olvasóterem', '3 hét')");
    addReader(1, 1, "R1", "Kiss Anna", "Gyerek");
    selectRow(locations, rowOf(locations, "Olvasóterem"));
    click(child(locations, "btnDelete"));
    selectRow(departments, rowOf(departments, "Gyerek"));
    click(child(departments, "btnDelete"));
    EXPECT_EQ(dialogs.texts("warning"),
        (QStringList {
            "A(z) \"Olvasóterem\" lelőhely nem törölhető és nem nevezhető át, mert még hivatkozik rá: 1 példány.",
            "A(z) \"Gyerek\" részleg nem törölhető és nem nevezhető át, mert még hivatkozik rá: 1 olvasó." }));
    // lhely still holds only the new location, and Gyerek still exists.
    EXPECT_EQ(db.scalar("select count(*) from lhely").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from reszleg where reszleg = 'Gyerek'").toInt(), 1);

    // One nobody refers to goes after the shared confirmation.
    dialogs.answerDelete(true);
    selectRow(departments, rowOf(departments, "Fiók"));
    click(child(departments, "btnDelete"));
    EXPECT_EQ(db.scalar("select count(*) from reszleg where reszleg = 'Fiók'").toInt(), 0);
}

TEST_F(LibraryWindowTest, ReminderTextsPerDepartmentAndLateFees)
{
    openTab(LibraryWindow::Reminders);
    // Saving before a department is chosen only warns.
    click(child("btnSaveReminders"));
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Nem választotta ki a részleget!" });
    auto* department = child<QComboBox>("reminderDepartment");
    ASSERT_EQ(department->count(), 2);
    department->setCurrentText("Gyerek");
    click(child("btnEditReminders"));
    typeInto("felsz1", "Kedves Olvasónk!");
    auto* second = child<QPlainTextEdit>("felsz2");
    second->setFocus();
    test::typeKeys(second, "Második felszólítás");
    click(child("btnSaveReminders"));
    // Only the chosen department's row receives the texts; Felnőtt's felsz1 stays null.
    const QVariantMap row = db.rows("select felsz1, felsz2 from reszleg where reszleg = 'Gyerek'").value(0);
    EXPECT_EQ(row.value("felsz1").toString(), "Kedves Olvasónk!");
    EXPECT_EQ(row.value("felsz2").toString(), "Második felszólítás");
    EXPECT_TRUE(db.rows("select felsz1 from reszleg where reszleg = 'Felnőtt'").value(0).value("felsz1").isNull());

    auto* fees = child<platform::RowSetGrid>("gridKesed");
    ASSERT_EQ(fees->model()->rowCount(), 4);
    // The third row, column 1, is edited, and the value is stored as kesdij for id 2.
    fees->view()->setCurrentIndex(fees->model()->index(2, 1));
    typeIntoGrid(fees, "150");
    click(child(fees, "btnSave"));
    EXPECT_EQ(db.scalar("select kesdij from kesed where id = 2").toInt(), 150);
}

TEST_F(LibraryWindowTest, WholeYearEndFromTheButtonsAndTheThreeLists)
{
    addReader(1, 17, "A", "Aladár");
    addReader(2, 0, "B", "Béla");
    addReader(3, -1, "C", "Cecil");
    addReader(4, -2, "D", "Dénes");
    addReader(5, -3, "E", "Elek");
    addReader(6, -4, "F", "Ferenc");
    addReader(7, 5, "S", "Sándor");
    addReader(8, 6, "S", "Sára");
    db.exec("update olvaso set allirsz = '1011', allvaros = 'Budapest', allcim = 'Fő u. 2.' where id = 1");
    openTab(LibraryWindow::YearEnd);
    auto* tab = window->yearEndTab();
    // One Ok and five Yes answers are queued, and each of the six buttons consumes one, which
    // allAnswersUsed checks.
    dialogs.answer(QMessageBox::Ok);
    for (int i = 0; i < 5; ++i)
        dialogs.answer(QMessageBox::Yes);
    for (const char* button :
        { "btnDeleteOld", "btnToMinus4", "btnToMinus3", "btnToMinus2", "btnToMinus1", "btnResetCurrent" })
        click(child(tab, button));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_TRUE(dialogs.texts("error").isEmpty()) << dialogs.texts("error").join('\n').toStdString();
    std::map<int, int> numbers;
    for (const QVariantMap& r : db.rows("select id, nyilvszam from olvaso"))
        numbers[r.value("id").toInt()] = r.value("nyilvszam").toInt();
    // Trace: id 6 at -4 is deleted, -3, -2, -1 and 0 each move one lower, 17 becomes 0, and ids 7
    // and 8, both with barcode S, keep 5 and 6.
    EXPECT_EQ(
        numbers, (std::map<int, int> { { 1, 0 }, { 2, -1 }, { 3, -2 }, { 4, -3 }, { 5, -4 }, { 7, 5 }, { 8, 6 } }));
    EXPECT_EQ(tab->status(), "Olvasók sorszámának nullázása befejeződött!");
    // vonalkod.rtf holds the single line S.
    EXPECT_EQ(rtfLines("vonalkod.rtf"), QStringList { "S" });

    dialogs.clear();
    click(child(tab, "btnYearlyList"));
    click(child(tab, "btnOldReadersList"));
    EXPECT_EQ(dialogs.texts("information"),
        (QStringList { QStringLiteral("A lista az \"olvasok.rtf\" file-ba elmentve a zentar könyvtárba!\n%1")
                           .arg(context().folders.workFile("olvasok.rtf")),
            QStringLiteral("A lista az \"olvasokregi.rtf\" file-ba elmentve a zentar könyvtárba!\n%1")
                .arg(context().folders.workFile("olvasokregi.rtf")) }));
    const QStringList yearly = rtfLines("olvasok.rtf");
    // The yearly list has seven lines, one per remaining reader; the first shows the address of id
    // 1.
    ASSERT_EQ(yearly.size(), 7);
    EXPECT_EQ(yearly.first(), "   1.  Aladár   1011 Budapest, Fő u. 2.    A");
    EXPECT_EQ(yearly.at(1), "   2.  Béla    B");
    const QStringList old = rtfLines("olvasokregi.rtf");
    // The old-readers list begins with a header; its first entry is the reader now at -4 and its
    // last the one now at 0.
    EXPECT_EQ(old.first(), "Sorszám  Név             Lakcím              vonalkód Hány éve iratkozott be?");
    EXPECT_EQ(old.at(1), "   1.  Elek    E    5 éve");
    EXPECT_EQ(old.last(), "   5.  Aladár   Budapest, Fő u. 2.    A    tavaly");

    // A step the librarian does not confirm changes nothing.
    dialogs.answer(QMessageBox::No);
    click(child(tab, "btnToMinus4"));
    EXPECT_EQ(db.scalar("select count(*) from olvaso where nyilvszam = -3").toInt(), 1);
}

} // namespace
