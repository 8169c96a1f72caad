// The desiderata list: entries typed on the entry tab, the list and the archive, the printed and
// saved lists, and an arrival that becomes a catalogue record.
#include "acquisition/Desiderata.h"
#include "acquisition/DesiderataListTabs.h"
#include "acquisition/DesiderataWindow.h"
#include "catalogue/BookSearch.h"
#include "db/RowSet.h"
#include "platform/DataForm.h"
#include "platform/MenuActions.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zentar;
namespace desiderata = zentar::acquisition::desiderata;

namespace {

// Opens the main window, triggers the Desiderata menu action and drives the window by object
// names. TearDown resets main before DbTest::TearDown, so the window and its row sets are
// destroyed before the database fixture is torn down.
class DesiderataTest : public test::DbTest {
protected:
    void TearDown() override
    {
        main.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<shell::MainWindow> main;
    acquisition::DesiderataWindow* open()
    {
        // Set before the main window is built; the window's "bejelentkezve" field is checked
        // against this name.
        context().login.setLibrarianName(QStringLiteral("Kiss Éva"));
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(menu::Desiderata))->trigger();
        // Returns null when the menu opened no subwindow; qobject_cast also gives null when the
        // last subwindow is not a DesiderataWindow.
        if (main->mdiArea()->subWindowList().isEmpty())
            return nullptr;
        window = qobject_cast<acquisition::DesiderataWindow*>(main->mdiArea()->subWindowList().last()->widget());
        return window;
    }
    template <typename T = QPushButton> T* child(QWidget* in, const char* name)
    {
        // EXPECT records a failure naming the object but still returns the null pointer to the
        // caller.
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void type(const char* column, const QString& text)
    {
        // ASSERT_TRUE in this void helper returns from the helper only, and the test goes on with
        // a failure recorded.
        QWidget* editor = window->entryTab()->form().editor(QString::fromLatin1(column));
        ASSERT_TRUE(editor) << column;
        editor->setFocus();
        // Ctrl+A selects the field's current text, so the typed keys replace it rather than
        // append.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); // whatever is there is typed over
        test::typeKeys(editor, text);
    }
    // Types an entry on the entry tab and saves it.
    void enter(const QString& author, const QString& title, const QString& year, const QString& price)
    {
        // Starts a new entry first, so each call saves a separate row.
        child(window->entryTab(), "btnNew")->click();
        type("szerzo", author);
        type("cim", title);
        type("kiadev", year);
        type("ar", price);
        child(window->entryTab(), "btnSave")->click();
    }
    QStringList listed(db::RowSet& rows, const char* column = "cim")
    {
        // One column's values in row order as text, "cim" unless another is named.
        QStringList out;
        for (int i = 0; i < rows.count(); ++i)
            out << rows.valueAt(i, QString::fromLatin1(column)).toString();
        return out;
    }
    // Reads the first column of the first result row as an int.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }

    acquisition::DesiderataWindow* window = nullptr;
};

TEST_F(DesiderataTest, EntriesAreKeyedDatedSearchedAndNoticedWhenTheCatalogueHasThem)
{
    // A Könyv record with this author and title already exists, so saving the same book triggers
    // the notice.
    db.exec(
        QStringLiteral("insert into konyv (id, doktipus, szerzo, fc) values (5, 'Könyv', 'Szabó Magda', 'Abigél')"));
    ASSERT_TRUE(open());
    EXPECT_EQ(child<QLineEdit>(window, "bejelentkezve")->text(), QStringLiteral("Kiss Éva"));
    EXPECT_TRUE(child(window->entryTab(), "btnSave")->isEnabled());

    enter(QStringLiteral("Szabó Magda"), QStringLiteral("Abigél"), QStringLiteral("2019"), QStringLiteral("3490"));
    EXPECT_EQ(
        dialogs.texts("information"), QStringList { QStringLiteral("A dokumentum már szerepel az adatbázisban!") });
    // After the notice Save is disabled; the row is still stored with key 1, the default type
    // Könyv, the logged-in librarian, the context's today and the typed price.
    EXPECT_FALSE(child(window->entryTab(), "btnSave")->isEnabled());
    auto row = db.rows(QStringLiteral("select * from desid")).value(0);
    EXPECT_EQ(row.value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("doktipus")).toString(), QStringLiteral("Könyv"));
    EXPECT_EQ(row.value(QStringLiteral("datum")).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(row.value(QStringLiteral("kvtaros")).toString(), QStringLiteral("Kiss Éva"));
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("ar")).toDouble(), 3490);

    // The same author and title as a sound recording is not that book: no notice.
    dialogs.clear();
    // The same author and title as a Hangzó entry matches no record of that type, so no notice
    // appears and it gets key 2.
    child(window->entryTab(), "btnNew")->click();
    window->entryTab()
        ->form()
        .editor<QComboBox>(QStringLiteral("doktipus"))
        ->setCurrentText(QStringLiteral("Hangzó (zene)"));
    type("szerzo", QStringLiteral("Szabó Magda"));
    type("cim", QStringLiteral("Abigél"));
    child(window->entryTab(), "btnSave")->click();
    EXPECT_TRUE(dialogs.texts("information").isEmpty());
    EXPECT_EQ(count(QStringLiteral("select max(id) from desid")), 2);

    enter(QStringLiteral("Örkény István"), QStringLiteral("Egyperces novellák"), QString(), QString());

    // "Szerző szerint" searches the author, "Cím szerint" the title, case aside.
    auto* by = child<QComboBox>(window->entryTab(), "searchBy");
    auto* text = child<QLineEdit>(window->entryTab(), "searchText");
    // Lower-case "örk" finds "Örkény", so the author search ignores case.
    text->setText(QStringLiteral("örk"));
    child(window->entryTab(), "btnSearch")->click();
    EXPECT_EQ(listed(window->entryTab()->rows()), QStringList { QStringLiteral("Egyperces novellák") });
    by->setCurrentIndex(1);
    text->setText(QStringLiteral("abig"));
    child(window->entryTab(), "btnSearch")->click();
    ASSERT_EQ(window->entryTab()->rows().count(), 2);

    // Changing a found entry and saving keeps its key.
    child(window->entryTab(), "btnNext")->click();
    const int key = window->entryTab()->rows().value(QStringLiteral("id")).toInt();
    type("megj", QStringLiteral("sürgős"));
    child(window->entryTab(), "btnSave")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from desid")), 3);
    EXPECT_EQ(
        db.scalar(QStringLiteral("select megj from desid where id = ?"), { key }).toString(), QStringLiteral("sürgős"));

    // A typed, unsaved change is asked about before a search throws it away.
    type("megj", QStringLiteral("mégsem"));
    // Cancel leaves the typed text in place; No then discards it and lets the search run.
    // allAnswersUsed confirms the question was asked both times.
    dialogs.answer(QMessageBox::Cancel);
    child(window->entryTab(), "btnSearch")->click();
    EXPECT_EQ(window->entryTab()->form().text(QStringLiteral("megj")), QStringLiteral("mégsem"));
    dialogs.answer(QMessageBox::No);
    child(window->entryTab(), "btnSearch")->click();
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(DesiderataTest, AnArchivedEntryLeavesTheListForTheArchiveAndStillCountsInThePriceTotal)
{
    ASSERT_TRUE(open());
    enter(QStringLiteral("Fekete István"), QStringLiteral("Vuk"), QStringLiteral("2020"), QStringLiteral("2500"));
    auto* list = window->listTab();
    child(list, "btnList")->click();
    EXPECT_EQ(listed(list->rows()), QStringList { QStringLiteral("Vuk") });
    // Archiving takes Vuk off the list at once, leaving an empty grid.
    child(list, "btnArchive")->click();
    EXPECT_EQ(list->rows().count(), 0);

    enter(QStringLiteral("Molnár Ferenc"), QStringLiteral("A Pál utcai fiúk"), QStringLiteral("2021"),
        QStringLiteral("1999,5"));
    child(list, "btnList")->click();
    EXPECT_EQ(listed(list->rows()), QStringList { QStringLiteral("A Pál utcai fiúk") });
    // The total of 4500 still holds the archived Vuk's 2500 together with the second entry typed
    // as "1999,5" with a decimal comma.
    EXPECT_EQ(list->status(), QStringLiteral("Ár összesen: 4500"));

    auto* archive = window->archiveTab();
    child(archive, "btnArchiveList")->click();
    EXPECT_EQ(listed(archive->rows()), QStringList { QStringLiteral("Vuk") });

    // Deleting the archive asks first; "Nem" keeps it.
    dialogs.answerDelete(false);
    child(archive, "btnDeleteArchive")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from desid where archiv = 'i'")), 1);
    dialogs.answerDelete(true);
    child(archive, "btnDeleteArchive")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from desid")), 1);
    EXPECT_EQ(archive->rows().count(), 0);

    // "Törlés" on the list asks the shared confirmation too.
    dialogs.answerDelete(false);
    child(list, "btnDelete")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from desid")), 1);
    dialogs.answerDelete(true);
    child(list, "btnDelete")->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from desid")), 0);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(DesiderataTest, ArrivalMakesAFoundCatalogueRecordOnceAndOnlyForBooks)
{
    ASSERT_TRUE(open());
    enter(QStringLiteral("Gárdonyi Géza"), QStringLiteral("Egri csillagok"), QStringLiteral("2018"),
        QStringLiteral("2990"));
    // Typing a publisher and saving again updates the same entry, so the arrival later carries
    // "Móra".
    type("kiado", QStringLiteral("Móra"));
    child(window->entryTab(), "btnSave")->click();
    child(window->entryTab(), "btnNew")->click();
    window->entryTab()
        ->form()
        .editor<QComboBox>(QStringLiteral("doktipus"))
        ->setCurrentText(QStringLiteral("AV (hangosfilm)"));
    type("cim", QStringLiteral("Egri csillagok"));
    child(window->entryTab(), "btnSave")->click();

    auto* list = window->listTab();
    // Sort index 1 lists the AV entry before the Könyv entry, as the ASSERT checks, so row 0 is
    // the AV one.
    child<QComboBox>(list, "sorrend")->setCurrentIndex(1);
    child(list, "btnList")->click();
    ASSERT_EQ(
        listed(list->rows(), "doktipus"), (QStringList { QStringLiteral("AV (hangosfilm)"), QStringLiteral("Könyv") }));

    // With the AV entry current, arrival is refused with a status message and no konyv record is
    // made.
    child(list, "btnArrive")->click();
    EXPECT_EQ(list->status(), QStringLiteral("Sajnos ez a funkció egyenlőre csak Könyvnél működik!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 0);

    // Row 1 is the Könyv entry. Its arrival maps cim to fc and kiado to kiadas, keeps year and
    // price, and records the librarian in kvtaros1 and today in rdatum.
    list->rows().setCurrentIndex(1);
    child(list, "btnArrive")->click();
    EXPECT_EQ(list->status(), QStringLiteral("Érkeztetés megtörtént!"));
    const auto records = db.rows(QStringLiteral("select * from konyv"));
    ASSERT_EQ(records.size(), 1);
    const QVariantMap& record = records.first();
    EXPECT_EQ(record.value(QStringLiteral("doktipus")).toString(), QStringLiteral("Könyv"));
    EXPECT_EQ(record.value(QStringLiteral("fc")).toString(), QStringLiteral("Egri csillagok"));
    EXPECT_EQ(record.value(QStringLiteral("szerzo")).toString(), QStringLiteral("Gárdonyi Géza"));
    EXPECT_EQ(record.value(QStringLiteral("kiadev")).toString(), QStringLiteral("2018"));
    EXPECT_EQ(record.value(QStringLiteral("kiadas")).toString(), QStringLiteral("Móra"));
    EXPECT_DOUBLE_EQ(record.value(QStringLiteral("ar")).toDouble(), 2990);
    EXPECT_EQ(record.value(QStringLiteral("kvtaros1")).toString(), QStringLiteral("Kiss Éva"));
    EXPECT_EQ(record.value(QStringLiteral("rdatum")).toDate(), QDate(2024, 3, 15));

    // The book window's search finds it by author and by title.
    db::RowSet found(db);
    catalogue::book::BookSearch search(db, QStringLiteral("Könyv"));
    EXPECT_EQ(search.run(catalogue::book::BookSearch::Criterion::Author, QStringLiteral("gárdonyi"), found).count, 1);
    EXPECT_EQ(search.run(catalogue::book::BookSearch::Criterion::Title, QStringLiteral("egri"), found).count, 1);
    EXPECT_GT(count(QStringLiteral("select count(*) from kszerzo where szerzo = 'Gárdonyi Géza'")), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from kcim where cim = 'Egri csillagok'")), 0);

    // A second arrival of the same entry is refused and the record count stays 1.
    child(list, "btnArrive")->click();
    EXPECT_EQ(list->status(), QStringLiteral("A dokumentum már szerepel az adatbázisban"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 1);
}

TEST_F(DesiderataTest, ArrivalWithoutAYearIsRefusedTheSecondTimeToo)
{
    const QVariantMap entry { { QStringLiteral("doktipus"), QStringLiteral("Könyv") },
        { QStringLiteral("cim"), QStringLiteral("Tüskevár") } };
    // Calls arrive directly with a given librarian and date; the second identical call is refused
    // even though the entry has no year to compare.
    EXPECT_EQ(desiderata::arrive(db, entry, QStringLiteral("Kiss Éva"), QDate(2024, 3, 15)).status,
        QStringLiteral("Érkeztetés megtörtént!"));
    EXPECT_EQ(desiderata::arrive(db, entry, QStringLiteral("Kiss Éva"), QDate(2024, 3, 15)).status,
        QStringLiteral("A dokumentum már szerepel az adatbázisban"));
    // An entry without a title makes no record.
    EXPECT_EQ(
        desiderata::arrive(db, { { QStringLiteral("doktipus"), QStringLiteral("Könyv") } }, {}, QDate(2024, 3, 15))
            .status,
        QStringLiteral("Főcím megadása kötelező!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 1);
}

TEST_F(DesiderataTest, PrintedAndSavedListsHoldTheListedEntries)
{
    ASSERT_TRUE(open());
    // The long title is cut on the printed line, which therefore ends at "nem fér".
    enter(QStringLiteral("Jókai Mór"),
        QStringLiteral("A kőszívű ember fiai és egy nagyon hosszú alcím, ami nem fér ki"), QStringLiteral("2001"),
        QString());
    type("kiado", QStringLiteral("Európa"));
    type("db", QStringLiteral("3"));
    type("beszhely", QStringLiteral("Líra"));
    child(window->entryTab(), "btnSave")->click();
    // An entry with only a title: its printed line is the title after eight spaces, with no author
    // part.
    enter(QString(), QStringLiteral("Atlasz"), QString(), QString());
    auto* list = window->listTab();
    child(list, "btnList")->click();

    child(list, "btnPrint")->click();
    EXPECT_EQ(dialogs.texts("information").last(), QStringLiteral("A nyomtatás megtörtént"));
    ASSERT_EQ(printer->printed.size(), 1);
    const QStringList lines = printer->printed.first().pages.first().lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("        Atlasz"));
    EXPECT_EQ(lines.last(),
        QStringLiteral("        Jókai Mór:  A kőszívű ember fiai és egy nagyon hosszú alcím, ami nem fér"));

    child(list, "btnSaveList")->click();
    // The file goes to the export folder of the context under this name, and the information
    // message quotes that path.
    const QString path = context().folders.exportFile(QStringLiteral("desiderata.txt"));
    EXPECT_EQ(dialogs.texts("information").last(), QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path));
    const QStringList file = platform::readTextFile(path);
    // Seven lines: header lines first, with the heading at index 1, then one line per entry at 5
    // and 6. Fields are separated by two spaces and the count is shown as "3 db".
    ASSERT_EQ(file.size(), 7);
    EXPECT_EQ(file.at(1), QStringLiteral("         Desiderata katalógus"));
    EXPECT_EQ(file.at(5), QStringLiteral("  Atlasz  Könyv"));
    EXPECT_EQ(file.at(6),
        QStringLiteral("Jókai Mór  A kőszívű ember fiai és egy nagyon hosszú alcím, ami nem fér ki  Európa"
                       "  3 db  Líra  Könyv"));
}

} // namespace
