/*
 * Tests the sound-recording and thesis cataloguing windows and the rules behind them. Most tests
 * open a window from a menu action, type into its DataForm fields and press buttons found by name.
 * They then check the rows written to konyv, kpld, lkonyv, kszerzo and kcim.
 * SoundThesisInMainWindowTest instead builds a shell::MainWindow and triggers its actions, so the
 * windows appear as MDI sub-windows. A few tests call BookRecords, CopyRules and BookSearch
 * directly on a RowSet, with no window. Dialog answers are queued before the click that raises
 * them, and the shown texts are read back afterwards.
 */
#include "catalogue/BookRecords.h"
#include "catalogue/BookSearch.h"
#include "catalogue/CardEditor.h"
#include "catalogue/CodeLists.h"
#include "catalogue/CopyRules.h"
#include "catalogue/SoundCopiesTab.h"
#include "catalogue/SoundRecordTab.h"
#include "catalogue/SoundWindow.h"
#include "catalogue/ThesisCopiesTab.h"
#include "catalogue/ThesisRecordTab.h"
#include "catalogue/ThesisWindow.h"
#include "db/RowSet.h"
#include "platform/MenuActions.h"
#include "platform/UnsavedChanges.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace zentar;
using namespace zentar::catalogue;
using namespace zentar::catalogue::book;
using zentar::test::DbTest;
using zentar::test::typeIntoField;

namespace {

// Fixture with helpers that prepare library codes, create a saved sound record, type copies and
// count rows.
class SoundThesisTest : public DbTest {
protected:
    static void click(QWidget* tab, const char* name)
    {
        // A missing button fails the test, but ASSERT_NE returns only from this helper, so the
        // caller carries on.
        auto* b = tab->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // Sets the library code ISK1 on konyvtar, registers it in kvtarkod and adds a location. The
    // copy tests call this before saving copies.
    void prepareLibrary()
    {
        db.exec("update konyvtar set kvtkod = 'ISK1'");
        db.exec("insert into kvtarkod (kvtarkod) values ('ISK1')");
        db.exec("insert into lhely (lhely) values ('Zenei sarok')");
    }

    // A sound recording typed and saved in a new window from the menu, its copies tab shown.
    SoundWindow* soundRecordWithCopiesTab(const QString& title, const QString& currency = QStringLiteral("HUF"))
    {
        auto* window = openWindow<SoundWindow>(menu::CatalogueSound);
        // Callers assert on the null that is returned when the window does not open.
        if (!window)
            return nullptr;
        platform::DataForm& form = window->recordTab()->form();
        typeIntoField(form, "szerzo", "Kodály Zoltán");
        typeIntoField(form, "fc", title);
        typeIntoField(form, "kiadev", "2001");
        typeIntoField(form, "ar", "2500");
        typeIntoField(form, "pnem", currency);
        // A failed save is reported but the window is still returned. Index 1 then shows the
        // copies tab for the copy helpers.
        EXPECT_TRUE(window->recordTab()->save());
        window->tabs()->setCurrentIndex(1);
        return window;
    }

    // Types a copy's number, barcode and loan status and presses " Mentés".
    static void typeCopy(CopiesTabBase* copies, const QString& number, const QString& barcode)
    {
        typeIntoField(copies->form(), "lszam", number);
        typeIntoField(copies->form(), "vonalkod", barcode);
        // Every copy typed here gets the ThreeWeeks loan status.
        typeIntoField(copies->form(), "statusz", codes::statusz::ThreeWeeks);
        copies->saveButton()->click();
    }

    // Runs a parameterised single-value query; a null result converts to 0.
    int count(const char* sql, const db::Params& params = {}) { return db.scalar(sql, params).toInt(); }
};

// The two windows as the librarian gets them: chosen from the main window's menu, in the MDI area.
class SoundThesisInMainWindowTest : public SoundThesisTest {
protected:
    // The main window is destroyed before the base tear-down, while the context and database it
    // was built with still exist.
    void TearDown() override
    {
        main.reset();
        SoundThesisTest::TearDown();
    }

    QMdiSubWindow* choose(const char* action)
    {
        // The main window is built lazily on the first call, with a librarian name on the login
        // and the rights string passed to applyRights; later calls reuse it.
        if (!main) {
            context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
            main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
            main->applyRights(QStringLiteral("1111111111"));
        }
        main->action(QString::fromLatin1(action))->trigger();
        const auto frames = main->mdiArea()->subWindowList();
        // The newest sub-window is the one the action just opened, or null when the MDI area has
        // none.
        return frames.isEmpty() ? nullptr : frames.last();
    }

    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(SoundThesisInMainWindowTest, ClosingWithTypedChangesAsksFirst)
{
    for (const char* action : { menu::CatalogueSound, menu::CatalogueThesis }) {
        SCOPED_TRACE(action);
        QMdiSubWindow* frame = choose(action);
        ASSERT_NE(frame, nullptr);
        auto* window = qobject_cast<RecordCopiesWindow*>(frame->widget());
        ASSERT_NE(window, nullptr);
        // The window opens maximized inside the MDI area.
        EXPECT_TRUE(frame->isMaximized());
        auto* record = window->findChild<RecordTabBase*>();
        typeIntoField(record->form(), "fc", "Félig gépelt");
        // Cancel on the unsaved-changes question keeps the frame open; No in the next round
        // discards the typed title and lets it close.
        dialogs.answer(QMessageBox::Cancel);
        frame->close();
        EXPECT_EQ(dialogs.texts("question").value(0), platform::unsavedChangesQuestion());
        EXPECT_TRUE(main->mdiArea()->subWindowList().contains(frame));
        dialogs.answer(QMessageBox::No);
        frame->close();
        // Delivers pending deferred deletions, so a sub-window deleted later by the close is gone
        // before the list is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
        // The discarded title wrote nothing.
        EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 0);
        // Cleared so the second window's question is again at index 0.
        dialogs.clear();
    }
}

TEST_F(SoundThesisTest, MenuItemsOpenTheTwoWindows)
{
    auto* sound = openWindow<SoundWindow>(menu::CatalogueSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->windowTitle(), QStringLiteral("Hangzó (zenei) dokumentumok  katalogizálása"));
    EXPECT_EQ(sound->recordTab()->criterion()->currentText(), QStringLiteral("Főcím"));
    // Opening the sound window sets the login's document type to "Hangzó".
    EXPECT_EQ(context().login.documentType(), QStringLiteral("Hangzó"));
    auto* thesis = openWindow<ThesisWindow>(menu::CatalogueThesis);
    ASSERT_NE(thesis, nullptr);
    EXPECT_EQ(thesis->windowTitle(), QStringLiteral("Szakdolgozat, disszertáció"));
    // The thesis window starts with the thesis choice, not the dissertation one, selected.
    EXPECT_TRUE(thesis->recordTab()->thesisChoice()->isChecked());
}

TEST_F(SoundThesisTest, SoundCopiesGetTheirOwnNumbersAndInventoryLines)
{
    prepareLibrary();
    // Book copies up to 41 do not advance the numbers of sound recordings.
    db.exec("insert into kpld (sorszam, id, lszam, doktipus, tulaj) values (1, 900, 41, 'Könyv', 'ISK1')");
    // The ",-EUR" currency reaches the inventory line as "EUR", as in the SoundInventoryCurrency
    // cases.
    SoundWindow* window = soundRecordWithCopiesTab(QStringLiteral("Psalmus Hungaricus"), QStringLiteral(",-EUR"));
    ASSERT_NE(window, nullptr);
    SoundCopiesTab* copies = window->copiesTab();
    // The next number is 1 because the only existing copy is a book's.
    click(copies, "btnNextNumber");
    EXPECT_EQ(copies->form().value("lszam").toInt(), 1);
    typeIntoField(copies->form(), "vonalkod", "H1");
    typeIntoField(copies->form(), "statusz", codes::statusz::ThreeWeeks);
    copies->saveButton()->click();
    // A new copy followed by the next number gives 2, one past the sound copy just saved.
    click(copies, "btnNewCopy");
    click(copies, "btnNextNumber");
    EXPECT_EQ(copies->form().value("lszam").toInt(), 2);
    typeIntoField(copies->form(), "vonalkod", "H2");
    copies->saveButton()->click(); // the loan status came over from the copy before
    // No dialog of any kind appeared for either copy.
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(copies->countLabel()->text(), QStringLiteral("2 db"));

    // Each saved copy adds one lkonyv line carrying the record's type, title, author, year and
    // currency, ordered here by inventory number.
    const auto lines = db.rows("select doktipus, lszam, cim, szerzo, megjev, ar, pnem, egyszam, kelet, kvtaros1 "
                               "from lkonyv order by lszam");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("doktipus").toString(), QStringLiteral("Hangzó"));
    EXPECT_EQ(lines[0].value("cim").toString(), QStringLiteral("Psalmus Hungaricus"));
    EXPECT_EQ(lines[0].value("szerzo").toString(), QStringLiteral("Kodály Zoltán"));
    EXPECT_EQ(lines[0].value("megjev").toString(), QStringLiteral("2001"));
    EXPECT_EQ(lines[0].value("pnem").toString(), QStringLiteral("EUR"));
    EXPECT_EQ(lines[0].value("kelet").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(lines[1].value("lszam").toInt(), 2);
}

TEST_F(SoundThesisTest, AnExistingInventoryLineStaysAsItIs)
{
    prepareLibrary();
    // An inventory line for number 5 already exists, with its own title, egyszam and megvane
    // values.
    db.exec("insert into lkonyv (id, doktipus, lszam, cim, egyszam, megvane) "
            "values (7, 'Hangzó', 5, 'Régi sor', 3, 'n')");
    SoundWindow* window = soundRecordWithCopiesTab(QStringLiteral("Háry János"));
    ASSERT_NE(window, nullptr);
    typeCopy(window->copiesTab(), "5", "H5");
    // The copy with number 5 is saved in kpld, while the existing line keeps every value it had.
    EXPECT_EQ(count("select count(*) from kpld where lszam = 5 and doktipus = 'Hangzó'"), 1);
    const auto lines = db.rows("select id, cim, egyszam, megvane from lkonyv");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("cim").toString(), QStringLiteral("Régi sor"));
    EXPECT_EQ(lines[0].value("egyszam").toInt(), 3);
    EXPECT_EQ(lines[0].value("megvane").toString(), QStringLiteral("n"));
    // Another letter under the same number is another line.
    typeIntoField(window->copiesTab()->form(), "lbetu", "CD");
    window->copiesTab()->saveButton()->click();
    // Giving the same number the letter "CD" adds a separate lkonyv line.
    EXPECT_EQ(count("select count(*) from lkonyv where lszam = 5 and lbetu = 'CD'"), 1);
}

TEST_F(SoundThesisTest, SoundCopyNeedsItsNumberAndDeletingAsksItsQuestion)
{
    prepareLibrary();
    SoundWindow* window = soundRecordWithCopiesTab(QStringLiteral("Székely fonó"));
    ASSERT_NE(window, nullptr);
    SoundCopiesTab* copies = window->copiesTab();
    typeIntoField(copies->form(), "statusz", codes::statusz::ThreeWeeks);
    // A copy with a status but no inventory number is refused with a warning, and nothing is
    // written.
    copies->saveButton()->click();
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "A mentéshez adja meg a leltári számot!" });
    EXPECT_EQ(count("select count(*) from kpld"), 0);

    typeCopy(copies, "3", "H3");
    ASSERT_EQ(count("select count(*) from kpld"), 1);
    // No leaves the copy in place. Ok deletes it, and both attempts ask the same question.
    dialogs.answer(QMessageBox::No);
    click(copies, "btnDeleteCopy");
    EXPECT_EQ(count("select count(*) from kpld"), 1);
    dialogs.answer(QMessageBox::Ok);
    click(copies, "btnDeleteCopy");
    EXPECT_EQ(dialogs.texts("question"), (QStringList { "Biztosan törölni akarja?", "Biztosan törölni akarja?" }));
    EXPECT_EQ(count("select count(*) from kpld"), 0);
    EXPECT_EQ(count("select count(*) from lkonyv"), 1); // the inventory book keeps its line
}

TEST_F(SoundThesisTest, SoundRecordFieldsHelpTheLibrarian)
{
    auto* window = openWindow<SoundWindow>(menu::CatalogueSound);
    ASSERT_NE(window, nullptr);
    SoundRecordTab* tab = window->recordTab();
    platform::DataForm& form = tab->form();
    typeIntoField(form, "kiadas", "Budapest : Hungaroton, 2001");
    // Leaving "Kiadás:" with Tab appends a period to the imprint.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason); // leaving "Kiadás:" with Tab
    QApplication::sendEvent(form.editor("kiadas"), &leave);
    EXPECT_EQ(form.text("kiadas"), QStringLiteral("Budapest : Hungaroton, 2001."));

    auto* contents = form.editor<QPlainTextEdit>("tartmeg");
    contents->setFocus();
    test::typeKeys(contents, "Dal");
    // Return in the contents field raises a warning and adds no newline, so the text stays "Dal".
    QTest::keyClick(contents, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Ne nyomjon Entert!\nKérem töröljön vissza!" });
    EXPECT_EQ(form.text("tartmeg"), QStringLiteral("Dal"));

    typeIntoField(form, "szerzo", "Bartók Béla");
    typeIntoField(form, "utalo", "Bartók, Béla");
    // The reference button joins the typed variant and the main author as "variant-->author".
    click(tab, "btnReference");
    EXPECT_EQ(form.text("utalo"), QStringLiteral("Bartók, Béla-->Bartók Béla"));
    click(tab, "btnCutter");
    EXPECT_FALSE(form.text("raktj").isEmpty());
    // The Cutter mark is filled and has no lowercase letters.
    EXPECT_EQ(form.text("raktj"), form.text("raktj").toUpper());
}

TEST_F(SoundThesisTest, SoundRecordIsSavedFoundDuplicatedAndPrinted)
{
    auto* window = openWindow<SoundWindow>(menu::CatalogueSound);
    ASSERT_NE(window, nullptr);
    SoundRecordTab* tab = window->recordTab();
    platform::DataForm& form = tab->form();
    typeIntoField(form, "szerzo", "Kodály Zoltán");
    typeIntoField(form, "fc", "Psalmus Hungaricus");
    // Further authors are separated by '#'; the trailing '#' adds no empty entry to the index.
    typeIntoField(form, "tft", "Ferencsik János#Simándy József#");
    typeIntoField(form, "utalo", "Kodály, Z.-->Kodály Zoltán");
    typeIntoField(form, "tartmeg", "Zrínyi szózata#Esti dal");
    click(tab, "btnSave");
    EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("1 db"));
    const int id = window->currentRecordId();
    ASSERT_GT(id, 0);
    const auto record = db.rows("select doktipus, kvtaros1, rdatum from konyv where id = ?", { id });
    EXPECT_EQ(record.value(0).value("doktipus").toString(), QStringLiteral("Hangzó"));
    EXPECT_EQ(record.value(0).value("kvtaros1").toString(), QStringLiteral("Kiss Anna"));
    QStringList authors;
    // kszerzo rows, in sorszam order, hold the main author, then each further author, then only
    // the variant part of the reference, the text before "-->".
    for (const auto& row : db.rows("select szerzo from kszerzo where id = ? order by sorszam", { id }))
        authors << row.value("szerzo").toString();
    // The reference adds its variant only.
    EXPECT_EQ(authors, (QStringList { "Kodály Zoltán", "Ferencsik János", "Simándy József", "Kodály, Z." }));
    // Three titles: the main title plus the two '#'-separated contents items.
    EXPECT_EQ(tab->titles().count(), 3);

    // Found by a further author through the index.
    tab->startNewRecord();
    tab->criterion()->setCurrentText(QStringLiteral("Szerző"));
    test::typeKeys(tab->searchText(), "simándy");
    tab->search();
    EXPECT_EQ(window->currentRecordId(), id);
    EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("1 db"));

    // Duplicating shows the same fields under id 0, and nothing is written until saved.
    click(tab, "btnDuplicate");
    EXPECT_EQ(window->currentRecordId(), 0);
    EXPECT_EQ(form.text("fc"), QStringLiteral("Psalmus Hungaricus"));
    EXPECT_EQ(count("select count(*) from konyv"), 1); // nothing written before " &Mentés"

    click(tab, "btnPrint");
    // Printing opens a card editor whose text includes the title.
    auto* editor = host.last<catalogue::CardEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->editor()->toPlainText().contains(QStringLiteral("Psalmus Hungaricus")));
    dialogs.answer(QMessageBox::No); // the duplicate is not kept
}

TEST_F(SoundThesisTest, ResavingASoundRecordNeverDoublesItsTitleIndex)
{
    // The session carries the database, the sound document type, the librarian's name, the date
    // and an empty last member.
    const Session session { db, codes::doktipus::Sound, QStringLiteral("Kiss Anna"), QDate(2024, 3, 15), {} };
    db::RowSet records(db);
    setRecordStatements(records);
    // The "1 = 0" select opens an empty row set that still has konyv's columns, so append starts a
    // new record.
    records.setSelect("select * from konyv where 1 = 0");
    records.open();
    records.append();
    QStringList contents;
    for (int i = 1; i <= 55; ++i)
        contents << QStringLiteral("Tétel %1").arg(i);
    records.setValue("fc", "Gyűjtemény");
    records.setValue("tartmeg", contents.join('#'));
    ASSERT_EQ(BookRecords(session, RecordKind::soundRecording()).save(records), QString());
    const int id = records.value("id").toInt();
    // 56 kcim rows come from the main title plus the 55 contents items.
    ASSERT_EQ(count("select count(*) from kcim where id = ?", { id }), 56);
    // Four titles added by hand in the title-index panel.
    for (int i = 1; i <= 4; ++i)
        db.exec("insert into kcim (sorszam, doktipus, id, cim) values ((select max(sorszam) + 1 from kcim), "
                "'Hangzó', ?, ?)",
            { id, QStringLiteral("Kézi cím %1").arg(i) });
    ASSERT_EQ(count("select count(*) from kcim where id = ?", { id }), 60);

    records.setSelect("select * from konyv where id = ?", { id });
    records.open();
    // Re-saving the unchanged record regenerates its index without doubling it, so the count stays
    // 60.
    ASSERT_EQ(BookRecords(session, RecordKind::soundRecording()).save(records), QString());
    EXPECT_EQ(count("select count(*) from kcim where id = ?", { id }), 60);

    // A changed title replaces its row; the rows added by hand stay.
    records.setValue("fc", "Gyűjtemény II.");
    ASSERT_EQ(BookRecords(session, RecordKind::soundRecording()).save(records), QString());
    EXPECT_EQ(count("select count(*) from kcim where id = ?", { id }), 60);
    // The row for the old main title is replaced by the new one, so the count stays 60 and all 4
    // hand rows remain.
    EXPECT_EQ(count("select count(*) from kcim where id = ? and cim = 'Gyűjtemény'", { id }), 0);
    EXPECT_EQ(count("select count(*) from kcim where id = ? and cim like 'Kézi cím%'", { id }), 4);
}

TEST_F(SoundThesisTest, SoundInventoryCurrency)
{
    // Each pair is the typed pnem and the currency the inventory line gets. A ",-" prefix is
    // dropped and the rest uppercased, bare codes stay, and an unknown word or empty text gives
    // "".
    const std::pair<const char*, const char*> cases[] = {
        { ",-Ft", "HUF" },
        { ",-EUR", "EUR" },
        { ",-lej", "LEJ" },
        { "KUN", "KUN" },
        { "HUF", "HUF" },
        { "dollár", "" },
        { "", "" },
    };
    for (const auto& [pnem, line] : cases)
        EXPECT_EQ(CopyRules::soundInventoryCurrency(QString::fromUtf8(pnem)), QString::fromUtf8(line)) << pnem;
}

TEST_F(SoundThesisTest, DissertationTypeGoesToRecordCopiesAndIndex)
{
    auto* window = openWindow<ThesisWindow>(menu::CatalogueThesis);
    ASSERT_NE(window, nullptr);
    ThesisRecordTab* tab = window->recordTab();
    platform::DataForm& form = tab->form();
    typeIntoField(form, "szerzo", "Nagy Éva");
    typeIntoField(form, "fc", "A könyvtár mint tanulási tér");
    typeIntoField(form, "mt", "Kovács Péter#");
    typeIntoField(form, "szak", "Informatikus könyvtáros");
    typeIntoField(form, "jegy", "jeles");
    typeIntoField(form, "tanar", "Dr. Szabó Ilona");
    typeIntoField(form, "inev", "Eszterházy Károly Egyetem");
    typeIntoField(form, "icim", "Eger, Eszterházy tér 1.");
    // Choosing dissertation makes the record, its copy and its index rows all carry the type
    // "Disszertáció".
    tab->dissertationChoice()->click();
    click(tab, "btnSave");
    const int id = window->currentRecordId();
    ASSERT_GT(id, 0);
    // After the save, the window frame's key shows the new record's id.
    EXPECT_EQ(window->frame().key->text(), QString::number(id));
    window->tabs()->setCurrentIndex(1);
    typeCopy(window->copiesTab(), "12", "SZD12");

    const auto record = db.rows("select doktipus, szak, jegy, tanar, inev, icim, kvtaros1, rdatum from konyv");
    ASSERT_EQ(record.size(), 1);
    EXPECT_EQ(record[0].value("doktipus").toString(), QStringLiteral("Disszertáció"));
    EXPECT_EQ(record[0].value("tanar").toString(), QStringLiteral("Dr. Szabó Ilona"));
    EXPECT_EQ(record[0].value("icim").toString(), QStringLiteral("Eger, Eszterházy tér 1."));
    EXPECT_EQ(record[0].value("kvtaros1").toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(record[0].value("rdatum").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(count("select count(*) from kpld where id = ? and doktipus = 'Disszertáció'", { id }), 1);
    // Two kszerzo rows: the author plus the one '#'-terminated name in mt.
    EXPECT_EQ(count("select count(*) from kszerzo where id = ? and doktipus = 'Disszertáció'", { id }), 2);
    EXPECT_EQ(count("select count(*) from kcim where id = ? and doktipus = 'Disszertáció'", { id }), 1);
    EXPECT_EQ(count("select count(*) from lkonyv"), 0); // theses have no inventory-book lines

    // Back to a thesis: the record, its copies and its index follow, and the change is recorded.
    window->tabs()->setCurrentIndex(0);
    tab->thesisChoice()->click();
    // Switching the choice alone marks the form modified, so the save writes the type change.
    // kvtaros2 and mdatum then record who changed it and when.
    EXPECT_TRUE(form.isModified());
    click(tab, "btnSave");
    EXPECT_EQ(count("select count(*) from konyv where doktipus = 'Szakdolgozat' and kvtaros2 = 'Kiss Anna' "
                    "and mdatum = '2024-03-15'"),
        1);
    EXPECT_EQ(count("select count(*) from kpld where doktipus = 'Szakdolgozat'"), 1);
    EXPECT_EQ(count("select count(*) from kszerzo where doktipus = 'Szakdolgozat'"), 2);
}

TEST_F(SoundThesisTest, ThesisCopyNumberQuestionOnlyForAnotherRecord)
{
    // A book's copy already uses number 77.
    db.exec("insert into konyv (id, doktipus, fc) values (1, 'Könyv', 'Egy könyv')");
    db.exec("insert into kpld (sorszam, id, lszam, doktipus) values (1, 1, 77, 'Könyv')");
    auto* window = openWindow<ThesisWindow>(menu::CatalogueThesis);
    ASSERT_NE(window, nullptr);
    typeIntoField(window->recordTab()->form(), "fc", "Szakdolgozat a zenéről");
    click(window->recordTab(), "btnSave");
    window->tabs()->setCurrentIndex(1);
    ThesisCopiesTab* copies = window->copiesTab();

    typeIntoField(copies->form(), "statusz", codes::statusz::ThreeWeeks);
    copies->saveButton()->click(); // no number
    // The thesis copies tab has its own missing-number warning text.
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Nincs megadva a leltári szám!" });

    // No to the duplicate-number question stops the save, so kpld still holds only the book's
    // copy.
    dialogs.answer(QMessageBox::No);
    typeCopy(copies, "77", "SZ77"); // a book copy's number, whatever its type
    EXPECT_EQ(dialogs.texts("question"), QStringList { "Ilyen leltári számú könyv már létezik. Folytatja a mentést?" });
    EXPECT_EQ(count("select count(*) from kpld"), 1);

    // Number 78 is unused, so this save asks no question.
    typeIntoField(copies->form(), "lszam", "78");
    copies->saveButton()->click();
    ASSERT_EQ(count("select count(*) from kpld where lszam = 78"), 1);
    typeIntoField(copies->form(), "megj", "Kötve");
    // Re-saving the same copy asks nothing more. The question list still holds only the one from
    // 77, and the update records kvtaros2.
    copies->saveButton()->click(); // the same copy again: no question
    EXPECT_EQ(dialogs.texts("question").size(), 1);
    EXPECT_EQ(count("select count(*) from kpld where lszam = 78 and megj = 'Kötve' and kvtaros2 = 'Kiss Anna'"), 1);

    // Declining the delete question keeps the copy, and accepting it removes the copy.
    dialogs.answerDelete(false);
    click(copies, "btnDeleteCopy");
    EXPECT_EQ(count("select count(*) from kpld where lszam = 78"), 1);
    dialogs.answerDelete(true);
    click(copies, "btnDeleteCopy");
    EXPECT_EQ(count("select count(*) from kpld where lszam = 78"), 0);
}

TEST_F(SoundThesisTest, ThesisSearchAndStepping)
{
    // Record 1 is a thesis, 2 a book and 3 a dissertation, each with one copy numbered 10, 11 and
    // 14.
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (1, 'Szakdolgozat', 'Szabó Anna', 'Mesék és "
            "gyerekek')");
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (2, 'Könyv', 'Szabó Magda', 'Az ajtó')");
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (3, 'Disszertáció', 'Zsigmond Ede', 'A mese "
            "szerepe')");
    db.exec("insert into kpld (sorszam, id, lszam, doktipus) values (1, 1, 10, 'Szakdolgozat')");
    db.exec("insert into kpld (sorszam, id, lszam, doktipus) values (2, 2, 11, 'Könyv')");
    db.exec("insert into kpld (sorszam, id, lszam, doktipus) values (3, 3, 14, 'Disszertáció')");
    db::RowSet records(db);
    setRecordStatements(records);
    BookSearch search(db, SearchStyle::thesis());
    using C = BookSearch::Criterion;
    struct Case {
        C by;
        const char* text;
        QList<int> ids;
        const char* message;
    };
    // The book is never found. "szab" matches only record 1, and its numbers 11 and key 2 give
    // not-found messages. "mes" matches record 3 "A mese szerepe" before record 1 "Mesék és
    // gyerekek".
    const Case cases[] = {
        { C::Author, "szab", { 1 }, "" },
        { C::Title, "mes", { 3, 1 }, "" }, // anywhere in the title, ordered by title
        { C::InventoryNumber, "11", {}, "Nincs ilyen leltári számú könyv" },
        { C::InventoryNumber, "14", { 3 }, "" },
        { C::Key, "2", {}, "Nincs ilyen sorszámú dokumentum" },
        { C::Key, "3", { 3 }, "" },
    };
    for (const Case& c : cases) {
        const auto outcome = search.run(c.by, QString::fromUtf8(c.text), records);
        QList<int> ids;
        for (int i = 0; i < records.count(); ++i)
            ids << records.valueAt(i, "id").toInt();
        EXPECT_EQ(ids, c.ids) << c.text;
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << c.text;
    }
    // After an inventory number, the arrows go to the record of the neighbouring thesis number.
    search.run(C::InventoryNumber, "10", records);
    ASSERT_TRUE(search.step(C::InventoryNumber, true, records));
    EXPECT_EQ(records.value("id").toInt(), 3);
    EXPECT_FALSE(search.step(C::InventoryNumber, true, records));
    ASSERT_TRUE(search.step(C::InventoryNumber, false, records));
    EXPECT_EQ(records.value("id").toInt(), 1);
}

} // namespace
