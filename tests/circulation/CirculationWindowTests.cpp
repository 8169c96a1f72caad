/*
 * Exercises the circulation window's registration and reservations tabs through their named
 * widgets against a test database. Covered are opening from the menu, registering, finding and
 * stepping through readers, and refused or conflicting saves. The barcode change, postal-code
 * learning, card printing, help texts and reservations are covered too. The fixture seeds two
 * reader categories, opens the window through the registered menu callback, and keeps the newest
 * CirculationWindow with its registration tab. Helpers set form values by column name, click
 * buttons by object name and search by criterion index. Dialog replies are queued before the
 * action that asks, and results are read back from the tables.
 */
#include "catalogue/CardEditor.h"
#include "circulation/ChoiceGroup.h"
#include "circulation/CirculationWindow.h"
#include "circulation/RegistrationTab.h"
#include "circulation/ReservationsTab.h"
#include "db/RowSet.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace zentar;
using circulation::CirculationWindow;

namespace {

class CirculationTest : public test::DbTest {
protected:
    // Two categories. The second one's 1500 is the fee the tagdij field is expected to show for
    // its readers, and the first one's zeros give a fee of 0.
    void SetUp() override
    {
        DbTest::SetUp();
        context().login.setLibrarianName("Kovács Ilona");
        db.exec("insert into olvkat (katnev, kolcsdok, tagdij) values ('Regisztrált tag', 0, 0)");
        db.exec("insert into olvkat (katnev, kolcsdok, tagdij) values ('Diák', 5, 1500)");
    }

    // Calls the callback registered for the circulation menu entry, then takes the last
    // CirculationWindow the host recorded. Every other helper uses window and tab, so open() must
    // run first.
    CirculationWindow* open()
    {
        (*test::modules().windows.find(menu::Circulation))(context());
        window = host.last<CirculationWindow>();
        tab = window->registration();
        return window;
    }
    // EXPECT rather than ASSERT, so this helper can return a value: a missing widget is reported
    // with its name and null is returned.
    template <typename T> T* child(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    // Sets the value on the form by column name, without key events or focus changes.
    void type(const char* column, const QVariant& value) { tab->form().setValue(column, value); }
    // The criterion is the searchBy combo index: the tests use 0 for barcode and 1 for name, while
    // 2 and 3 take numbers.
    void searchFor(int criterion, const QString& text)
    {
        child<QComboBox>("searchBy")->setCurrentIndex(criterion);
        child<QLineEdit>("searchText")->setText(text);
        click("btnSearch");
    }
    // "Új olvasó", the name, the barcode, the sex and the category, then " &Mentés".
    void registerReader(
        const QString& name, const QString& barcode, const QString& sex = "n", const QString& category = "Diák")
    {
        click("btnNewReader");
        type("nev", name);
        type("vonalkod", barcode);
        type("kat", category);
        // An empty sex leaves the choice as New reader preset it, which the presets test shows is
        // empty.
        if (!sex.isEmpty())
            tab->choice("neme")->choose(sex);
        click("btnSave");
    }
    int readers() { return db.scalar("select count(*) from olvaso").toInt(); }
    // The first reader with that name, or an empty map when none is stored.
    QVariantMap stored(const QString& name) { return db.rows("select * from olvaso where nev = ?", { name }).value(0); }

    // Both are set by open() and belong to the window host, not to the fixture.
    CirculationWindow* window = nullptr;
    circulation::RegistrationTab* tab = nullptr;
};

TEST_F(CirculationTest, OpensFromTheMenuWithItsTabsAndTopFields)
{
    // With an empty department, the window is expected to fill in the default in both the field
    // and the login.
    context().login.setDepartment("");
    open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Beiratkozás, Kölcsönzés, Hosszabbítás, Visszahozatal");
    const QStringList titles { "Beiratkozás", "Kölcsönzés", "Olvasott dok.", "Előjegyzés", "Látogatók", "Internet",
        "Rendezvények", "Karbantartás", "Import" };
    QTabWidget* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), titles.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), titles.at(i));
        EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
    }
    EXPECT_EQ(child<QLineEdit>("department")->text(), "Felnőtt");
    EXPECT_EQ(context().login.department(), "Felnőtt");
    EXPECT_EQ(child<QLineEdit>("librarian")->text(), "Kovács Ilona");
    // The fixture's fixed today, in the dotted display format.
    EXPECT_EQ(child<QLineEdit>("today")->text(), "2024.03.15.");
    // No reader is loaded yet, so save and delete start disabled.
    EXPECT_FALSE(child<QPushButton>("btnSave")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnDelete")->isEnabled());

    // A tab's page can be put in place, enabled, under the tab's own title.
    auto* page = new QWidget;
    // Import is used as an index into the tab widget, so the enum values follow the tab order.
    window->setTabPage(CirculationWindow::Import, page);
    EXPECT_EQ(tabs->widget(CirculationWindow::Import), page);
    EXPECT_TRUE(tabs->isTabEnabled(CirculationWindow::Import));
    EXPECT_EQ(tabs->tabText(CirculationWindow::Import), "Import");
}

TEST_F(CirculationTest, NewReadersGetPresetsAndTheNextKeys)
{
    context().login.setDepartment("Gyerek");
    open();
    // New reader presets the choices, the department and the registration date, and disables
    // itself until the save.
    click("btnNewReader");
    EXPECT_FALSE(child<QPushButton>("btnNewReader")->isEnabled());
    EXPECT_EQ(tab->choice("fkap")->value(), "i");
    EXPECT_EQ(tab->choice("av")->value(), "n");
    EXPECT_EQ(tab->choice("fogy")->value(), "n");
    EXPECT_EQ(tab->choice("neme")->value(), "");
    EXPECT_EQ(tab->form().text("reszleg"), "Gyerek");
    EXPECT_EQ(tab->form().value("beirdatum").toDate(), QDate(2024, 3, 15));
    type("nev", "Kiss Anna");
    type("vonalkod", "A1");
    type("kat", "Diák");
    // Choosing the second category fills the fee from its 1500.
    EXPECT_EQ(child<QLineEdit>("tagdij")->text(), "1500");
    tab->choice("neme")->choose("n");
    click("btnSave");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();

    QVariantMap anna = stored("Kiss Anna");
    // The first reader on an empty table gets 1 both as id and as registration number.
    EXPECT_EQ(anna.value("id").toInt(), 1);
    EXPECT_EQ(anna.value("nyilvszam").toInt(), 1);
    EXPECT_EQ(anna.value("vonalkod").toString(), "A1");
    EXPECT_EQ(anna.value("neme").toString(), "n");
    EXPECT_EQ(anna.value("fkap").toString(), "i");
    EXPECT_EQ(anna.value("av").toString(), "n");
    // keskod is stored as 0 without being typed.
    EXPECT_EQ(anna.value("keskod").toInt(), 0);
    EXPECT_EQ(anna.value("reszleg").toString(), "Gyerek");
    EXPECT_EQ(anna.value("kvtaros").toString(), "Kovács Ilona");
    EXPECT_EQ(anna.value("regdatum").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(anna.value("beirdatum").toDate(), QDate(2024, 3, 15));
    EXPECT_FALSE(child<QPushButton>("btnSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("btnNewReader")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("id")->text(), "1");

    registerReader("Nagy Béla", "A2", "f");
    // The second reader gets 2 in both columns, the next value of each.
    EXPECT_EQ(stored("Nagy Béla").value("id").toInt(), 2);
    EXPECT_EQ(stored("Nagy Béla").value("nyilvszam").toInt(), 2);

    // A typed registration number is kept.
    click("btnNewReader");
    type("nev", "Tóth Éva");
    type("vonalkod", "A3");
    // A typed 17 is stored as it is, while the id still advances to 3.
    type("nyilvszam", 17);
    tab->choice("neme")->choose("n");
    tab->choice("av")->choose("i");
    // Choosing i for av fills avbeir with today.
    EXPECT_EQ(tab->form().value("avbeir").toDate(), QDate(2024, 3, 15));
    click("btnSave");
    EXPECT_EQ(stored("Tóth Éva").value("nyilvszam").toInt(), 17);
    EXPECT_EQ(stored("Tóth Éva").value("id").toInt(), 3);
    EXPECT_EQ(stored("Tóth Éva").value("avbeir").toDate(), QDate(2024, 3, 15));
}

TEST_F(CirculationTest, SaveOfAReaderChangedAtAnotherWorkstationIsRefusedAndOffersTheStoredRow)
{
    open();
    registerReader("Kiss Anna", "A1");
    // The other workstation has the same reader open, changes the telephone and saves first.
    db::Connection other;
    other.open(db.settings());
    db::RowSet theirs(other);
    theirs.setSelect("select * from olvaso where vonalkod = 'A1'");
    theirs.setUpdateSql("update olvaso set tel=:tel where id=:old_id");
    theirs.open();
    theirs.setValue("tel", "06-1-555-1234");
    theirs.apply();

    type("nev", "Kiss Anna Mária");
    // The queued Yes answers the changed-elsewhere question and reloads the stored row.
    dialogs.answer(QMessageBox::Yes);
    click("btnSave");
    ASSERT_EQ(dialogs.texts("question").size(), 1);
    // The question begins with the row set's shared message; more text may follow it.
    EXPECT_TRUE(dialogs.texts("question").first().startsWith(db::RowSet::changedElsewhereMessage()));
    // Nothing of the first save is lost; "Igen" shows the stored reader.
    EXPECT_EQ(stored("Kiss Anna").value("tel").toString(), "06-1-555-1234");
    // The typed name was replaced by the stored row, and the other workstation's telephone now
    // shows.
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna");
    EXPECT_EQ(tab->form().text("tel"), "06-1-555-1234");

    // Typed again on the stored row, the save goes through and keeps the other's change.
    type("nev", "Kiss Anna Mária");
    click("btnSave");
    EXPECT_EQ(stored("Kiss Anna Mária").value("tel").toString(), "06-1-555-1234");
}

TEST_F(CirculationTest, SaveChecksWriteNothingWhenTheyFail)
{
    open();
    // An empty barcode in the second category is refused before anything is written.
    registerReader("Kiss Anna", "", "n", "Diák");
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "A vonalkódot meg kell adni!" });
    EXPECT_EQ(readers(), 0);
    // The typed values stay: the librarian adds the barcode and saves.
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna");

    dialogs.clear();
    type("vonalkod", "A1");
    // Loading a null value clears the sex choice, the check that follows the barcode check.
    tab->choice("neme")->load(QVariant());
    click("btnSave");
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Válassza ki az olvasó nemét!" });
    EXPECT_EQ(readers(), 0);

    dialogs.clear();
    // In the first category an empty barcode passes and is stored as NULL.
    registerReader("Regisztrált Rózsa", "", "n", "Regisztrált tag");
    EXPECT_TRUE(dialogs.texts("warning").isEmpty());
    EXPECT_EQ(readers(), 1);
    EXPECT_TRUE(stored("Regisztrált Rózsa").value("vonalkod").isNull());
}

TEST_F(CirculationTest, DuplicateNameIsWarnedAndDuplicateBarcodeRefusedForANewReader)
{
    open();
    registerReader("Kiss Anna", "A1");
    dialogs.clear();
    click("btnNewReader");
    type("nev", "Kiss Anna");
    // nameLeft and barcodeLeft stand for leaving the fields; each warns with the matching readers'
    // list, where 1 is the reader already stored.
    tab->nameLeft();
    type("vonalkod", "A1");
    tab->barcodeLeft();
    EXPECT_EQ(dialogs.texts("warning"),
        QStringList({ "Ilyen nevű olvasó már van az adatbázisban!\nAz olvasó(k) adata(i): \n  1",
            "Ilyen vonalkódú olvasó már van az adatbázisban!\nAz olvasó(k) adata(i): \n  1" }));
    tab->choice("neme")->choose("n");
    // The name is a warning only; a barcode another reader has is refused at the save.
    dialogs.clear();
    click("btnSave");
    // The save added no row: the duplicate barcode was refused.
    EXPECT_EQ(readers(), 1);
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.texts("warning").first().startsWith("Ilyen vonalkódú olvasó már van az adatbázisban!"));
    type("vonalkod", "A2");
    click("btnSave");
    EXPECT_EQ(readers(), 2);

    dialogs.clear();
    // A loaded existing reader raises no warning about its own name and barcode.
    searchFor(0, "A1");
    tab->nameLeft();
    tab->barcodeLeft();
    EXPECT_TRUE(dialogs.texts("warning").isEmpty());
}

// Closing the window with a reader's typed, unsaved changes asks first, as every data window does:
// "Mégse" keeps the window and the typed name, "Igen" saves and closes.
TEST_F(CirculationTest, ClosingTheWindowAsksAboutTheReadersUnsavedChanges)
{
    open();
    registerReader("Kiss Anna", "A1");
    auto* name = tab->form().editor<QLineEdit>("nev");
    ASSERT_NE(name, nullptr);
    // selectAll followed by keyClicks replaces the name through real key events, as the librarian
    // would type it.
    name->selectAll();
    QTest::keyClicks(name, "Kiss Annamaria");
    const auto storedName = [&] { return db.scalar("select nev from olvaso where vonalkod = 'A1'").toString(); };

    dialogs.clear();
    dialogs.answer(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    // allAnswersUsed shows the queued Cancel was consumed, so a question really came.
    EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
    EXPECT_EQ(name->text(), "Kiss Annamaria");
    EXPECT_EQ(storedName(), "Kiss Anna");

    dialogs.answer(QMessageBox::Yes);
    // Yes saves the typed name and then lets the window close.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(storedName(), "Kiss Annamaria");
}

// A typed, unsaved reservation is asked about too when the window closes.
TEST_F(CirculationTest, ClosingTheWindowAsksAboutATypedReservation)
{
    open();
    registerReader("Kiss Anna", "A1");
    searchFor(0, "A1");
    window->tabs()->setCurrentIndex(CirculationWindow::Reservations);
    // The reservation is typed for the reader loaded by the barcode search.
    click("btnNewReservation");
    auto* title = window->reservations()->form().editor<QLineEdit>("cim");
    ASSERT_NE(title, nullptr);
    QTest::keyClicks(title, "Egri csillagok");

    dialogs.clear();
    dialogs.answer(QMessageBox::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.allAnswersUsed()) << "the question was asked";
    // Cancel kept the window open and stored no reservation.
    EXPECT_EQ(db.scalar("select count(*) from elojegyz").toInt(), 0);

    dialogs.answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // Yes stored the reservation under the loaded reader's barcode.
    EXPECT_EQ(db.scalar("select cim from elojegyz where olvkod = 'A1'").toString(), "Egri csillagok");
}

TEST_F(CirculationTest, FindsReadersByTheFourCriteriaAndSteps)
{
    open();
    registerReader("Kiss Anna", "A1");
    registerReader("Kiss Ádám", "A2", "f");
    registerReader("Nagy Béla", "A3", "f");
    registerReader("Tóth Éva", "A4");
    db.exec("delete from olvaso where nev = 'Nagy Béla'"); // a gap in both numbers
    dialogs.clear();

    // A lower-case-insensitive name search finds both readers named like that, showing the second
    // registered one first.
    searchFor(1, "KISS");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Ádám");
    EXPECT_TRUE(child<QPushButton>("btnNext")->isEnabled());
    click("btnNext");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna");
    click("btnNext");
    // Next on the last hit stays where it is.
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna"); // the end of the result

    searchFor(0, "A4");
    EXPECT_EQ(tab->form().text("nev"), "Tóth Éva");
    // Criterion 3 with 2 finds the A2 reader, and Next skips the deleted 3 to the A4 reader:
    // stepping goes to the next stored number, not to the number plus 1.
    searchFor(3, "2");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Ádám");
    click("btnNext");
    EXPECT_EQ(tab->form().text("nev"), "Tóth Éva"); // serial number 3 was deleted
    click("btnPrevious");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Ádám");
    // Criterion 2 with 1 finds the A1 reader; Previous finds nothing lower and stays.
    searchFor(2, "1");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna");
    click("btnPrevious"); // below 2: within the result
    EXPECT_EQ(tab->form().text("nev"), "Kiss Anna");
    click("btnNext");
    EXPECT_EQ(tab->form().text("nev"), "Kiss Ádám");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();

    // Enter in the search field searches too.
    child<QComboBox>("searchBy")->setCurrentIndex(0);
    child<QLineEdit>("searchText")->setText("nincs");
    // Emitting returnPressed stands in for pressing Enter.
    emit child<QLineEdit>("searchText")->returnPressed();
    EXPECT_EQ(dialogs.texts("information"), QStringList { "Az olvasó nem található az adatbázisban!" });
    // A failed search leaves no reader loaded, so delete is disabled.
    EXPECT_FALSE(tab->hasReader());
    EXPECT_FALSE(child<QPushButton>("btnDelete")->isEnabled());
    // A non-numeric term for a numeric criterion gives the same not-found information, the second
    // one so far.
    searchFor(2, "nem szám");
    EXPECT_EQ(dialogs.texts("information").size(), 2);
}

TEST_F(CirculationTest, ShowingAReaderWarnsAndAnnouncesTheReservation)
{
    // The reader's registration date is over a year before today, and the reservation flag is set;
    // a matching reservation row exists.
    db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, neme, kat, beirdatum, elojegyz) "
            "values (1, 1, 'Kiss Anna', 'A1', 'n', 'Diák', '2023-03-14', '1')");
    db.exec("insert into olvaso (id, nyilvszam, nev, neme, kat, beirdatum) "
            "values (2, 2, 'Regisztrált Rózsa', 'n', 'Regisztrált tag', '2023-03-15')");
    db.exec("insert into elojegyz (id, olvkod, szerzo, cim, datum, vissza) "
            "values (1, 'A1', 'Gárdonyi Géza', 'Egri csillagok', '2024-03-01', '1')");
    open();
    searchFor(0, "A1");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList(
            { "Az olvasónak lejárt a beiratkozási ideje", "Az olvasó előjegyezte a(z) Egri csillagok című könyvet!" }));
    // Announcing the reservation deletes its row.
    EXPECT_EQ(db.scalar("select count(*) from elojegyz").toInt(), 0);
    EXPECT_EQ(child<QLineEdit>("tagdij")->text(), "1500");
    EXPECT_TRUE(tab->readerSelected());
    // Saving the reader afterwards does not set the cleared flag again.
    type("tel", "06-30-1234567");
    click("btnSave");
    // The flag, cleared when the reader was shown, stays 0 after a later save.
    EXPECT_EQ(db.scalar("select elojegyz from olvaso where id = 1").toString(), "0");
    EXPECT_EQ(db.scalar("select tel from olvaso where id = 1").toString(), "06-30-1234567");

    dialogs.clear();
    // A reader without a barcode is shown but not selected for lending, and the fee of the
    // category is 0.
    searchFor(1, "regisztrált");
    EXPECT_EQ(dialogs.texts("information"), QStringList { "Az olvasónak nincs vonalkódja!\nÍgy nem kölcsönözhet!" });
    EXPECT_FALSE(tab->readerSelected());
    EXPECT_EQ(child<QLineEdit>("tagdij")->text(), "0");
}

TEST_F(CirculationTest, YearlyRegistrationGivesTheNextNumber)
{
    // The reader to re-register has number 0 and an old registration. The highest stored number is
    // 6, so re-registration gives 7.
    db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, neme, beirdatum, regdatum) "
            "values (1, 0, 'Kiss Anna', 'A1', 'n', '2022-09-01', '2020-09-01')");
    db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, neme, beirdatum) "
            "values (2, 6, 'Nagy Béla', 'A2', 'f', '2024-01-10')");
    // The third reader has no sex chosen.
    db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, beirdatum) "
            "values (3, 0, 'Tóth Éva', 'A3', '2022-09-01')");
    open();
    searchFor(0, "A1");
    dialogs.clear();
    click("btnRegister");
    QVariantMap anna = stored("Kiss Anna");
    EXPECT_EQ(anna.value("nyilvszam").toInt(), 7);
    EXPECT_EQ(anna.value("beirdatum").toDate(), QDate(2024, 3, 15));
    // regdatum keeps the first registration; only beirdatum moves to today.
    EXPECT_EQ(anna.value("regdatum").toDate(), QDate(2020, 9, 1));
    EXPECT_EQ(anna.value("kvtaros").toString(), "Kovács Ilona");
    // After registering for the year, the button is disabled.
    EXPECT_FALSE(child<QPushButton>("btnRegister")->isEnabled());

    searchFor(0, "A3"); // no sex chosen: nothing happens
    dialogs.clear();
    click("btnRegister");
    // Without a sex the register button changes nothing and shows no message.
    EXPECT_EQ(stored("Tóth Éva").value("nyilvszam").toInt(), 0);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(CirculationTest, DeletingAReaderWithALoanIsRefused)
{
    open();
    registerReader("Kiss Anna", "A1");
    registerReader("Nagy Béla", "A2", "f");
    // A loan row for the first reader's barcode.
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz) values ('A1', 'K1', 'Könyv', 0)");
    dialogs.clear();
    searchFor(0, "A1");
    click("btnDelete");
    EXPECT_EQ(dialogs.texts("warning"),
        QStringList { "Az olvasó nem törölhető, mert kikölcsönzött dokumentumok vannak nála!" });
    EXPECT_EQ(readers(), 2);

    searchFor(0, "A2");
    // Declining the delete confirmation keeps the row; accepting removes it and unloads the form.
    dialogs.answerDelete(false);
    click("btnDelete");
    EXPECT_EQ(readers(), 2);
    dialogs.answerDelete(true);
    click("btnDelete");
    EXPECT_EQ(readers(), 1);
    EXPECT_FALSE(tab->hasReader());
    EXPECT_FALSE(child<QPushButton>("btnDelete")->isEnabled());
}

TEST_F(CirculationTest, BarcodeChangeMovesTheLoansWithTheReader)
{
    open();
    registerReader("Kiss Anna", "A1");
    // Two loans for A1 and one for a different reader.
    for (const char* copy : { "K1", "K2" })
        db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz) values ('A1', ?, 'Könyv', 0)", { copy });
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz) values ('A9', 'K3', 'Könyv', 0)");
    dialogs.clear();
    searchFor(0, "A1");
    click("btnBarcodeChange");
    EXPECT_TRUE(child<QLineEdit>("newBarcode")->isVisibleTo(window));
    child<QLineEdit>("newBarcode")->setText("B1");
    click("btnBarcodeSave");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(stored("Kiss Anna").value("vonalkod").toString(), "B1");
    // Both of A1's loans move to the new barcode; the other reader's loan is untouched.
    EXPECT_EQ(db.scalar("select count(*) from kolcson where olvkod = 'B1'").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from kolcson where olvkod = 'A9'").toInt(), 1);
    EXPECT_FALSE(child<QLineEdit>("newBarcode")->isVisibleTo(window));

    // A reader who cannot be saved keeps the loans: both or neither.
    searchFor(0, "B1");
    // Clearing the sex makes the reader's save fail, so the loans must not move either.
    tab->choice("neme")->load(QVariant());
    click("btnBarcodeChange");
    child<QLineEdit>("newBarcode")->setText("C1");
    click("btnBarcodeSave");
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Válassza ki az olvasó nemét!" });
    // The refused change left both the loans and the reader's barcode on B1.
    EXPECT_EQ(db.scalar("select count(*) from kolcson where olvkod = 'B1'").toInt(), 2);
    EXPECT_EQ(stored("Kiss Anna").value("vonalkod").toString(), "B1");
}

TEST_F(CirculationTest, ANewTownsPostalCodeIsLearntAndFilledInForTheNextReader)
{
    open();
    click("btnNewReader");
    type("allvaros", "Zalaszentgrót");
    // townLeft and postalCodeLeft stand for leaving the fields: index 0 is the permanent address
    // and 1 the temporary one.
    tab->townLeft(0);
    type("allirsz", "8790");
    tab->postalCodeLeft(0);
    // Leaving the postal code twice still yields a single stored row for the town, as the count
    // after the save shows.
    tab->postalCodeLeft(0);
    type("nev", "Kiss Anna");
    type("vonalkod", "A1");
    tab->choice("neme")->choose("n");
    click("btnSave");
    EXPECT_EQ(db.scalar("select count(*) from irszam where helyseg = 'Zalaszentgrót'").toInt(), 1);

    click("btnNewReader");
    // A new reader starts without a postal code.
    EXPECT_EQ(tab->form().text("allirsz"), "");
    type("allvaros", "Zalaszentgrót");
    tab->townLeft(0);
    // Leaving the town fills in the postal code learnt for it.
    EXPECT_EQ(tab->form().text("allirsz"), "8790");
    // The temporary address works the same way.
    type("idvaros", "Zalaszentgrót");
    tab->townLeft(1);
    EXPECT_EQ(tab->form().text("idirsz"), "8790");
    // Filling the code in from the stored town added no second row.
    EXPECT_EQ(db.scalar("select count(*) from irszam where helyseg = 'Zalaszentgrót'").toInt(), 1);
}

TEST_F(CirculationTest, ReaderCardIsPrinted)
{
    open();
    click("btnNewReader");
    type("nev", "Kiss Anna");
    type("vonalkod", "A1");
    type("szhely", "Pécs");
    type("szulido", "2010.05.04.");
    type("anev", "Nagy Mária");
    type("allvaros", "Pécs");
    type("allcim", "Fő u. 1.");
    tab->choice("neme")->choose("n");
    click("btnSave");
    // Printing needs the saved reader that the save just stored.
    click("btnPrint");
    // The card opens in a new, modal card editor, one paragraph a line, the name in bold.
    auto* editor = host.last<catalogue::CardEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    // Birth place and date, and town and street, are each joined by two spaces.
    EXPECT_EQ(editor->editor()->toPlainText().split(QLatin1Char('\n')),
        QStringList(
            { "Kiss Anna", "Pécs  2010.05.04.", "Nagy Mária", "Pécs  Fő u. 1.", "Beiratkozás dátuma: 2024.03.15." }));
    // The end of the first block carries the character format of the name.
    QTextCursor first(editor->editor()->document()->firstBlock());
    first.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(first.charFormat().font().bold());
}

TEST_F(CirculationTest, HelpTexts)
{
    open();
    click("btnHelp");
    click("btnBarcodeHelp");
    const QStringList texts = dialogs.texts("information");
    ASSERT_EQ(texts.size(), 2);
    // The general help text has six lines; the barcode help text is compared in full.
    EXPECT_EQ(texts.at(0).split('\n').size(), 6);
    EXPECT_TRUE(texts.at(0).startsWith("Új olvasó: új olvasó felvitele előtt kell megnyomni a gombot\n"));
    EXPECT_EQ(texts.at(1),
        "Ha az olvasónál van kikölcsönzött dokumentum,\nés elvesztette az olvasójegyét,\n"
        "itt cserélheti a vonalkódját.");
}

TEST_F(CirculationTest, NewReservationIsTheLoadedReaders)
{
    open();
    registerReader("Kiss Anna", "A1");
    searchFor(0, "A1");
    window->tabs()->setCurrentIndex(CirculationWindow::Reservations);
    auto* reservations = window->reservations();
    // Switching to the tab fills the reader's barcode and name from the loaded reader.
    EXPECT_EQ(child<QLineEdit>("readerBarcode")->text(), "A1");
    EXPECT_EQ(child<QLineEdit>("readerName")->text(), "Kiss Anna");

    click("btnNewReservation");
    reservations->form().setValue("szerzo", "Gárdonyi Géza");
    reservations->form().setValue("cim", "Egri csillagok");
    click("btnSaveReservation");
    const QList<QVariantMap> rows = db.rows("select * from elojegyz");
    ASSERT_EQ(rows.size(), 1);
    // The first reservation gets id 1, today's date and a vissza of "0".
    EXPECT_EQ(rows.first().value("id").toInt(), 1);
    EXPECT_EQ(rows.first().value("olvkod").toString(), "A1");
    EXPECT_EQ(rows.first().value("cim").toString(), "Egri csillagok");
    EXPECT_EQ(rows.first().value("datum").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(rows.first().value("vissza").toString(), "0");
    // The grid shows the saved reservation.
    EXPECT_EQ(reservations->grid()->model()->rowCount(), 1);

    // Without a reader "Mentés" writes nothing.
    child<QLineEdit>("readerBarcode")->setText("nincs");
    dialogs.clear();
    click("btnFindReader");
    click("btnNewReservation");
    reservations->form().setValue("cim", "Tüskevár");
    click("btnSaveReservation");
    EXPECT_EQ(db.scalar("select count(*) from elojegyz").toInt(), 1);

    // The list in title order; "Törlés" removes the current row.
    db.exec("insert into elojegyz (id, olvkod, cim, datum, vissza) values (5, 'A1', 'Abigél', '2024-03-20', '0')");
    // Checked is set through the property, so the widget's concrete type does not matter; reload
    // applies the title order.
    child<QWidget>("orderByTitle")->setProperty("checked", true);
    reservations->reload();
    EXPECT_EQ(reservations->rows().value("cim").toString(), "Abigél");
    // Delete removes the current row, the one with id 5.
    click("btnDeleteReservation");
    EXPECT_EQ(db.scalar("select count(*) from elojegyz where id = 5").toInt(), 0);
}

} // namespace
