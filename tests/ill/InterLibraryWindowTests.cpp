// The inter-library loan windows as the librarian uses them: opened from their menu items, typed
// into, their buttons clicked, the rows read back.
#include "ill/InterLibrary.h"
#include "ill/LendingWindow.h"
#include "ill/RegisterListTab.h"
#include "ill/RequestWindow.h"
#include "ill/StatisticsWindow.h"
#include "platform/MenuActions.h"
#include "support/SmtpServer.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace zentar;

namespace {

// Test fixture that drives the inter-library loan windows the way a librarian would, by typing
// keys and clicking named widgets, and seeds tables with direct SQL inserts that bypass the
// windows. The db, context(), host, dialogs, clock and printer used below are not declared here.
// The dates the tests expect show that the clock stands at 2024.03.15 unless a test sets it.
class IllTest : public test::DbTest {
protected:
    // Calls the opener registered under the menu action, then takes the newest window of type W
    // from the host. The action must be registered, because the found entry is dereferenced
    // without a check. EXPECT rather than ASSERT means a missing window is reported with the
    // action's name and the caller receives null.
    template <typename W> W* open(const char* action)
    {
        (*test::modules().windows.find(action))(context());
        auto* window = host.last<W>();
        EXPECT_TRUE(window) << action;
        return window;
    }
    // findChild searches children recursively by object name. T defaults to QPushButton, so
    // click() can call find without a template argument. A wrong name or type is reported as a
    // failed expectation and returns null.
    template <typename T = QPushButton> T* find(QWidget* window, const QString& name)
    {
        T* w = window->findChild<T*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // Replaces the text of a line edit (or an editable list) by typing.
    void type(QWidget* window, const QString& name, const QString& text)
    {
        // The lookup goes through QWidget so that one helper serves both plain line edits and
        // editable combo boxes; for a combo box, typing goes to its embedded line edit.
        QWidget* target = find<QWidget>(window, name);
        if (auto* combo = qobject_cast<QComboBox*>(target))
            target = combo->lineEdit();
        auto* edit = qobject_cast<QLineEdit*>(target);
        // ASSERT in a void helper returns only from this helper, not from the test that called it.
        ASSERT_TRUE(edit) << name.toStdString();
        // Focus, select all and Delete clear the old text with real key events before the new text
        // is typed. The window therefore sees the same edits a user would make, unlike setText.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        test::typeKeys(edit, text);
    }
    // Presses Return in the line edit, the way a barcode scanner ends its input; the window runs
    // the lookup tied to that field.
    void enter(QWidget* window, const QString& name)
    {
        auto* edit = find<QLineEdit>(window, name);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(QWidget* window, const QString& name) { find(window, name)->click(); }
    QString text(QWidget* window, const QString& name) { return find<QLineEdit>(window, name)->text(); }

    // Writes a lending row straight into kvkozi1 with forma fixed to 'Eredeti forma'. Empty
    // requested or paid strings become SQL NULL rather than empty text, so the statistics can tell
    // "no amount" from an amount.
    void addLending(const QString& year, int number, const QString& type = QStringLiteral("Könyv"),
        const QString& requested = {}, const QString& paid = {})
    {
        db.exec(QStringLiteral("insert into kvkozi1 (ev, sorszam, doktipus, kerdatum, forma, fizetve) "
                               "values (?, ?, ?, ?, 'Eredeti forma', ?)"),
            { year, number, type, requested.isEmpty() ? QVariant() : QVariant(requested),
                paid.isEmpty() ? QVariant() : QVariant(paid) });
    }
    // Writes a borrowing request into kvkozi2. Here forma is the text of a position ("0"), not a
    // name, matching what the request window stores.
    void addRequest(const QString& year, int number, const QString& title = QStringLiteral("Cím"),
        const QString& requested = {}, const QString& type = QStringLiteral("Könyv"),
        const QString& form = QStringLiteral("0"))
    {
        db.exec(QStringLiteral("insert into kvkozi2 (ev, sorszam, cim, kerdatum, doktipus, forma) "
                               "values (?, ?, ?, ?, ?, ?)"),
            { year, number, title, requested.isEmpty() ? QVariant() : QVariant(requested), type, form });
    }
    // Creates a reader whose id is max(id)+1, which is 1 on an empty table. The fixed city, street
    // and phone are what the reader search shows later as "Kecskemét, Fő utca 1." and
    // "76/123-456".
    void addReader(const QString& barcode, const QString& name, const QString& email = {})
    {
        db.exec(QStringLiteral("insert into olvaso (id, vonalkod, nev, allvaros, allcim, tel, email) "
                               "values (?, ?, ?, 'Kecskemét', 'Fő utca 1.', '76/123-456', ?)"),
            { db.scalar(QStringLiteral("select coalesce(max(id), 0) + 1 from olvaso")), barcode, name,
                email.isEmpty() ? QVariant() : QVariant(email) });
    }
    // Returns any single-value query as an int, so it also reads max(sorszam) or a sorszam; a NULL
    // result reads as 0.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
};

TEST_F(IllTest, LendingEntriesAreNumberedWithinTheYearAndTheLibrariansNameIsStored)
{
    context().login.setLibrarianName(QStringLiteral("Kiss Éva"));
    db.exec(QStringLiteral("insert into kvtarkod (kvtarkod) values ('KMK')"));
    addLending(QStringLiteral("2023"), 7);

    auto* window = open<ill::LendingWindow>(menu::IllLending);
    // The 2023 entry numbered 7 is not listed, because the window loads only the working year,
    // 2024.
    EXPECT_EQ(window->rows().count(), 0); // only the working year's entries
    // The library-code combo is filled from the kvtarkod table, so the single inserted code sits
    // at index 0.
    EXPECT_EQ(find<QComboBox>(window, "kvtar")->findText(QStringLiteral("KMK")), 0);

    // Each save in 2024 takes the next number within the year: 1, then 2. The 2023 entry numbered
    // 7 has no effect on this count.
    for (int expected : { 1, 2 }) {
        click(window, "btnNew");
        EXPECT_TRUE(window->isNewEntry());
        EXPECT_EQ(text(window, "kolcsdatum"), QStringLiteral("2024.03.15."));
        EXPECT_FALSE(find<QCheckBox>(window, "teljesitve")->isChecked());
        type(window, "kvtar", QStringLiteral("KMK"));
        type(window, "doktipus", QStringLiteral("Periodika"));
        type(window, "kerdatum", QStringLiteral("2024.3.1"));
        find<QCheckBox>(window, "teljesitve")->setChecked(true);
        type(window, "fizetve", QStringLiteral("1500"));
        click(window, "btnSave");
        // An empty list means no dialog of any kind appeared during the save.
        EXPECT_EQ(dialogs.texts(), QStringList());
        // A successful save leaves nothing pending, so the save button is disabled again.
        EXPECT_FALSE(find(window, "btnSave")->isEnabled());
        EXPECT_EQ(count(QStringLiteral("select max(sorszam) from kvkozi1 where ev = '2024'")), expected);
    }
    const auto row = db.rows(QStringLiteral("select * from kvkozi1 where ev = '2024' and sorszam = 2")).first();
    EXPECT_EQ(row.value("kvtar").toString(), QStringLiteral("KMK"));
    EXPECT_EQ(row.value("kerdatum").toString(), QStringLiteral("2024.03.01."));
    EXPECT_EQ(row.value("kolcsdatum").toString(), QStringLiteral("2024.03.15."));
    // Check-box states are stored as the texts "True" and "False".
    EXPECT_EQ(row.value("teljesitve").toString(), QStringLiteral("True"));
    EXPECT_EQ(row.value("vissza").toString(), QStringLiteral("False"));
    EXPECT_EQ(row.value("kvtaros").toString(), QStringLiteral("Kiss Éva"));

    // An edited entry keeps its number, also after a new entry was started and left untyped.
    click(window, "btnNew");
    // Moving to the first entry drops the untyped new entry without storing it. The total of 3
    // rows (2023 #7 plus 2024 #1 and #2) proves this.
    click(window, "btnEntryFirst");
    EXPECT_FALSE(window->isNewEntry());
    EXPECT_EQ(text(window, "sorszam"), QStringLiteral("1"));
    find<QCheckBox>(window, "vissza")->setChecked(true);
    click(window, "btnSave");
    EXPECT_EQ(db.scalar(QStringLiteral("select vissza from kvkozi1 where ev = '2024' and sorszam = 1")).toString(),
        QStringLiteral("True"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi1")), 3);

    // A new year starts again at 1.
    clock.set(QDate(2025, 1, 2));
    auto* next = open<ill::LendingWindow>(menu::IllLending);
    click(next, "btnNew");
    type(next, "kvtar", QStringLiteral("KMK"));
    click(next, "btnSave");
    // This count reads the single row's sorszam, which must be 1.
    EXPECT_EQ(count(QStringLiteral("select sorszam from kvkozi1 where ev = '2025'")), 1);
}

TEST_F(IllTest, ADateThatIsNoDateIsRefusedAndNothingIsStored)
{
    auto* window = open<ill::LendingWindow>(menu::IllLending);
    click(window, "btnNew");
    // February 30 does not exist in 2024, so the date check fails.
    type(window, "kerdatum", QStringLiteral("2024.02.30."));
    click(window, "btnSave");
    // The warning names the field by its label and repeats the typed text.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Hibás dátum (Kérés dátuma): 2024.02.30.") });
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi1")), 0);
    // The entry stays new after the refusal, so the librarian can correct the date and save it.
    EXPECT_TRUE(window->isNewEntry());
}

TEST_F(IllTest, TheDocumentSearchShowsTheBookOfTheBarcodeOnlyForTheTypeKonyv)
{
    // The barcode is resolved through kpld.vonalkod to a copy, then through its id to the konyv
    // row that holds author and title.
    db.exec(QStringLiteral("insert into konyv (id, szerzo, fc, doktipus) values (4, 'Arany János', 'Toldi', 'Könyv')"));
    db.exec(QStringLiteral("insert into kpld (sorszam, id, vonalkod) values (1, 4, 'B100')"));
    auto* window = open<ill::LendingWindow>(menu::IllLending);
    click(window, "btnNew");
    type(window, "vonalkod", QStringLiteral("B100"));

    // With the document type Periodika, the search fills nothing even though the barcode exists.
    type(window, "doktipus", QStringLiteral("Periodika"));
    click(window, "btnFindDocument");
    EXPECT_EQ(text(window, "foundSzerzo"), QString());
    EXPECT_EQ(text(window, "foundCim"), QString());

    type(window, "doktipus", QStringLiteral("Könyv"));
    // Enter in the barcode field runs the same search as btnFindDocument.
    enter(window, "vonalkod"); // a scanner's Enter
    EXPECT_EQ(text(window, "foundSzerzo"), QStringLiteral("Arany János"));
    EXPECT_EQ(text(window, "foundCim"), QStringLiteral("Toldi"));

    // An unknown barcode clears the found fields and shows no dialog.
    type(window, "vonalkod", QStringLiteral("NINCS"));
    click(window, "btnFindDocument");
    EXPECT_EQ(text(window, "foundCim"), QString());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// "3 évnél régebbi" in 2014 deletes 2010 and earlier, keeps 2011 to 2014, in both registers,
// after the shared confirmation; refusing it deletes nothing.
TEST_F(IllTest, DeletingEntriesOlderThanThreeYearsKeepsTheLastFourYears)
{
    // In 2014, "older than three years" means 2010 and earlier. Of the seeded years, 2009 and 2010
    // go and 2011, 2013 and 2014 stay, so 3 of the 5 rows remain; 2012 is simply not seeded.
    clock.set(QDate(2014, 6, 1));
    for (const char* year : { "2009", "2010", "2011", "2013", "2014" }) {
        addLending(QString::fromLatin1(year), 1);
        addRequest(QString::fromLatin1(year), 1);
    }
    // Both registers carry the same list tab, so one loop checks both tables.
    const struct {
        const char* action;
        const char* table;
    } cases[] = { { menu::IllLending, "kvkozi1" }, { menu::IllBorrowing, "kvkozi2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        (*test::modules().windows.find(c.action))(context());
        // host.windows.back() is the window just opened, whatever its type, since the two windows
        // differ.
        QWidget* window = host.windows.back();
        auto* list = window->findChild<ill::RegisterListTab*>();
        ASSERT_TRUE(list);
        const QString table = QString::fromLatin1(c.table);

        // Answering no to the confirmation must leave all 5 rows in place.
        dialogs.answerDelete(false);
        click(list, "btnDeleteOld");
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), 5);

        dialogs.clear();
        dialogs.answerDelete(true);
        click(list, "btnDeleteOld");
        EXPECT_EQ(dialogs.texts("information"), QStringList { QStringLiteral("A törlés rendben megtörtént!") });
        QStringList years;
        for (const auto& row : db.rows(QStringLiteral("select ev from %1 order by ev").arg(table)))
            years << row.value("ev").toString();
        EXPECT_EQ(years, (QStringList { "2011", "2013", "2014" }));
        dialogs.clear();
    }
    // The entry tab shows the working year's entries again, at the last one.
    auto* lending = host.last<ill::LendingWindow>();
    EXPECT_EQ(lending->rows().count(), 1);
    EXPECT_EQ(lending->form().text(QStringLiteral("ev")), QStringLiteral("2014"));
}

TEST_F(IllTest, TheListShowsTheChosenYearAndDeletesAnEntryAfterTheConfirmation)
{
    addRequest(QStringLiteral("2023"), 1, QStringLiteral("Régi"));
    addRequest(QStringLiteral("2024"), 1, QStringLiteral("Egri csillagok"));
    addRequest(QStringLiteral("2024"), 2, QStringLiteral("Toldi"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    auto* list = window->listTab();
    window->tabs()->setCurrentWidget(list);
    // The list's year spinner starts at the working year.
    EXPECT_EQ(find<QSpinBox>(list, "listYear")->value(), 2024);
    click(list, "btnList");
    ASSERT_EQ(list->rows().count(), 2);
    // The list grid's first column is Szerző.
    EXPECT_EQ(list->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Szerző"));

    list->rows().setCurrentIndex(1);
    dialogs.answerDelete(false);
    click(list, "btnDelete");
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi2")), 3);
    dialogs.answerDelete(true);
    click(list, "btnDelete");
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi2 where cim = 'Toldi'")), 0);
    EXPECT_EQ(list->rows().count(), 1);
    // Deleting from the list also makes the entry tab reload, so it no longer shows the deleted
    // entry.
    EXPECT_EQ(window->rows().count(), 1); // the entry tab read its entries again

    // Listing another year replaces the rows: 2023 holds only "Régi".
    find<QSpinBox>(list, "listYear")->setValue(2023);
    click(list, "btnList");
    ASSERT_EQ(list->rows().count(), 1);
    EXPECT_EQ(list->rows().value(QStringLiteral("cim")).toString(), QStringLiteral("Régi"));
}

TEST_F(IllTest, ARequestSavedWithoutAFormStoresZeroAndAChosenFormItsPosition)
{
    context().login.setLibrarianName(QStringLiteral("Kiss Éva"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    click(window, "btnNew");
    EXPECT_EQ(text(window, "kerdatum"), QStringLiteral("2024.03.15."));
    EXPECT_FALSE(find<QCheckBox>(window, "megjott")->isChecked());
    type(window, "szerzo", QStringLiteral("Gárdonyi Géza"));
    type(window, "cim", QStringLiteral("Egri csillagok"));
    click(window, "btnSave");
    auto row = db.rows(QStringLiteral("select * from kvkozi2")).first();
    // The first request of the year gets number 1.
    EXPECT_EQ(row.value("sorszam").toInt(), 1);
    // With no form chosen, "0" is stored and the combo shows position 0, "Eredeti forma".
    EXPECT_EQ(row.value("forma").toString(), QStringLiteral("0"));
    EXPECT_EQ(row.value("megjott").toString(), QStringLiteral("False"));
    EXPECT_EQ(row.value("kvtaros").toString(), QStringLiteral("Kiss Éva"));
    EXPECT_EQ(find<QComboBox>(window, "forma")->currentText(), QStringLiteral("Eredeti forma"));

    click(window, "btnNew");
    type(window, "cim", QStringLiteral("Toldi"));
    // Position 2 is stored as "2" and displayed as "Elektronikus forma". The statistics test maps
    // "1" to "Nyomtatott forma", so forma holds the combo's index.
    find<QComboBox>(window, "forma")->setCurrentIndex(2);
    find<QCheckBox>(window, "megjott")->setChecked(true);
    click(window, "btnSave");
    row = db.rows(QStringLiteral("select * from kvkozi2 where sorszam = 2")).first();
    EXPECT_EQ(row.value("forma").toString(), QStringLiteral("2"));
    EXPECT_EQ(row.value("megjott").toString(), QStringLiteral("True"));

    // Stepping back shows each entry's own form.
    click(window, "btnEntryPrevious");
    // Moving between entries reloads the combo from each entry's stored position.
    EXPECT_EQ(find<QComboBox>(window, "forma")->currentText(), QStringLiteral("Eredeti forma"));
    click(window, "btnEntryNext");
    EXPECT_EQ(find<QComboBox>(window, "forma")->currentText(), QStringLiteral("Elektronikus forma"));

    // " &Törlés" after the shared confirmation.
    dialogs.answerDelete(true);
    // The current entry is number 2 after btnEntryNext, so deleting it leaves only entry 1.
    click(window, "btnDeleteEntry");
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi2")), 1);
}

TEST_F(IllTest, TheReaderFoundByAScannedBarcodeFillsTheLoanDateAndALaterSearchTheReturnDate)
{
    addReader(QStringLiteral("R001"), QStringLiteral("Nagy Anna"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    click(window, "btnNew");
    type(window, "cim", QStringLiteral("Toldi"));
    type(window, "olvkod", QStringLiteral("NINCS"));
    enter(window, "olvkod");
    // An unknown reader barcode warns and leaves the loan date empty.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Az olvasó nem található az adatbázisban!") });
    EXPECT_EQ(text(window, "kolcsdatum"), QString());

    type(window, "olvkod", QStringLiteral("R001"));
    enter(window, "olvkod");
    EXPECT_EQ(text(window, "readerName"), QStringLiteral("Nagy Anna"));
    // The address is shown as city, a comma, then the street.
    EXPECT_EQ(text(window, "readerAddress"), QStringLiteral("Kecskemét, Fő utca 1."));
    EXPECT_EQ(text(window, "readerPhone"), QStringLiteral("76/123-456"));
    // A found reader fills an empty loan date with today's date.
    EXPECT_EQ(text(window, "kolcsdatum"), QStringLiteral("2024.03.15."));
    EXPECT_EQ(text(window, "vissza1"), QString()); // not brought back on the day it is lent
    click(window, "btnSave");
    EXPECT_EQ(db.scalar(QStringLiteral("select kolcsdatum from kvkozi2")).toString(), QStringLiteral("2024.03.15."));
    EXPECT_EQ(db.scalar(QStringLiteral("select vissza1 from kvkozi2")).toString(), QString());
    // Saving keeps the reader fields on screen, so the barcode is still in place for the later
    // search.
    EXPECT_EQ(text(window, "readerName"), QStringLiteral("Nagy Anna")); // still in view after saving

    // Weeks later the reader brings it back: the same search fills the return date.
    clock.set(QDate(2024, 4, 2));
    // The same barcode search, now with a loan date already set, keeps that date and fills the
    // return date vissza1 with today.
    enter(window, "olvkod");
    EXPECT_EQ(text(window, "kolcsdatum"), QStringLiteral("2024.03.15."));
    EXPECT_EQ(text(window, "vissza1"), QStringLiteral("2024.04.02."));
    click(window, "btnSave");
    EXPECT_EQ(db.scalar(QStringLiteral("select vissza1 from kvkozi2")).toString(), QStringLiteral("2024.04.02."));
}

TEST_F(IllTest, TheTitleSearchFindsEntriesByTheBeginningOfTheTitleAcrossYears)
{
    addRequest(QStringLiteral("2022"), 3, QStringLiteral("Szép Ilona"));
    addRequest(QStringLiteral("2024"), 1, QStringLiteral("Egri csillagok"));
    addRequest(QStringLiteral("2024"), 2, QStringLiteral("Szegény Dzsoni"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    // Opening the window shows the working year's last entry.
    EXPECT_EQ(text(window, "cim"), QStringLiteral("Szegény Dzsoni")); // the year's last entry

    type(window, "cim", QStringLiteral("sz"));
    // The lower-case prefix "sz" matches both "Szép Ilona" (2022) and "Szegény Dzsoni" (2024), so
    // the search ignores case and the year. The 2022 entry is shown first.
    click(window, "btnFindTitle"); // the typed title is the search, not a change to ask about
    ASSERT_EQ(window->rows().count(), 2);
    EXPECT_EQ(text(window, "cim"), QStringLiteral("Szép Ilona"));
    // The search text is never stored as the entry's title.
    EXPECT_EQ(count(QStringLiteral("select count(*) from kvkozi2 where cim = 'sz'")), 0);

    type(window, "cim", QStringLiteral("Nincs ilyen"));
    click(window, "btnFindTitle");
    // A title with no matches gives an information dialog instead of an empty result.
    EXPECT_EQ(dialogs.texts("information"), QStringList { QStringLiteral("Nincs ilyen című tétel!") });
}

TEST_F(IllTest, TheArrivalNoticeNeedsAReaderWithAnEmailAddress)
{
    addReader(QStringLiteral("R001"), QStringLiteral("Nagy Anna"));
    addReader(QStringLiteral("R002"), QStringLiteral("Kovács Béla"), QStringLiteral("bela@example.org"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    click(window, "btnNew");
    type(window, "cim", QStringLiteral("Toldi"));
    click(window, "btnEmail");
    // The checks run in order: a missing reader barcode is reported before a missing e-mail
    // address.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Adja meg az olvasó vonalkódját!") });
    dialogs.clear();
    type(window, "olvkod", QStringLiteral("R001"));
    click(window, "btnEmail");
    EXPECT_EQ(dialogs.texts("warning"), QStringList { QStringLiteral("Az olvasónak nincs e-mail címe!") });

    // The notice is built from the reader record without sending anything. It goes to the reader's
    // address, opens with "Kedves <name>!", names the item as "author: title" and ends with the
    // library name.
    const auto reader = ill::readerByBarcode(db, QStringLiteral("R002"));
    ASSERT_TRUE(reader);
    const auto notice = ill::arrivalNotice(
        *reader, QStringLiteral("Arany János"), QStringLiteral("Toldi"), QStringLiteral("Petőfi Iskola Könyvtára"));
    EXPECT_EQ(notice.to, QStringLiteral("bela@example.org"));
    EXPECT_TRUE(notice.body.startsWith(QStringLiteral("Kedves Kovács Béla!")));
    EXPECT_TRUE(notice.body.contains(QStringLiteral("Arany János: Toldi")));
    EXPECT_TRUE(notice.body.endsWith(QStringLiteral("Petőfi Iskola Könyvtára")));
}

// "  E-mail" sends the notice through the department's server, as the reminder letters go; without
// a server it says where to set one and sends nothing.
TEST_F(IllTest, TheArrivalNoticeGoesOutThroughTheDepartmentsMailServer)
{
    addReader(QStringLiteral("R002"), QStringLiteral("Kovács Béla"), QStringLiteral("bela@example.org"));
    // The department chooses the reszleg row whose smtp and email columns are used for sending.
    context().login.setDepartment(QStringLiteral("Felnőtt"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    click(window, "btnNew");
    type(window, "szerzo", QStringLiteral("Arany János"));
    type(window, "cim", QStringLiteral("Toldi"));
    type(window, "olvkod", QStringLiteral("R002"));
    // With no server configured, the single error must point the librarian to Karbantartás, where
    // the server is set.
    db.exec(QStringLiteral("update reszleg set smtp = null, email = null"));
    click(window, "btnEmail");
    ASSERT_EQ(dialogs.texts("error").size(), 1) << dialogs.texts("error").join(" / ").toStdString();
    EXPECT_TRUE(dialogs.texts("error").first().contains(QStringLiteral("Karbantartás")))
        << dialogs.texts("error").first().toStdString();
    dialogs.clear();

    // A local SMTP server captures what is sent. Its address becomes the department's smtp value,
    // and reszleg.email becomes the sender.
    test::SmtpServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    db.exec(QStringLiteral("update reszleg set smtp = ?, email = ? where reszleg = 'Felnőtt'"),
        { server.address(), QStringLiteral("konyvtar@iskola.hu") });
    click(window, "btnEmail");
    // The confirmation names the recipient address.
    EXPECT_EQ(dialogs.texts("information"), QStringList { QStringLiteral("Az értesítés elküldve: bela@example.org") });
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().rcptTo, QStringList { QStringLiteral("bela@example.org") });
    EXPECT_EQ(received.first().mailFrom, QStringLiteral("konyvtar@iskola.hu"));
    EXPECT_TRUE(received.first().body.contains(QStringLiteral("Arany János: Toldi")))
        << received.first().body.toStdString();
}

TEST_F(IllTest, ClosingWithTypedChangesAsksAndCancelKeepsTheWindow)
{
    addRequest(QStringLiteral("2024"), 1, QStringLiteral("Toldi"));
    auto* window = open<ill::RequestWindow>(menu::IllBorrowing);
    // Typing in megj marks the shown entry as changed, so closing must ask.
    type(window, "megj", QStringLiteral("sürgős"));
    dialogs.answer(QMessageBox::Cancel);
    // Cancel refuses the close and keeps the window and the typed text.
    EXPECT_FALSE(window->close());
    dialogs.answer(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(db.scalar(QStringLiteral("select megj from kvkozi2")).toString(), QStringLiteral("sürgős"));
}

// ---------------------------------------------------------------------------------------------
// Statistics.

TEST_F(IllTest, TheStatisticsOpenAtThePreviousMonth)
{
    const struct {
        QDate today;
        int year;
        int month;
    } cases[]
        = { { QDate(2024, 3, 15), 2024, 2 }, { QDate(2024, 1, 10), 2023, 12 }, { QDate(2024, 12, 31), 2024, 11 } };
    for (const auto& c : cases) {
        clock.set(c.today);
        auto* window = open<ill::StatisticsWindow>(menu::IllStatistics);
        EXPECT_EQ(window->year(), c.year) << c.today.toString().toStdString();
        EXPECT_EQ(window->month(), c.month) << c.today.toString().toStdString();
    }
    // The last case gives month 11, which the month combo shows as "November".
    EXPECT_EQ(find<QComboBox>(host.last<ill::StatisticsWindow>(), "month")->currentText(), QStringLiteral("November"));
}

TEST_F(IllTest, TheMonthsPeriodRunsFromItsFirstDayToTheFirstDayOfTheNextMonth)
{
    const struct {
        int month;
        const char* from;
        const char* until;
    } cases[] = { { 9, "2024.09.01", "2024.10.01" }, { 10, "2024.10.01", "2024.11.01" },
        { 12, "2024.12.01", "2025.01.01" }, { 1, "2024.01.01", "2024.02.01" } };
    auto* window = open<ill::StatisticsWindow>(menu::IllStatistics);
    for (const auto& c : cases) {
        window->setYear(2024);
        window->setMonth(c.month);
        dialogs.clear();
        click(window, "btnList");
        EXPECT_EQ(dialogs.texts("information"),
            QStringList { QString::fromLatin1(c.from) + "\n" + QString::fromLatin1(c.until) });
    }
}

TEST_F(IllTest, TheMonthListsHoldTheMonthsRequestsAndPrintCountsAndSums)
{
    addLending(
        QStringLiteral("2024"), 1, QStringLiteral("Könyv"), QStringLiteral("2024.09.01."), QStringLiteral("1500"));
    addLending(
        QStringLiteral("2024"), 2, QStringLiteral("Könyv"), QStringLiteral("2024.09.30."), QStringLiteral("1 000 Ft"));
    addLending(QStringLiteral("2024"), 3, QStringLiteral("AV"), QStringLiteral("2024.09.12."));
    // 2024.10.01 equals the period's end, so the half-open range excludes it.
    addLending(QStringLiteral("2024"), 4, QStringLiteral("Könyv"), QStringLiteral("2024.10.01.")); // next month
    addLending(QStringLiteral("2024"), 5, QStringLiteral("Könyv"), QStringLiteral("2024.08.31.")); // month before
    addRequest(QStringLiteral("2024"), 1, QStringLiteral("Toldi"), QStringLiteral("2024.09.15."),
        QStringLiteral("Periodika"), QStringLiteral("1"));
    addRequest(QStringLiteral("2024"), 2, QStringLiteral("Később"), QStringLiteral("2024.10.01."));

    auto* window = open<ill::StatisticsWindow>(menu::IllStatistics);
    window->setYear(2024);
    window->setMonth(9);
    click(window, "btnList");
    // September's three lendings are 09.01, 09.12 and 09.30. Index 0 holds 09.01 and index 2 holds
    // 09.30, so the rows are ordered by request date.
    ASSERT_EQ(window->lent().count(), 3);
    EXPECT_EQ(window->lent().valueAt(0, QStringLiteral("kerdatum")).toString(), QStringLiteral("2024.09.01."));
    EXPECT_EQ(window->lent().valueAt(2, QStringLiteral("kerdatum")).toString(), QStringLiteral("2024.09.30."));
    ASSERT_EQ(window->requested().count(), 1);
    // Only the September request appears, and its stored forma "1" is shown as "Nyomtatott forma".
    EXPECT_EQ(window->requested().value(QStringLiteral("formanev")).toString(), QStringLiteral("Nyomtatott forma"));

    // The printer captures previews instead of printing, and each page's text lines are read back.
    click(window, "btnPrint");
    ASSERT_EQ(printer->previews.size(), 1);
    QStringList lines;
    for (const auto& page : printer->previews.first().pages)
        lines += page.lines();
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Küldés más könyvtáraknak   2024. szeptember"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Kérés más könytárakhoz olvasónak   2024. szeptember")));
    // The sum is 1500 plus "1 000 Ft" read as 1000, giving 2500. The AV entry has no amount (NULL)
    // and adds nothing.
    EXPECT_TRUE(lines.contains(QStringLiteral("Összeg összesen: 2500"))) << all.toStdString();
    // Items are counted per document type: Könyv 2, AV 1, Összesen 3.
    EXPECT_TRUE(lines.contains(QStringLiteral("Könyv 2 db")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AV 1 db")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Összesen 3 db")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Periodika 1 db")));
    EXPECT_FALSE(all.contains(QStringLiteral("2024.10.01.")));
}

// Uses a plain test without the fixture, since amountOf is called directly with no database.
// Spaces and "Ft" are ignored and either a comma or a dot marks decimals. Empty text, or text with
// no number, gives nullopt.
TEST(IllAmounts, AmountsTypedAsTextAreReadAsNumbers)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = { { "1500", 1500 }, { "1 500 Ft", 1500 }, { "1500,50", 1500.5 }, { "12.5", 12.5 }, { "", std::nullopt },
        { "ingyenes", std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(ill::amountOf(QString::fromUtf8(c.text)), c.value) << c.text;
}

} // namespace
