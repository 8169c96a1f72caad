/*
 * Drives the catalogue search window and the circulation window's reading-history tab through a
 * real main window, opening each from its menu action, then reads the headers of the columns left
 * visible. The fixture has three helpers. One finds the opened window among the MDI sub-windows by
 * type. One collects the captions of non-hidden columns. One fails on any caption that equals a
 * raw database field name. Each test seeds the database so that every search returns exactly one
 * row before its captions are inspected.
 */
#include "catalogue/RecordIndex.h"
#include "circulation/CirculationWindow.h"
#include "platform/MenuActions.h"
#include "retrieval/SearchWindow.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace zentar;

namespace {

// Grids opened from the main menu inside the main window show captions, never raw column names,
// and keep key columns hidden.
class GridCaptionTest : public test::DbTest {
protected:
    // Triggers the named action, then scans the MDI sub-windows and returns the first whose widget
    // casts to T. It returns null when no such window is open, so each caller asserts on the
    // result before using it.
    template <typename T> T* openFromMenu(shell::MainWindow& main, const char* action)
    {
        main.action(QString::fromLatin1(action))->trigger();
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
            if (auto* w = qobject_cast<T*>(sub->widget()))
                return w;
        }
        return nullptr;
    }
    // The captions of the shown columns of a grid.
    static QStringList shownCaptions(const QTableView* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            // Skipping hidden columns is what lets the key checks work: a hidden key column never
            // reaches the caption list, and a visible one would show up as a raw name.
            if (!grid->isColumnHidden(c))
                out << grid->model()->headerData(c, Qt::Horizontal).toString();
        }
        return out;
    }
    // Comparison is exact and case-sensitive, which is why both "id" and "ID" are listed. Every
    // failing caption is reported with the whole caption row attached.
    static void expectNoRawNames(const QStringList& captions)
    {
        for (const QString& caption : captions) {
            for (const char* raw :
                { "cim", "datum", "olvid", "id", "ID", "LHELY", "LSZAM", "DOKTIPUS", "dokvkod", "nev" })
                EXPECT_NE(caption, QString::fromLatin1(raw)) << captions.join(" | ").toStdString();
        }
    }
};

TEST_F(GridCaptionTest, AudiobookListAndNewestAcquisitionsShowCaptionsAndHideKeys)
{
    // One audiobook record with one copy, so both the audiobook list and the newest-acquisitions
    // list yield exactly one row.
    db.exec("insert into konyv (id, doktipus, szerzo, fc, tszo, ter, mt) values "
            "(7, 'Hangzó', 'Móra Ferenc', 'Kincskereső kisködmön', 'Hangoskönyv', '4 CD', 'Kern András')");
    db.exec("insert into kpld (sorszam, id, lszam, lhely) values (1, 7, 15, 'Gyerek')");
    shell::MainWindow main(context(), test::modules().windows);
    auto* window = openFromMenu<retrieval::SearchWindow>(main, menu::SearchCatalogue);
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<QTableView*>("hitGrid");
    // The combo index is taken from the enum value, so this relies on the combo items being in
    // Criterion order.
    window->findChild<QComboBox*>("criterion")->setCurrentIndex(int(retrieval::Criterion::AudiobookList));
    window->findChild<QLineEdit*>("searchText")->setText("hk");
    window->findChild<QPushButton*>("searchButton")->click();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QStringList audiobook = shownCaptions(grid);
    expectNoRawNames(audiobook);
    EXPECT_TRUE(audiobook.contains("Lelőhely")) << audiobook.join(" | ").toStdString();
    EXPECT_TRUE(audiobook.contains("Előadó"));

    // The same grid is reused: the newest list replaces its model contents, so its captions are
    // checked afresh.
    window->findChild<QPushButton*>("newestButton")->click();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QStringList newest = shownCaptions(grid);
    expectNoRawNames(newest);
    EXPECT_TRUE(newest.contains("Leltári szám")) << newest.join(" | ").toStdString();
    EXPECT_TRUE(newest.contains("Lelőhely"));
}

TEST_F(GridCaptionTest, ReadingHistoryShowsCaptionsAndHidesKeysForEverySearch)
{
    // The reader's id 1 links to the history row through olvid, and its barcode R1 is what the
    // reader search types.
    db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, neme) values (1, 1, 'Kiss Anna', 'R1', "
            "'Felnőtt', 'n')");
    db.exec("insert into kolcsdok (id, olvid, dokvkod, cim, doktipus, datum, reszleg) values "
            "(1, 1, 'B1', 'Egri csillagok', 'Könyv', '2024-03-01', 'Felnőtt')");
    shell::MainWindow main(context(), test::modules().windows);
    auto* window = openFromMenu<circulation::CirculationWindow>(main, menu::Circulation);
    ASSERT_NE(window, nullptr);
    window->tabs()->setCurrentIndex(circulation::CirculationWindow::History);
    auto* grid = window->findChild<QTableWidget*>("historyGrid");
    // Each search is started by emitting the field's returnPressed, so the search bound to that
    // field's Enter key is the one exercised.
    auto run = [&](const char* field, const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(field);
        edit->setText(text);
        emit edit->returnPressed();
        EXPECT_EQ(grid->rowCount(), 1) << field;
        return shownCaptions(grid);
    };
    const QStringList reader = run("historyReaderText", "R1");
    // QStringList equality also compares order, so this pins both the set of visible columns and
    // their order.
    EXPECT_EQ(reader, (QStringList { "Cím", "Dátum", "Dok. típus", "Vonalkód" }));
    // Switches the document search mode before searching with text taken from the loaned
    // document's title.
    window->findChild<QComboBox*>("historyDocumentBy")->setCurrentIndex(1);
    const QStringList document = run("historyDocumentText", "egri");
    expectNoRawNames(document);
    EXPECT_EQ(document, (QStringList { "Cím", "Dátum", "Név", "Város", "Lakcím", "Születési idő", "Vonalkód" }));
    // A period search on the same grid; only its row count and first caption are pinned, besides
    // the raw-name check.
    window->findChild<QComboBox*>("historyMonth")->setCurrentIndex(12);
    window->findChild<QSpinBox*>("historyYear")->setValue(2024);
    window->findChild<QPushButton*>("btnHistoryPeriod")->click();
    EXPECT_EQ(grid->rowCount(), 1);
    const QStringList period = shownCaptions(grid);
    expectNoRawNames(period);
    EXPECT_EQ(period.first(), QStringLiteral("Cím"));
}

} // namespace
