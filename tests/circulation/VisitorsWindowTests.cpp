// The visitor, internet, event and maintenance tabs as a librarian meets them: the circulation
// window opened from the main window's menu inside its MDI area, fields typed into, buttons
// clicked, barcodes typed into whatever has the focus and Enter, as a scanner does.
#include "circulation/CirculationWindow.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using circulation::CirculationWindow;

namespace {

// Fixture that opens the circulation window through the main window's menu. It logs in as
// librarian KI of the "Gyerek" department and adds two librarians to pick as leaders and one
// reader in each department: G100 in "Gyerek" and F200 in "Felnőtt".
class VisitorsWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        context().login.setLibrarianName("Kovács Ilona");
        context().login.setLibrarianCode("KI");
        context().login.setDepartment("Gyerek");
        // The kvtaros rows are what the leader combo offers; the class visit test picks "Tóth
        // Péter" from it.
        db.exec("insert into kvtaros (nev, kod) values ('Kovács Ilona', 'KI')");
        db.exec("insert into kvtaros (nev, kod) values ('Tóth Péter', 'TP')");
        addReader(1, "Kis Pisti", "G100", "Gyerek");
        addReader(2, "Nagy Béla", "F200", "Felnőtt");
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // The menu action opens the circulation window as a new MDI subwindow, which is then the
        // last entry of the list.
        main->action(QString::fromLatin1(menu::Circulation))->trigger();
        ASSERT_FALSE(main->mdiArea()->subWindowList().isEmpty());
        window = qobject_cast<CirculationWindow*>(main->mdiArea()->subWindowList().last()->widget());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The main window, and the circulation window with it, are destroyed before the base
        // fixture tears down its context and database.
        main.reset();
        DbTest::TearDown();
    }
    // Each reader gets keskod 0 and the same szulido and anev values; the name search shows them
    // as "2012.05.06." and "Szabó Éva".
    void addReader(int id, const QString& name, const QString& barcode, const QString& department)
    {
        db.exec("insert into olvaso (id, nev, vonalkod, reszleg, keskod, szulido, anev) values (?, ?, ?, ?, 0, ?, ?)",
            { id, name, barcode, department, QDate(2012, 5, 6), "Szabó Éva" });
    }
    // Clicks the tab at its centre on the tab bar, as a user would, so that the window's own
    // tab-change handling runs; the index comes from CirculationWindow's tab constants.
    void openTab(int index)
    {
        QTabBar* bar = window->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(window->tabs()->currentIndex(), index);
        QApplication::processEvents(); // the tab's queued focus
    }
    // Finds a widget by object name under the circulation window. EXPECT is used because ASSERT
    // cannot stand in a function returning a pointer, so a missing widget gives nullptr after the
    // failure.
    template <typename T> T* child(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString& name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Focusing the field and selecting all first makes the typed text replace what it held, so
    // typing into a field a second time overwrites it.
    void type(const QString& name, const QString& text)
    {
        auto* edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : text) {
            // ASCII characters go through key events, so the field's input checks see every key;
            // that is how "2x6y123" below becomes "2612".
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c)); // the key simulation knows ASCII only
        }
    }
    void choose(const QString& name, const QString& text)
    {
        auto* combo = child<QComboBox>(name);
        // findText needs an exact match. A missing entry fails and returns from the helper before
        // the index is set.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Sends each character to whichever widget has the focus at that moment, as a barcode scanner
    // types, then ends with Return. A missing focus fails the test instead of sending keys
    // nowhere.
    void scanner(const QString& code)
    {
        for (const QChar c : code) {
            ASSERT_NE(focused(), nullptr) << "nothing has the focus";
            QTest::keyClick(focused(), c.toLatin1());
        }
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key_Return);
    }
    // Reads the first value of the query's first row as an int, for counts and single ids.
    int count(const QString& sql, const db::Params& params = {}) { return db.scalar(sql, params).toInt(); }

    std::unique_ptr<shell::MainWindow> main;
    CirculationWindow* window = nullptr;
};

// A school class is recorded by hand, listed with the reader the desk counted, printed with the
// sums, and the summary counts it under "Osztály".
TEST_F(VisitorsWindowTest, AClassVisitIsRecordedListedPrintedAndSummarised)
{
    // A visit already stands on 2024-03-04 with one adult and no group, giving the month list and
    // the sums a second row.
    db.exec("insert into latogato (id, datum, reszleg, nev, felnott) values (1, ?, 'Felnőtt', 'Nagy Béla', 1)",
        { QDate(2024, 3, 4) });
    openTab(CirculationWindow::Visitors);
    EXPECT_FALSE(child<QPushButton>("btnVisitDelete")->isEnabled());
    click("btnVisitNew");
    // A new visit takes the fixture clock's day, 2024.03.15., and the login department.
    EXPECT_EQ(child<QLineEdit>("visit_datum")->text(), "2024.03.15.");
    EXPECT_EQ(child<QComboBox>("visit_reszleg")->currentText(), "Gyerek");
    auto* groups = child<QComboBox>("visit_latogato");
    QStringList offered;
    for (int i = 0; i < groups->count(); ++i)
        offered << groups->itemText(i);
    // The group combo offers the four kinds kept in latogat2, in this order.
    EXPECT_EQ(offered, (QStringList { "Egyéb", "Osztály", "Óvodai csoport", "Szakkör" }));
    choose("visit_latogato", "Osztály");
    type("visit_nev", "Fekete Judit");
    type("visit_honnan", "Petőfi Iskola 3.b");
    EXPECT_GE(child<QComboBox>("visit_vezeto")->findText("Tóth Péter"), 0);
    child<QComboBox>("visit_vezeto")->setCurrentIndex(child<QComboBox>("visit_vezeto")->findText("Tóth Péter"));
    type("visit_gyerek", "2x6y123"); // letters never reach the field, a fifth digit neither
    // "2x6y123" leaves "2612": letters are dropped and the field takes at most four digits.
    EXPECT_EQ(child<QLineEdit>("visit_gyerek")->text(), "2612");
    type("visit_gyerek", "26");
    click("btnVisitSave");
    EXPECT_TRUE(dialogs.texts("warning").isEmpty()) << dialogs.texts().join("|").toStdString();

    // The new visit gets id 2, the next after the existing 1, and the form then shows that id.
    const QList<QVariantMap> saved = db.rows("select * from latogato where id = 2");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0]["latogato"].toString(), "Osztály");
    EXPECT_EQ(saved[0]["honnan"].toString(), "Petőfi Iskola 3.b");
    EXPECT_EQ(saved[0]["vezeto"].toString(), "Tóth Péter");
    EXPECT_EQ(saved[0]["gyerek"].toInt(), 26);
    EXPECT_EQ(saved[0]["felnott"].toInt(), 0); // an empty count is stored as 0
    EXPECT_FALSE(saved[0]["felnott"].isNull());
    EXPECT_EQ(child<QLineEdit>("visit_id")->text(), "2");

    // Both March visits are listed in date order: Nagy Béla's on the 4th first, then the new one
    // on the 15th, whose honnan value stands in the column headed "Téma".
    click("btnVisitList");
    EXPECT_EQ(child<QLabel>("visitCount")->text(), "Összesen: 2 db");
    auto* list = child<QTableWidget>("visitList");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(4)->text(), "Téma");
    EXPECT_EQ(list->item(0, 3)->text(), "Nagy Béla");
    EXPECT_EQ(list->item(1, 2)->text(), "Osztály");
    EXPECT_EQ(list->item(1, 4)->text(), "Petőfi Iskola 3.b");

    // Row 0 of the summary holds the group names and row 1 the counts, one column per kind; row 1
    // shows zeros even before the summary is made.
    auto* summary = child<QTableWidget>("visitSummary");
    ASSERT_EQ(summary->columnCount(), 4);
    EXPECT_EQ(summary->item(1, 1)->text(), "0");
    // Only the new visit has a group, so "Osztály" counts 1 and "Egyéb" in column 0 stays at 0;
    // the ungrouped visit counts in no column.
    click("btnVisitSummary");
    EXPECT_EQ(summary->item(0, 1)->text(), "Osztály");
    EXPECT_EQ(summary->item(1, 1)->text(), "1");
    EXPECT_EQ(summary->item(1, 0)->text(), "0");

    // Printing opens a single preview. Its last page sums 26 children, from the new visit, and 1
    // adult, from the existing one.
    click("btnVisitPrint");
    ASSERT_EQ(printer->previews.size(), 1);
    const auto& pages = printer->previews.first().pages;
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.first().contains("Látogató lista   2024. március"));
    EXPECT_TRUE(pages.last().lines().join("\n").contains("Összesen: 26 1"))
        << pages.last().lines().join("\n").toStdString();

    // A listed visit opens in the form; " &Törlés" asks first, and "Nem" keeps it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 0)).center());
    EXPECT_EQ(child<QLineEdit>("visit_nev")->text(), "Fekete Judit");
    // The queued "Nem" makes the delete keep the row; the next press, answered yes, deletes id 2
    // and refreshes the count label.
    dialogs.answerDelete(false);
    click("btnVisitDelete");
    EXPECT_EQ(count("select count(*) from latogato"), 2);
    dialogs.answerDelete(true);
    click("btnVisitDelete");
    EXPECT_EQ(count("select count(*) from latogato where id = 2"), 0);
    EXPECT_EQ(child<QLabel>("visitCount")->text(), "Összesen: 1 db");
    // Every queued answer was used up by a question.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(VisitorsWindowTest, OldVisitsGoOnlyWhenTheLibrarianSaysYes)
{
    // Today is 2024-03-15, so the clean-up limit is 2021-03-01: visit 1 is older, and visit 2
    // falls on the limit itself.
    db.exec("insert into latogato (id, datum) values (1, ?)", { QDate(2021, 2, 28) });
    db.exec("insert into latogato (id, datum) values (2, ?)", { QDate(2021, 3, 1) });
    openTab(CirculationWindow::Visitors);
    dialogs.answer(QMessageBox::No);
    click("btnVisitDeleteOld");
    EXPECT_EQ(count("select count(*) from latogato"), 2);
    dialogs.answer(QMessageBox::Yes);
    click("btnVisitDeleteOld");
    // The recorder was not cleared, so value(0) is the question asked on the first press.
    EXPECT_EQ(dialogs.texts("question").value(0), "A művelet hosszabb időt is igénybe vehet. Folytatja?");
    // Only visit 1 is deleted; visit 2, on the limit day, stays.
    EXPECT_EQ(count("select count(*) from latogato"), 1);
    EXPECT_EQ(count("select id from latogato"), 2);
}

// Two readers scan their cards one after the other: each Enter records a use on the calendar's
// day, says "mentve" and leaves the cursor in the empty barcode field for the next one.
TEST_F(VisitorsWindowTest, ScannedBarcodesRecordInternetUsesOneAfterTheOther)
{
    // Opening the tab puts the cursor in the barcode field.
    openTab(CirculationWindow::Internet);
    auto* barcode = child<QLineEdit>("inetBarcode");
    EXPECT_EQ(focused(), barcode) << "the tab waits for a scan";
    // Uses are stored on the calendar's selected day, not on today.
    child<QCalendarWidget>("inetCalendar")->setSelectedDate(QDate(2024, 3, 14));

    scanner("G100");
    // After each scan the status says "mentve", the field is emptied but keeps the focus, and the
    // reader's name stays on show.
    EXPECT_EQ(child<QLabel>("inetStatus")->text(), "mentve");
    EXPECT_EQ(focused(), barcode);
    EXPECT_TRUE(barcode->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>("inetName")->text(), "Kis Pisti");
    scanner("F200");
    EXPECT_EQ(focused(), barcode);

    // There is one row per scan, in scan order. olvkat follows the reader's department, "gy" for
    // G100 and "f" for F200, and is compared after trimming.
    const QList<QVariantMap> rows = db.rows("select * from internet order by id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["olvkod"].toString(), "G100");
    EXPECT_EQ(rows[0]["olvkat"].toString().trimmed(), "gy");
    EXPECT_EQ(rows[0]["datum"].toDate(), QDate(2024, 3, 14));
    EXPECT_EQ(rows[0]["reszleg"].toString(), "Gyerek");
    EXPECT_EQ(rows[1]["olvkat"].toString().trimmed(), "f");
    // The day's list shows both uses, with the barcode in column 2 and the category under "KAT".
    auto* list = child<QTableWidget>("inetList");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "KAT");
    EXPECT_EQ(list->item(0, 2)->text(), "G100");

    // An unknown card is refused and writes nothing; the cursor stays for the next scan.
    scanner("X999");
    EXPECT_EQ(dialogs.texts("warning"), (QStringList { "Nincs ilyen vonalkódú olvasó: X999" }));
    EXPECT_EQ(count("select count(*) from internet"), 2);
    EXPECT_EQ(focused(), barcode);
    // The refused code stays selected, so the first key of the next scan replaces it.
    EXPECT_EQ(barcode->selectedText(), "X999");

    // "Törlés" asks; the selected (last) row goes on "Igen".
    list->selectRow(1);
    dialogs.answerDelete(true);
    // "Igen" removes F200's row and leaves G100's, and the focus goes back to the barcode field.
    click("btnInetDelete");
    EXPECT_EQ(count("select count(*) from internet"), 1);
    EXPECT_EQ(count("select count(*) from internet where olvkod = 'G100'"), 1);
    EXPECT_EQ(focused(), barcode);
}

TEST_F(VisitorsWindowTest, ANameSearchFillsTheReaderAndOkRecordsTheUse)
{
    addReader(3, "Nagy Anna", "F300", "Felnőtt");
    openTab(CirculationWindow::Internet);
    // "nagy" matches both Nagy readers. Return fills the form from the first one, Nagy Anna, with
    // her barcode, anev and birth date.
    type("inetName", "nagy");
    QTest::keyClick(child<QLineEdit>("inetName"), Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>("inetName")->text(), "Nagy Anna");
    EXPECT_EQ(child<QLineEdit>("inetBarcode")->text(), "F300");
    EXPECT_EQ(child<QLineEdit>("inetMother")->text(), "Szabó Éva");
    EXPECT_EQ(child<QLineEdit>("inetBirthDate")->text(), "2012.05.06.");
    EXPECT_TRUE(child<QLineEdit>("inetReaderDepartment")->isReadOnly());
    // The next button moves to the following match, Nagy Béla.
    click("btnInetNext");
    EXPECT_EQ(child<QLineEdit>("inetName")->text(), "Nagy Béla");
    EXPECT_EQ(child<QLineEdit>("inetBarcode")->text(), "F200");
    // Ok records the reader on show, with category "f", on the calendar's day; that day is
    // 2024-03-15 because none was chosen.
    click("btnInetOk");
    EXPECT_EQ(count("select count(*) from internet where olvkod = 'F200' and olvkat = 'f' and datum = ?",
                  { QDate(2024, 3, 15) }),
        1);
}

TEST_F(VisitorsWindowTest, AnEventIsRecordedListedAndDeletedAfterTheQuestion)
{
    openTab(CirculationWindow::Events);
    // A new event starts on today's date, which the test then overwrites.
    click("btnEventNew");
    EXPECT_EQ(child<QLineEdit>("event_datum")->text(), "2024.03.15.");
    type("event_datum", "2024.02.20.");
    type("event_eloado", "Berg Judit");
    type("event_cim", "Rumini nyomában");
    type("event_szervezo", "Iskolai könyvtár");
    // The tipus_m radio button stores type "m", and the list shows that type as "KözMűvelődés" in
    // column 5.
    QTest::mouseClick(child<QRadioButton>("tipus_m"), Qt::LeftButton);
    type("event_gyerek", "45");
    type("event_felnott", "3");
    click("btnEventSave");
    // Saving shows no dialog of any kind.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("|").toStdString();

    const QList<QVariantMap> rows = db.rows("select * from rendezveny");
    ASSERT_EQ(rows.size(), 1);
    // The first event gets id 1 and the login department, "Gyerek".
    EXPECT_EQ(rows[0]["id"].toInt(), 1);
    EXPECT_EQ(rows[0]["datum"].toDate(), QDate(2024, 2, 20));
    EXPECT_EQ(rows[0]["reszleg"].toString(), "Gyerek");
    EXPECT_EQ(rows[0]["tipus"].toString(), "m");
    EXPECT_EQ(rows[0]["gyerek"].toInt(), 45);
    EXPECT_EQ(rows[0]["felnott"].toInt(), 3);
    // The list follows the saved event's month.
    EXPECT_EQ(child<QComboBox>("eventMonth")->currentText(), "február");
    auto* list = child<QTableWidget>("eventList");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "Eőadó");
    EXPECT_EQ(list->item(0, 5)->text(), "KözMűvelődés");

    // The month combo filters the list: March shows nothing, and February shows the event again.
    choose("eventMonth", "március");
    click("btnEventList");
    EXPECT_EQ(list->rowCount(), 0);
    choose("eventMonth", "február");
    click("btnEventList");
    ASSERT_EQ(list->rowCount(), 1);
    // Listing February loads the event back into the form, so its type button is checked.
    EXPECT_TRUE(child<QRadioButton>("tipus_m")->isChecked());
    // "Nem" keeps the event; the second press, answered yes, deletes it and empties the list.
    dialogs.answerDelete(false);
    click("btnEventDelete");
    EXPECT_EQ(count("select count(*) from rendezveny"), 1);
    dialogs.answerDelete(true);
    click("btnEventDelete");
    EXPECT_EQ(count("select count(*) from rendezveny"), 0);
    EXPECT_EQ(list->rowCount(), 0);
}

// A kind added on "Karbantartás" is offered on "Látogatók" and heads a column of the summary.
TEST_F(VisitorsWindowTest, GroupKindsAreMaintainedAndOffered)
{
    openTab(CirculationWindow::Maintenance);
    // The grid shows the kinds in latogat2, four of them at the start.
    auto* grid = child<platform::RowSetGrid>("gridLatogat2");
    ASSERT_EQ(grid->rowSet().count(), 4);
    click("btnGroupKindNew");
    auto* model = grid->model();
    // "Új" appends an editing row after the four existing ones, at index 4.
    ASSERT_EQ(model->editingRow(), 4);
    click("btnGroupKindSave"); // a kind without a name is refused
    EXPECT_EQ(dialogs.texts("error"), (QStringList { "Adja meg a látogató csoport megnevezését!" }));
    // The name is set through the model with spaces around it, and the saved kind is stored
    // trimmed.
    ASSERT_TRUE(model->setData(model->index(4, 0), " Nyugdíjas klub "));
    click("btnGroupKindSave");
    EXPECT_EQ(count("select count(*) from latogat2 where latogato = 'Nyugdíjas klub'"), 1);

    // Deleting a kind asks first.
    grid->view()->setCurrentIndex(model->index(0, 0)); // "Egyéb"
    dialogs.answerDelete(true);
    click("btnGroupKindDelete");
    EXPECT_EQ(count("select count(*) from latogat2 where latogato = 'Egyéb'"), 0);

    openTab(CirculationWindow::Visitors);
    // Back on "Látogatók", the combo offers the added kind and no longer the deleted one, and the
    // summary still has four columns: four, minus one, plus one.
    EXPECT_GE(child<QComboBox>("visit_latogato")->findText("Nyugdíjas klub"), 0);
    EXPECT_EQ(child<QComboBox>("visit_latogato")->findText("Egyéb"), -1);
    EXPECT_EQ(child<QTableWidget>("visitSummary")->columnCount(), 4);
}

} // namespace

namespace {

// A visit typed and not saved is asked about before "Új" throws it away and before the window
// closes: "Mégse" keeps it, "Nem" lets it go.
TEST_F(VisitorsWindowTest, AnUnsavedVisitIsAskedAboutBeforeItIsLost)
{
    openTab(CirculationWindow::Visitors);
    click("btnVisitNew");
    type("visit_nev", "Fekete Judit");
    // Answering "Mégse" keeps the typed name in the form.
    dialogs.answer(QMessageBox::Cancel);
    click("btnVisitNew");
    EXPECT_EQ(child<QLineEdit>("visit_nev")->text(), "Fekete Judit");

    QMdiSubWindow* frame = main->mdiArea()->subWindowList().last();
    dialogs.answer(QMessageBox::Cancel);
    // close() returns false when the question is answered "Mégse", and the subwindow stays open.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    dialogs.answer(QMessageBox::No);
    // "Nem" lets the visit go: the frame closes and no row was written.
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(count("select count(*) from latogato"), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace
