/*
 * Tests the book cataloguing window through its menu actions. Each test opens a window, fills the
 * record, copies and analytics tabs, and checks three things: the window's widgets, the texts the
 * `dialogs` fixture recorded, and the rows in `db`. Forms are filled in one of two ways: `type`
 * sets a value directly, and `keys` types it in, so lists that complete what is typed take part. A
 * record must be saved before its copies or analytic parts can be saved, so tests save on tab 0
 * before switching to tab 1 or 2.
 */
#include "catalogue/BookAnalyticsTab.h"
#include "catalogue/BookCopiesTab.h"
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/CardEditor.h"
#include "catalogue/CodeLists.h"
#include "catalogue/CopyRules.h"
#include "platform/FunctionKeyInput.h"
#include "platform/MenuActions.h"
#include "platform/TextFile.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace zentar;
using namespace zentar::catalogue::book;
using zentar::test::DbTest;

namespace {

// Fixture over the database test base that adds helpers for opening windows, filling forms and
// preparing library data.
class BookWindowTest : public DbTest {
protected:
    // Opens a new window for the given menu action; tests assert on nullptr before using it.
    BookWindow* open(const char* action) { return openWindow<BookWindow>(action); }

    // Sets the column's value directly, without key events, so typed-input handling such as list
    // completion is skipped.
    static void type(platform::DataForm& form, const QString& column, const QString& text)
    {
        form.setValue(column, text);
    }

    // Types the text into the field, so the field's key handling applies: "Nem" typed into the
    // status list ends up as "Nem kölcsönözhető".
    static void keys(platform::DataForm& form, const QString& column, const QString& text)
    {
        test::typeIntoField(form, column, text);
    }

    // A missing button is reported as a test failure that names it, but the pointer is still
    // returned.
    static QPushButton* button(QWidget* tab, const char* name)
    {
        auto* b = tab->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // The own library code ISK1 and a location.
    void prepareLibrary()
    {
        // The copies tab takes its owner from `kvtkod`, and the code must also be in `kvtarkod` to
        // be accepted; the location row lets "Olvasóterem" be chosen for `lhely`.
        db.exec("update konyvtar set kvtkod = 'ISK1'");
        db.exec("insert into kvtarkod (kvtarkod) values ('ISK1')");
        db.exec("insert into lhely (lhely) values ('Olvasóterem')");
    }

    // A new stored record in a new book window, its copies tab shown.
    BookWindow* openCopiesOfNewRecord(const char* title)
    {
        // Copies hang on a stored record, so the title is typed and saved first. A failed save is
        // only EXPECTed, so the window is still returned.
        BookWindow* window = open(menu::CatalogueBook);
        if (!window)
            return nullptr;
        keys(window->recordTab()->form(), "fc", QString::fromUtf8(title));
        EXPECT_TRUE(window->recordTab()->save());
        // Index 1 is the copies tab.
        window->tabs()->setCurrentIndex(1);
        return window;
    }

    // Fills the copy form as the librarian would: number, barcode, loan status.
    void typeCopy(BookCopiesTab* copies, const QString& number, const QString& barcode, const QString& status)
    {
        keys(copies->form(), "lszam", number);
        keys(copies->form(), "vonalkod", barcode);
        // An empty status types nothing, leaving no status chosen; the missing-status case relies
        // on this.
        if (!status.isEmpty())
            keys(copies->form(), "statusz", status);
    }
};

// Each cataloguing mode sets its own caption, document type, ISBN label, disabled fields and
// analytics tab.
TEST_F(BookWindowTest, MenuItemsOpenTheirModes)
{
    struct Case {
        const char* action;
        const char* caption;
        const char* docType;
        const char* isbn;
        QStringList disabled;
        bool analytic;
    };
    const Case cases[] = {
        {menu::CatalogueBook, "Katalogizálás: könyv", "Könyv", "ISBN:", {}, true},
        {menu::CatalogueVideo, "Katalogizálás: AV (video)", "AV", "Azonosító szám:", {"kiegadat", "nyomda"}, false},
        {menu::CatalogueMultimedia, "Katalogizálás: multimédia", "Multimédia", "Azonosító jel:",
         {"kiegadat", "pc", "pac", "nyomda"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        BookWindow* window = open(c.action);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(context().login.documentType(), QString::fromUtf8(c.docType));
        platform::DataForm& form = window->recordTab()->form();
        EXPECT_EQ(form.label("isbn")->text(), QString::fromUtf8(c.isbn));
        // Only these six columns are checked: each one listed in the case must be disabled and
        // every other one enabled.
        for (const QString column : {"kiegadat", "pc", "pac", "nyomda", "szerzo", "fc"})
            EXPECT_EQ(form.editor(column)->isEnabled(), !c.disabled.contains(column)) << column.toStdString();
        // The analytics tab (index 2) is only hidden for AV and multimedia; the count stays 4, so
        // it is not removed.
        EXPECT_EQ(window->tabs()->isTabVisible(2), c.analytic);
        EXPECT_EQ(window->tabs()->count(), 4);
    }
    // Each choice opens a window of its own.
    BookWindow* first = open(menu::CatalogueBook);
    // Opening the same action again gives a second window instead of raising the first.
    EXPECT_NE(open(menu::CatalogueBook), first);
}

TEST_F(BookWindowTest, RecordCopiesAndSearchThroughTheWindow)
{
    db.exec("update konyvtar set kvtkod = 'ISK1'");
    db.exec("insert into kvtarkod (kvtarkod) values ('ISK1')");
    BookWindow* window = open(menu::CatalogueBook);
    ASSERT_NE(window, nullptr);
    BookRecordTab* record = window->recordTab();
    platform::DataForm& form = record->form();

    // Without a title nothing is written and the typed data stays.
    type(form, "szerzo", "Gárdonyi Géza");
    // A save without `fc` is refused with the warning, writes no `konyv` row and keeps the typed
    // author.
    EXPECT_FALSE(record->save());
    EXPECT_EQ(dialogs.texts("warning"), QStringList{"Főcím megadása kötelező!"});
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 0);
    EXPECT_EQ(form.text("szerzo"), QStringLiteral("Gárdonyi Géza"));

    type(form, "fc", "Egri csillagok");
    type(form, "tft", "Nagy Péter#Kiss Anna#");
    type(form, "sc1", "Diákkönyvtár");
    type(form, "utalo", "Ziegler Géza");
    // The reference is built from the reference text and the author: "Ziegler Géza" + "-->" +
    // "Gárdonyi Géza".
    record->appendReference();
    EXPECT_EQ(form.text("utalo"), QStringLiteral("Ziegler Géza-->Gárdonyi Géza"));
    record->runCutter();
    EXPECT_FALSE(form.text("raktj").isEmpty());
    EXPECT_EQ(form.text("nyelv"), QStringLiteral("magyar"));
    EXPECT_EQ(form.text("pnem"), QStringLiteral(",-Ft"));
    ASSERT_TRUE(record->save());
    // After a successful save the save button is disabled, and the new id 1 shows in the record
    // key field.
    EXPECT_FALSE(record->saveButton()->isEnabled());
    EXPECT_EQ(window->currentRecordId(), 1);
    EXPECT_EQ(window->findChild<QLineEdit*>("recordKey")->text(), QStringLiteral("1"));
    // Record 1 must have exactly four `kszerzo` rows.
    EXPECT_EQ(db.scalar("select count(*) from kszerzo where id = 1").toInt(), 4);

    // Copies: the next number, a barcode equal to it, saved with its inventory line, multiplied twice.
    window->tabs()->setCurrentIndex(1);
    BookCopiesTab* copies = window->copiesTab();
    EXPECT_EQ(copies->countLabel()->text(), QStringLiteral("0 db"));
    // On an empty copy list the next number is 1, and the owner is filled from the library code
    // ISK1.
    copies->nextNumber();
    EXPECT_EQ(copies->form().text("lszam"), QStringLiteral("1"));
    EXPECT_EQ(copies->form().text("tulaj"), QStringLiteral("ISK1"));
    type(copies->form(), "vonalkod", "1");
    type(copies->form(), "statusz", catalogue::codes::statusz::ThreeWeeks);
    ASSERT_TRUE(copies->saveCopy());
    // The acquisition date is stored as the year text only.
    EXPECT_EQ(db.scalar("select beszdatum from kpld").toString(), QStringLiteral("2024"));
    EXPECT_EQ(db.scalar("select cim from lkonyv where lszam = 1").toString(), QStringLiteral("Egri csillagok"));
    // Multiplying by 2 adds copies 2 and 3 with barcodes equal to their numbers, so the label goes
    // from 1 to 3 db.
    copies->multiplyCount()->setValue(2);
    copies->multiply();
    EXPECT_EQ(copies->countLabel()->text(), QStringLiteral("3 db"));
    QStringList barcodes;
    for (const QVariantMap& row : db.rows("select vonalkod from kpld order by lszam"))
        barcodes << row["vonalkod"].toString();
    EXPECT_EQ(barcodes, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(copies->titles().count(), 2);
    EXPECT_EQ(copies->authors().count(), 4);

    // Deleting a copy (the last one made, number 3) leaves its inventory line.
    EXPECT_EQ(copies->form().text("lszam"), QStringLiteral("3"));
    // The answer to the delete confirmation is prepared before the call that asks it.
    dialogs.answerDelete(true);
    copies->deleteCopy();
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 2);
    // Two copies remain, but all three inventory lines stay in `lkonyv`.
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 3);

    // A number another record has is confirmed first.
    window->tabs()->setCurrentIndex(0);
    // The second record gets its own copy numbered 2, which copy 2 of record 1 already has. The
    // question is answered No, so the save is refused.
    record->newRecord();
    type(form, "fc", "Második könyv");
    ASSERT_TRUE(record->save());
    window->tabs()->setCurrentIndex(1);
    type(copies->form(), "lszam", "2");
    type(copies->form(), "statusz", catalogue::codes::statusz::ThreeWeeks);
    dialogs.answer(QMessageBox::No);
    EXPECT_FALSE(copies->saveCopy());
    EXPECT_EQ(dialogs.texts("question").value(0),
              QStringLiteral("Ilyen leltári számú dokumentum már létezik. Folytatja a mentést?"));

    // Found again by title, author, inventory number and barcode.
    window->tabs()->setCurrentIndex(0);
    // Lower-case text still finds the record. Barcode "2" belongs to a copy of record 1, so every
    // criterion lands on id 1 with one hit.
    const std::pair<const char*, const char*> searches[] = {
        {"Főcím", "egri"}, {"Szerző", "gárdonyi"}, {"Leltári szám", "1"}, {"Vonalkód", "2"}};
    for (const auto& [criterion, text] : searches) {
        SCOPED_TRACE(criterion);
        record->criterion()->setCurrentText(QString::fromUtf8(criterion));
        record->searchText()->setText(QString::fromUtf8(text));
        record->search();
        EXPECT_EQ(window->currentRecordId(), 1);
        EXPECT_EQ(form.text("fc"), QStringLiteral("Egri csillagok"));
        EXPECT_EQ(record->countLabel()->text(), QStringLiteral("1 db"));
    }
}

TEST_F(BookWindowTest, NyomtatOpensTheCardOfTheRecordOnTheScreenInEveryMode)
{
    for (const char* action : {menu::CatalogueBook, menu::CatalogueVideo, menu::CatalogueMultimedia}) {
        BookWindow* window = open(action);
        ASSERT_NE(window, nullptr);
        platform::DataForm& form = window->recordTab()->form();
        type(form, "fc", "Egri csillagok");
        type(form, "szerzo", "Gárdonyi Géza");
        // The print button must be enabled in all three modes even before anything is saved.
        auto* print = window->findChild<QPushButton*>("btnPrint");
        ASSERT_TRUE(print && print->isEnabled()) << action;
        print->click();
        // The card editor is the last window the host opened; its text comes from the unsaved
        // form, and `konyv` stays empty.
        auto* editor = host.last<catalogue::CardEditor>();
        ASSERT_NE(editor, nullptr) << action;
        // Unsaved fields count: the card is made from what the librarian sees.
        EXPECT_TRUE(editor->editor()->toPlainText().contains(QStringLiteral("Egri csillagok"))) << action;
        EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 0);
    }
}

TEST_F(BookWindowTest, AnalyticTabWritesPartsUnderTheHost)
{
    BookWindow* window = open(menu::CatalogueBook);
    ASSERT_NE(window, nullptr);
    type(window->recordTab()->form(), "fc", "Elbeszélő költemények");
    ASSERT_TRUE(window->recordTab()->save());
    window->tabs()->setCurrentIndex(2);
    BookAnalyticsTab* analytics = window->analyticsTab();
    type(analytics->form(), "szerzo", "Arany János");
    type(analytics->form(), "fc", "Toldi");
    ASSERT_TRUE(analytics->saveAnalytic());
    analytics->newAnalytic();
    type(analytics->form(), "fc", "Toldi estéje");
    ASSERT_TRUE(analytics->saveAnalytic());
    EXPECT_EQ(analytics->countLabel()->text(), QStringLiteral("2 db"));
    // Parts are stored as `kcim` rows of type 'Könyv AN' under the host id 1.
    EXPECT_EQ(db.scalar("select count(*) from kcim where doktipus = 'Könyv AN' and id = 1").toInt(), 2);
    window->tabs()->setCurrentIndex(0);
    // Saving the host again must neither drop nor duplicate its two parts.
    ASSERT_TRUE(window->recordTab()->save());
    EXPECT_EQ(db.scalar("select count(*) from kcim where doktipus = 'Könyv AN' and id = 1").toInt(), 2);
}

TEST_F(BookWindowTest, FunctionKeysAppendTheirTextsAndTheWheelScrollsTheWindow)
{
    QStringList keys;
    for (int i = 2; i <= 12; ++i)
        keys << QStringLiteral("F%1 szöveg").arg(i);
    // Writes eleven lines, for F2 through F12, into the work folder's ini file before the window
    // opens. The window reads them as the function key texts.
    ASSERT_TRUE(platform::writeTextFile(context().folders.workFile("zentar.ini"), keys));
    BookWindow* window = open(menu::CatalogueBook);
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();
    type(form, "megj", "Megjegyzés: ");
    // F2 in the empty author field gives its text alone; F12 in the note is appended after the
    // existing "Megjegyzés: ".
    for (auto [column, key] : {std::pair{"szerzo", Qt::Key_F2}, {"megj", Qt::Key_F12}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(form.editor(column), &press);
    }
    EXPECT_EQ(form.text("szerzo"), QStringLiteral("F2 szöveg"));
    EXPECT_EQ(form.text("megj"), QStringLiteral("Megjegyzés: F12 szöveg"));
    // Text inserted by a function key counts as an edit.
    EXPECT_TRUE(form.isModified());

    window->resize(600, 300); // small enough to scroll
    QApplication::processEvents();
    platform::WheelScroll* wheel = window->wheel();
    // Each wheel step moves 10 and the call returns the new position. +1 at the top stays 0; -3
    // goes down to 30; +1 goes back to 20.
    EXPECT_EQ(wheel->scroll(1), 0); // not above the top
    EXPECT_EQ(wheel->scroll(-3), 30);
    EXPECT_EQ(wheel->scroll(1), 20);
}

// Every save of the window is one transaction: a failure after the first row is written (here
// a trigger refusing the next table the save writes) leaves nothing behind, the typed data stays
// in the form, and saving again once the fault is gone writes exactly one row.
TEST_F(BookWindowTest, EachSaveIsOneTransaction)
{
    // Each trigger raises the test exception on insert when the session variable FAIL_ON names its
    // table. A null value matches no table, so `failOn(QString())` turns failure off.
    db.exec("create exception zentar_test_failure 'injected failure'");
    for (const char* table : { "KSZERZO", "KCIM", "LKONYV" }) {
        db.exec(QStringLiteral("create trigger fail_%1 for %1 before insert as begin "
                               "if (rdb$get_context('USER_SESSION', 'FAIL_ON') = '%1') then "
                               "exception zentar_test_failure; end")
                    .arg(QString::fromLatin1(table)));
    }
    auto failOn = [this](const QString& table) {
        db.scalar("select rdb$set_context('USER_SESSION', 'FAIL_ON', ?) from rdb$database", { table });
    };

    struct Case {
        const char* part;
        const char* failOn;
        const char* written; // the first table the save writes: empty after the failure
        std::function<void(BookWindow*)> fill;
        std::function<bool(BookWindow*)> save;
    };
    // `written` is the first table each save writes; after the failure it must hold no more rows
    // than before.
    const Case cases[] = {
        { "record, its author rows", "KSZERZO", "konyv",
            [](BookWindow* w) {
                keys(w->recordTab()->form(), "szerzo", "Gárdonyi Géza");
                keys(w->recordTab()->form(), "fc", "Egri csillagok");
            },
            [](BookWindow* w) { return w->recordTab()->save(); } },
        { "record, its title rows", "KCIM", "konyv",
            [](BookWindow* w) { keys(w->recordTab()->form(), "fc", "A láthatatlan ember"); },
            [](BookWindow* w) { return w->recordTab()->save(); } },
        { "analytic record, the host's rows", "KCIM", "kv_an",
            [](BookWindow* w) {
                w->tabs()->setCurrentIndex(2);
                keys(w->analyticsTab()->form(), "fc", "Toldi");
            },
            [](BookWindow* w) { return w->analyticsTab()->saveAnalytic(); } },
        { "copy, its inventory line", "LKONYV", "kpld",
            [](BookWindow* w) {
                w->tabs()->setCurrentIndex(1);
                keys(w->copiesTab()->form(), "lszam", "7");
                keys(w->copiesTab()->form(), "statusz", "3 h");
            },
            [](BookWindow* w) { return w->copiesTab()->saveCopy(); } },
    };
    db.exec("update konyvtar set kvtkod = 'ISK1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        failOn(QString());
        BookWindow* window = open(menu::CatalogueBook);
        ASSERT_NE(window, nullptr);
        // The analytic and copy cases need a stored host record, saved while no failure is armed.
        if (QString::fromLatin1(c.written) != QLatin1String("konyv")) {
            keys(window->recordTab()->form(), "fc", "Gazdarekord");
            ASSERT_TRUE(window->recordTab()->save());
        }
        const auto count = [this](const char* table) {
            return db.scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))).toInt();
        };
        const int before = count(c.written);
        const int authorsBefore = count("kszerzo");
        const int titlesBefore = count("kcim");
        c.fill(window);
        // Failure is armed only after filling, just before the save under test.
        failOn(QString::fromLatin1(c.failOn));
        dialogs.clear();
        EXPECT_FALSE(c.save(window));
        EXPECT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(count(c.written), before);
        EXPECT_EQ(count("kszerzo"), authorsBefore);
        EXPECT_EQ(count("kcim"), titlesBefore);
        // No case has saved a copy before, so any inventory line here would come from the failed
        // save.
        EXPECT_EQ(count("lkonyv"), 0);

        failOn(QString());
        dialogs.clear();
        // The typed data is still in the form, so the same save is repeated without refilling and
        // must add exactly one row.
        EXPECT_TRUE(c.save(window)) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(count(c.written), before + 1);
        // Closing the window gives each case a fresh window.
        window->close();
    }
}

// "Mentés" on the copies tab: a copy needs its loan status, and no other copy may have its
// barcode (the desk finds copies and loans by the trimmed barcode). Only the data differs.
TEST_F(BookWindowTest, CopySaveRefusesAMissingStatusAndAnotherCopysBarcode)
{
    prepareLibrary();
    BookWindow* window = openCopiesOfNewRecord("Egri csillagok");
    ASSERT_NE(window, nullptr);
    BookCopiesTab* copies = window->copiesTab();
    typeCopy(copies, "1", "K0001", "3 h");
    ASSERT_TRUE(copies->saveCopy());
    // The barcode editor takes exactly what its column holds.
    const int width = db.scalar("select f.rdb$field_length / 4 from rdb$relation_fields r "
                                "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                "where r.rdb$relation_name = 'KPLD' and r.rdb$field_name = 'VONALKOD'")
                          .toInt();
    EXPECT_EQ(copies->form().editor<QLineEdit>("vonalkod")->maxLength(), width);

    struct Case {
        const char* barcode;
        const char* status; // keys typed into the fixed list; empty: none chosen
        const char* refusal; // empty: saved
    };
    // Surrounding blanks are trimmed before the barcode check, so " K0001 " also collides with
    // copy 1. The K0002 refused for its missing status is saved by the next case.
    const Case cases[] = {
        { "K0001", "3 h", "Ilyen vonalkódú példány már létezik (leltári szám: 1)! Adjon meg másik vonalkódot." },
        { " K0001 ", "3 h", "Ilyen vonalkódú példány már létezik (leltári szám: 1)! Adjon meg másik vonalkódot." },
        { "K0002", "", "A kölcsönzési státusz megadása kötelező!" }, { "K0002", "3 h", "" },
        { "", "N", "" }, // no barcode: nothing to collide with
    };
    // Numbers 2 to 6 go to the cases in turn, so no case meets the duplicate-number question.
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        dialogs.clear();
        // The first copy of another record: nothing carried over.
        BookWindow* other = openCopiesOfNewRecord("Másik könyv");
        ASSERT_NE(other, nullptr);
        BookCopiesTab* otherCopies = other->copiesTab();
        const int before = db.scalar("select count(*) from kpld").toInt();
        typeCopy(otherCopies, QString::number(++number), QString::fromUtf8(c.barcode), QString::fromUtf8(c.status));
        const bool saved = otherCopies->saveCopy();
        // An empty refusal text means the copy must be saved without a warning.
        EXPECT_EQ(saved, *c.refusal == 0);
        EXPECT_EQ(dialogs.texts("warning"), *c.refusal ? QStringList { QString::fromUtf8(c.refusal) } : QStringList {});
        EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), before + (saved ? 1 : 0));
        if (!saved) {
            // A refused copy keeps its barcode exactly as typed, blanks included.
            EXPECT_EQ(otherCopies->form().text("vonalkod"), QString::fromUtf8(c.barcode));
        }
        // No prepared answer may be left over, so no unexpected question went unasked.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
    // A copy saved again with its own barcode is no collision.
    dialogs.clear();
    keys(copies->form(), "megj", "Javított");
    dialogs.clear();
    // Copy 1 is saved again with its own barcode K0001 and a changed note; its own row does not
    // count as a collision.
    EXPECT_TRUE(copies->saveCopy()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db.scalar("select megj from kpld where vonalkod = 'K0001'").toString(), QStringLiteral("Javított"));
}

// "Törlés" of a copy on loan is refused before the confirmation; once returned it can go.
TEST_F(BookWindowTest, ACopyOnLoanCannotBeDeleted)
{
    prepareLibrary();
    BookWindow* window = openCopiesOfNewRecord("Egri csillagok");
    ASSERT_NE(window, nullptr);
    BookCopiesTab* copies = window->copiesTab();
    typeCopy(copies, "1", "K0001", "3 h");
    ASSERT_TRUE(copies->saveCopy());
    // A loan row with the copy's barcode puts the copy on loan.
    db.exec("insert into kolcson (olvkod, vonalkod, doktipus, kolcsdatum, lejardatum) "
            "values ('O1', 'K0001', 'Könyv', '2024-03-01', '2024-03-22')");

    button(copies, "btnDeleteCopy")->click();
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "A példány nem törölhető, mert ki van kölcsönözve!" });
    // The refusal comes before the confirmation, so no answer had to be prepared.
    EXPECT_TRUE(dialogs.allAnswersUsed()); // no confirmation was asked
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 1);

    db.exec("delete from kolcson");
    dialogs.clear();
    // With the loan row gone, the confirmation is answered yes and the copy row is deleted.
    dialogs.answerDelete(true);
    button(copies, "btnDeleteCopy")->click();
    EXPECT_TRUE(dialogs.texts("warning").isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from kpld").toInt(), 0);
}

// " Új" starts the next copy with the location, loan status and owner of the copy shown; the
// number and barcode start empty.
TEST_F(BookWindowTest, NewCopyCarriesLocationStatusAndOwnerOver)
{
    prepareLibrary();
    // A second library code so the owner can differ from the library's own.
    db.exec("insert into kvtarkod (kvtarkod) values ('MÁS')");
    BookWindow* window = openCopiesOfNewRecord("Egri csillagok");
    ASSERT_NE(window, nullptr);
    BookCopiesTab* copies = window->copiesTab();
    platform::DataForm& form = copies->form();
    typeCopy(copies, "1", "K0001", "Nem");
    keys(form, "lhely", "Olvasóterem");
    keys(form, "tulaj", "MÁS");
    ASSERT_TRUE(copies->saveCopy());

    // The new copy keeps the location, full status text and owner, while number and barcode are
    // cleared.
    button(copies, "btnNewCopy")->click();
    EXPECT_EQ(form.text("lhely"), QStringLiteral("Olvasóterem"));
    EXPECT_EQ(form.text("statusz"), QStringLiteral("Nem kölcsönözhető"));
    EXPECT_EQ(form.text("tulaj"), QStringLiteral("MÁS"));
    EXPECT_TRUE(form.text("lszam").isEmpty());
    EXPECT_TRUE(form.text("vonalkod").isEmpty());
    keys(form, "lszam", "2");
    keys(form, "vonalkod", "K0002");
    ASSERT_TRUE(copies->saveCopy());
    // Both saved copies share the carried-over location, status and owner.
    EXPECT_EQ(db.scalar("select count(*) from kpld where lhely = 'Olvasóterem' and statusz = 'Nem kölcsönözhető' "
                        "and tulaj = 'MÁS'")
                  .toInt(),
        2);
}

} // namespace
