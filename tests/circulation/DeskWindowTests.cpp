// The circulation desk as a librarian meets it: the window opened from the main window's menu
// inside the MDI area, codes typed into whatever has the focus and Enter, as a scanner does.
#include "circulation/ChoiceGroup.h"
#include "circulation/CirculationWindow.h"
#include "circulation/LendingTab.h"
#include "circulation/RegistrationTab.h"
#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using circulation::CirculationWindow;

namespace {

class DeskTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        context().login.setLibrarianName("Kovács Ilona");
        context().login.setLibrarianCode("KI");
        context().login.setDepartment("Felnőtt");
        db.exec("insert into olvkat (katnev, kolcsdok, tagdij) values ('Diák', 10, 0)");
        addReader(1, "Kiss Anna", "R1");
        addReader(2, "Nagy Béla", "R2");
        db.exec("insert into konyv (id, doktipus, szerzo, fc) values (1, 'Könyv', 'Gárdonyi Géza', 'Egri csillagok')");
        db.exec("insert into konyv (id, doktipus, szerzo, fc) values (2, 'Könyv', 'Jókai Mór', 'Az arany ember')");
        db.exec("insert into konyv (id, doktipus, szerzo, fc) values (3, 'Könyv', 'Móra Ferenc', 'Kincskereső')");
        addCopy(1, 1, "K0001");
        addCopy(2, 2, "K0002");
        addCopy(3, 3, "K0003");
        addCopy(4, 3, "K0004");
        addCopy(5, 2, "K0005", "Megrendelés alatt");
        opened();
    }
    void TearDown() override
    {
        main.reset();
        DbTest::TearDown();
    }
    void addReader(int id, const QString& name, const QString& barcode)
    {
        db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod, kat, neme, beirdatum) "
                "values (?, ?, ?, ?, 'Felnőtt', 0, 'Diák', 'n', ?)",
            { id, id, name, barcode, QDate(2024, 1, 10) });
    }
    void addCopy(int serial, int record, const QString& barcode, const QString& code = "3 hét")
    {
        db.exec("insert into kpld (sorszam, id, vonalkod, lszam, statusz) values (?, ?, ?, ?, ?)",
            { serial, record, barcode, 100 + serial, code });
    }
    // The main window with its MDI area, and the circulation window opened from its menu.
    void opened()
    {
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(menu::Circulation))->trigger();
        ASSERT_FALSE(main->mdiArea()->subWindowList().isEmpty());
        window = qobject_cast<CirculationWindow*>(main->mdiArea()->subWindowList().last()->widget());
        ASSERT_NE(window, nullptr);
    }
    void openTab(int index)
    {
        QTabBar* bar = window->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(window->tabs()->currentIndex(), index);
    }
    template <typename T> T* child(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // A scanner: the characters and Enter go to whatever has the focus at each key.
    void scanner(const QString& code)
    {
        for (const QChar c : code) {
            ASSERT_NE(focused(), nullptr) << "nothing has the focus";
            QTest::keyClick(focused(), c.toLatin1());
        }
        enter();
    }
    void enter()
    {
        ASSERT_NE(focused(), nullptr) << "nothing has the focus";
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    void clickInto(const char* name)
    {
        QTest::mouseClick(child<QWidget>(name), Qt::LeftButton);
        child<QWidget>(name)->setFocus(Qt::MouseFocusReason); // a click on a line edit focuses it
        if (auto* edit = qobject_cast<QLineEdit*>(child<QWidget>(name)))
            edit->selectAll(); // what was there is replaced, as after a triple click
    }
    // The reader card scanned into the lending tab's reader field.
    void readerCard(const QString& barcode)
    {
        openTab(CirculationWindow::Lending);
        clickInto("readerSearchText");
        scanner(barcode);
    }
    QString field(const char* name) { return child<QLineEdit>(name)->text(); }
    QString status() { return child<QLabel>("lendingStatus")->text(); }
    QStringList loanBarcodes(const QString& reader)
    {
        QStringList out;
        for (const QVariantMap& r :
            db.rows("select vonalkod from kolcson where olvkod = ? order by vonalkod", { reader }))
            out << r.value("vonalkod").toString();
        return out;
    }

    std::unique_ptr<shell::MainWindow> main;
    CirculationWindow* window = nullptr;
};

// Ten scans in a row lose none: the reader, three copies lent, one of them scanned again and
// taken back with Enter, the next copy scanned at once; the focus never leaves the document
// field, and each action says what it did in the status line.
TEST_F(DeskTest, TenScansAtTheDeskLoseNone)
{
    openTab(CirculationWindow::Lending);
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText")) << "opening the tab waits for a scan";

    readerCard("R1");
    EXPECT_EQ(field("lendingReaderName"), "Kiss Anna");
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText"));
    for (const char* code : { "K0001", "K0002", "K0003" }) {
        scanner(code);
        EXPECT_EQ(status(), "Kölcsönzés OK.") << code;
        EXPECT_EQ(focused(), child<QLineEdit>("docSearchText")) << code;
    }
    EXPECT_EQ(loanBarcodes("R1"), QStringList({ "K0001", "K0002", "K0003" }));

    // A copy on loan: shown with return offered, the cursor stays; Enter takes it back.
    scanner("K0002");
    EXPECT_EQ(field("loanLejardatum"), "2024.04.05.");
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText"));
    EXPECT_TRUE(child<QPushButton>("btnReturn")->isDefault());
    EXPECT_TRUE(status().contains("Visszahozatal: Enter")) << status().toStdString();
    enter();
    EXPECT_EQ(loanBarcodes("R1"), QStringList({ "K0001", "K0003" }));
    EXPECT_EQ(status(), "Visszahozatal OK. (K0002)");

    // The next copy at once.
    scanner("K0004");
    EXPECT_EQ(loanBarcodes("R1"), QStringList({ "K0001", "K0003", "K0004" }));

    // A button with the focus (a Tab, a click) does not swallow a scan: the code goes into the
    // document field; Enter on a focused button presses it.
    child<QPushButton>("btnPrintReceipt")->setFocus(Qt::TabFocusReason);
    scanner("K0002");
    EXPECT_EQ(loanBarcodes("R1"), QStringList({ "K0001", "K0002", "K0003", "K0004" }));
    scanner("K0004");
    child<QPushButton>("btnExtend")->setFocus(Qt::TabFocusReason);
    enter();
    EXPECT_EQ(db.scalar("select statusz from kolcson where vonalkod = 'K0004'").toInt(), 1);
    EXPECT_EQ(status(), "Hosszabbítás OK. (K0004)");
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText"));

    // Leaving the tab and coming back: the desk waits for a scan again.
    openTab(CirculationWindow::Registration);
    openTab(CirculationWindow::Lending);
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText"));

    EXPECT_EQ(child<QTableWidget>("loans")->rowCount(), 4);
    EXPECT_TRUE(dialogs.texts("information").isEmpty()) << dialogs.texts().join("\n").toStdString();
}

// Lending writes the librarian's code: the loan list's "Kvtáros" column shows it.
TEST_F(DeskTest, LoansCarryTheLibrariansCode)
{
    readerCard("R1");
    scanner("K0001");
    EXPECT_EQ(db.scalar("select kvkod from kolcson where vonalkod = 'K0001'").toString(), "KI");
    auto* loans = child<QTableWidget>("loans");
    ASSERT_EQ(loans->rowCount(), 1);
    EXPECT_EQ(loans->horizontalHeaderItem(8)->text(), "Kvtáros");
    EXPECT_EQ(loans->item(0, 8)->text(), "KI");
}

// Copies keep barcodes as long as their column: the document field takes them whole.
class LongBarcodeTest : public DeskTest, public ::testing::WithParamInterface<int> { };

TEST_P(LongBarcodeTest, ScannedBarcodeOfTheStoredLengthIsLent)
{
    const QString code = QString("9789631234567-0000000000000000000000000000").left(GetParam());
    addCopy(10, 1, code);
    readerCard("R1");
    scanner(code);
    EXPECT_EQ(loanBarcodes("R1"), QStringList { code });
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongBarcodeTest, ::testing::Values(15, 16, 24, 40));

// Every search empties the copy and loan panels first: nothing of the copy shown before stays.
struct StaleCase {
    const char* name;
    const char* next; // scanned after a copy on loan was shown; empty: Enter (the return)
    const char* author; // what "Szerző:" shows afterwards
};

class StalePanelTest : public DeskTest, public ::testing::WithParamInterface<StaleCase> { };

TEST_P(StalePanelTest, NothingOfThePreviousCopyStays)
{
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, szerzo, cim, kvtaros) "
            "values ('R1', 'K0001', 'Könyv', 0, '2024-03-01', '2024-03-22', 'Gárdonyi Géza', 'Egri csillagok', "
            "'Szabó Ágnes')");
    readerCard("R1");
    scanner("K0001");
    ASSERT_EQ(field("loanKvtaros"), "Szabó Ágnes");
    ASSERT_EQ(field("loanLejardatum"), "2024.03.22.");
    dialogs.clear();
    if (QString(GetParam().next).isEmpty())
        enter();
    else
        scanner(GetParam().next);
    EXPECT_EQ(field("docAuthor"), QString::fromUtf8(GetParam().author));
    EXPECT_EQ(field("loanKvtaros"), "");
    EXPECT_EQ(field("loanLejardatum"), "");
    EXPECT_EQ(field("newDue"), "");
    EXPECT_EQ(focused(), child<QLineEdit>("docSearchText"));
}

INSTANTIATE_TEST_SUITE_P(Searches, StalePanelTest,
    ::testing::Values(StaleCase { "NeverLentNotLendable", "K0005", "Jókai Mór" },
        StaleCase { "UnknownBarcode", "NINCS", "" }, StaleCase { "Returned", "", "Gárdonyi Géza" }),
    [](const auto& info) { return std::string(info.param.name); });

// A refused extension (limit reached) leaves the reservation waiting: no question is asked.
class ExtensionLimitTest : public DeskTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(ExtensionLimitTest, RefusedExtensionDoesNotMarkTheReservation)
{
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, szerzo, cim) "
            "values ('R1', 'K0001', 'Könyv', 254, '2024-03-01', '2024-03-22', 'Gárdonyi Géza', 'Egri csillagok')");
    db.exec("insert into elojegyz (id, olvkod, szerzo, cim, datum, vissza) "
            "values (1, 'R2', 'Gárdonyi Géza', 'Egri csillagok', '2024-03-02', '0')");
    readerCard("R1");
    scanner("K0001");
    dialogs.clear();
    QTest::mouseClick(child<QPushButton>(GetParam()), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts("information"), QStringList { "Többször nem lehet hosszabbítani!" });
    EXPECT_EQ(db.scalar("select vissza from elojegyz where id = 1").toString(), "0");
    EXPECT_EQ(db.scalar("select statusz from kolcson").toInt(), 254);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ExtensionLimitTest, ::testing::Values("btnExtend", "btnExtendAll"));

// A phone number typed on "Beiratkozás" survives the lending that reloads the reader; loading
// another reader asks first: save, discard or stay.
struct UnsavedCase {
    const char* name;
    QMessageBox::StandardButton answer;
    const char* storedPhone; // R1's tel afterwards
    const char* shownReader; // the reader loaded afterwards
};

class UnsavedReaderTest : public DeskTest, public ::testing::WithParamInterface<UnsavedCase> { };

TEST_P(UnsavedReaderTest, TypedChangesAreKeptOrAskedAbout)
{
    readerCard("R1");
    openTab(CirculationWindow::Registration);
    auto* phone = window->registration()->form().editor<QLineEdit>("tel");
    ASSERT_NE(phone, nullptr);
    QTest::mouseClick(phone, Qt::LeftButton);
    phone->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(phone, "06-1-234-5678");

    // The lending reloads the reader: the typed number stays, still to be saved.
    openTab(CirculationWindow::Lending);
    scanner("K0001");
    EXPECT_EQ(loanBarcodes("R1"), QStringList { "K0001" });
    EXPECT_EQ(phone->text(), "06-1-234-5678");
    EXPECT_TRUE(child<QPushButton>("btnSave")->isEnabled());
    EXPECT_TRUE(db.scalar("select tel from olvaso where id = 1").isNull());

    // Another reader's card: the question first.
    dialogs.clear();
    dialogs.answer(GetParam().answer);
    clickInto("readerSearchText");
    scanner("R2");
    EXPECT_EQ(dialogs.texts("question").size(), 1);
    EXPECT_EQ(db.scalar("select tel from olvaso where id = 1").toString(), QString(GetParam().storedPhone));
    EXPECT_EQ(field("lendingReaderName"), QString::fromUtf8(GetParam().shownReader));
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedReaderTest,
    ::testing::Values(UnsavedCase { "Save", QMessageBox::Yes, "06-1-234-5678", "Nagy Béla" },
        UnsavedCase { "Discard", QMessageBox::No, "", "Nagy Béla" },
        UnsavedCase { "Cancel", QMessageBox::Cancel, "", "Kiss Anna" }),
    [](const auto& info) { return std::string(info.param.name); });

// New reader keys never take a key that lending events still name: the deleted reader's
// reading history does not pass to the new reader.
struct KeyCase {
    const char* name;
    QList<int> readerIds; // besides R1 (1) and R2 (2)
    QList<int> eventReaderIds; // kolcsdok.olvid
    int expected;
};

class NewReaderKeyTest : public DeskTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(NewReaderKeyTest, NewReaderKeyIsPastEveryLendingEvent)
{
    int event = 1;
    for (int id : GetParam().readerIds)
        addReader(id, QString("Olvasó %1").arg(id), QString("X%1").arg(id));
    for (int olvid : GetParam().eventReaderIds)
        db.exec("insert into kolcsdok (id, olvid, olvkat, cim, doktipus, datum) "
                "values (?, ?, 'f', 'Egri csillagok', 'Könyv', '2023-05-01')",
            { event++, olvid });
    circulation::RegistrationTab* tab = window->registration();
    QTest::mouseClick(child<QPushButton>("btnNewReader"), Qt::LeftButton);
    QTest::keyClicks(tab->form().editor<QLineEdit>("nev"), "Teszt Elek");
    QTest::keyClicks(tab->form().editor<QLineEdit>("vonalkod"), "UJ1");
    tab->choice("neme")->findChild<QRadioButton*>("neme_n")->click();
    dialogs.clear();
    QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts("warning").isEmpty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(db.scalar("select id from olvaso where vonalkod = 'UJ1'").toInt(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, NewReaderKeyTest,
    ::testing::Values(KeyCase { "NoEvents", {}, {}, 3 }, KeyCase { "EventsOfLiveReaders", {}, { 1, 2 }, 3 },
        KeyCase { "DeletedLastReader", {}, { 1, 3 }, 4 }, KeyCase { "LongGone", { 5 }, { 9, 2 }, 10 }),
    [](const auto& info) { return std::string(info.param.name); });

// A reader barcode another reader has is refused at the save, whichever way it was typed.
class DuplicateBarcodeTest : public DeskTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(DuplicateBarcodeTest, BarcodeOfAnotherReaderIsNotSaved)
{
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, cim) "
            "values ('R2', 'K0001', 'Könyv', 0, '2024-03-01', '2024-03-22', 'Egri csillagok')");
    circulation::RegistrationTab* tab = window->registration();
    const QString way = GetParam();
    if (way == "newReader") {
        QTest::mouseClick(child<QPushButton>("btnNewReader"), Qt::LeftButton);
        QTest::keyClicks(tab->form().editor<QLineEdit>("nev"), "Teszt Elek");
        QTest::keyClicks(tab->form().editor<QLineEdit>("vonalkod"), "R1");
        tab->choice("neme")->findChild<QRadioButton*>("neme_f")->click();
        QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton);
    } else {
        QTest::keyClicks(child<QLineEdit>("searchText"), "R2");
        QTest::keyClick(child<QLineEdit>("searchText"), Qt::Key_Return);
        ASSERT_EQ(tab->form().text("nev"), "Nagy Béla");
        if (way == "edited") {
            auto* barcode = tab->form().editor<QLineEdit>("vonalkod");
            barcode->selectAll();
            QTest::keyClicks(barcode, "R1");
            QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton);
        } else { // "Vonalkód csere"
            QTest::mouseClick(child<QPushButton>("btnBarcodeChange"), Qt::LeftButton);
            QTest::keyClicks(child<QLineEdit>("newBarcode"), "R1");
            QTest::mouseClick(child<QPushButton>("btnBarcodeSave"), Qt::LeftButton);
        }
    }
    ASSERT_FALSE(dialogs.texts("warning").isEmpty());
    EXPECT_TRUE(dialogs.texts("warning").last().startsWith("Ilyen vonalkódú olvasó már van az adatbázisban!"))
        << dialogs.texts("warning").last().toStdString();
    EXPECT_EQ(db.scalar("select count(*) from olvaso where vonalkod = 'R1'").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from olvaso").toInt(), 2);
    EXPECT_EQ(db.scalar("select olvkod from kolcson").toString(), "R2"); // the loan stays with its reader
}

INSTANTIATE_TEST_SUITE_P(Ways, DuplicateBarcodeTest, ::testing::Values("newReader", "edited", "barcodeChange"));

} // namespace
