// The group registers of accessions and deletions: the import rules on real inventory-book and
// discard-list lines, and the windows opened from their menu items.
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "registers/AccessionsRegisterWindow.h"
#include "registers/DeletionsRegisterWindow.h"
#include "registers/GroupRegisters.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using namespace zentar::registers;

namespace {

// Builds a parameterised insert from the map. Column names and `?` marks are added in the same
// loop as the values, so the three lists stay aligned in the map's key order.
void insert(db::Connection& db, const QString& table, const QVariantMap& values)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(','), marks.join(',')), params);
}

// Adds helpers that write inventory-book and discard-list lines with defaults, read back the
// single register entry, and find window children by object name.
class GroupRegisterTest : public test::DbTest {
protected:
    // An inventory-book line of lot `gynyt`: one unit of a book bought on 2024.02.01. unless said otherwise.
    void bookLine(const QString& gynyt, int lszam, const QVariantMap& values = {})
    {
        // Defaults for one line. The loop below overwrites any key the caller gives, because
        // `QVariantMap::insert` replaces an existing key.
        QVariantMap line { { "id", ++lastId }, { "doktipus", "Könyv" }, { "lszam", lszam }, { "egyszam", 1 },
            { "beszmod", "Könyvtárellátó" }, { "lhely", "Felnőtt" }, { "kelet", QDate(2024, 2, 1) }, { "gynyt", gynyt },
            { "pnem", "HUF" } };
        for (auto it = values.begin(); it != values.end(); ++it)
            line.insert(it.key(), it.value());
        insert(db, "lkonyv", line);
    }
    void discardLine(const QString& list, const QVariantMap& values)
    {
        // `sorszam` takes the same counter as `id`, so discard lines are numbered in the order a
        // test writes them. The deletion import's `tetelsz` of "1 - 7" comes from this.
        QVariantMap line { { "id", ++lastId }, { "jegyzek", list }, { "sorszam", lastId }, { "doktipus", "Könyv" },
            { "db", 1 }, { "torles", "Elhasználódás" }, { "pnem", "HUF" } };
        for (auto it = values.begin(); it != values.end(); ++it)
            line.insert(it.key(), it.value());
        insert(db, "selejtj", line);
    }
    // Expects exactly one matching row. If nothing matches, the failure is recorded and an empty
    // map is returned, so each later comparison also fails instead of crashing.
    QVariantMap entry(const QString& table, const QString& where, const db::Params& params = {})
    {
        const QList<QVariantMap> rows = db.rows("select * from " + table + " where " + where, params);
        EXPECT_EQ(rows.size(), 1) << where.toStdString();
        return rows.value(0);
    }
    // Looks a child up by object name. The type defaults to `QPushButton`, since most lookups are
    // buttons. A missing child is reported but still returned as null.
    template <typename T = QPushButton> T* find(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // One counter for both kinds of line, so ids never repeat between `lkonyv` and `selejtj` rows
    // within one test.
    int lastId = 0;
};

// ---------------------------------------------------------------------------------------------
// Accessions

struct AccessionCase {
    // Shown by `SCOPED_TRACE` so a failing comparison names its case.
    const char* name;
    QList<QVariantMap> lines; // overrides of bookLine()
    QVariantMap expected; // columns of the entry
};

// Each case imports one lot and compares the stored entry's columns as text.
TEST_F(GroupRegisterTest, AccessionImportCountsUnitsByReasonTypeSubjectYouthAndValue)
{
    // Case 1: "gyerek", "Ifjúsági" and "GYEREK" all count as youth regardless of case, giving
    // 2+1+1 = 4 units. The 913 class adds nothing to `szj59`, so youth lines stay out of the
    // subject columns. Case 2 expects 913 and 5 in `szj59`, 92 in `szj13`, 8 only in `szepir`, and
    // the empty class only in `vetel` (7). That makes `szakossz` 2+1+1+1 = 5. Case 3: inventory
    // number 5 twice adds 1+1 units but 1200 once, so 1200 + 300.5 = 1500.5. Case 4 expects the
    // line with null acquisition mode outside both `av` and the mode columns.
    const QList<AccessionCase> cases {
        { "children's and youth lines count only as youth",
            { { { "lhely", "gyerek" }, { "egyszam", 2 }, { "szakj", "913" } }, { { "lhely", "Ifjúsági" } },
                { { "lhely", "GYEREK" }, { "szakj", "" } } },
            { { "ifj", 4 }, { "szj59", 0 }, { "szakossz", 0 }, { "szepir", 0 }, { "vetel", 4 }, { "konyv", 4 } } },
        { "subject classes by the first one or two characters",
            { { { "szakj", "913" } }, { { "szakj", "92" } }, { { "szakj", "4" } }, { { "szakj", "" } },
                { { "szakj", "8" } }, { { "szakj", "0" } }, { { "szakj", "5" } } },
            { { "szj59", 2 }, { "szj13", 1 }, { "szj48", 1 }, { "szj0", 1 }, { "szepir", 1 }, { "szakossz", 5 },
                { "ifj", 0 }, { "vetel", 7 } } },
        { "one inventory number adds its units twice and its price once",
            { { { "lszam", 5 }, { "ar", 1200.0 }, { "szakj", "8" } },
                { { "lszam", 5 }, { "ar", 1200.0 }, { "szakj", "8" } },
                { { "lszam", 6 }, { "ar", 300.5 }, { "szakj", "8" } } },
            { { "szj48", 3 }, { "ar", 1500.5 }, { "vetel", 3 }, { "tetelsz", "5 - 6" } } },
        { "AV lines without a mode of acquisition stay out of the type column but count by subject",
            { { { "doktipus", "AV" }, { "beszmod", "Ajándék" }, { "szakj", "7" } },
                { { "doktipus", "AV" }, { "beszmod", QVariant() }, { "szakj", "7" } },
                { { "doktipus", "AV" }, { "beszmod", "Szk. vétel" }, { "szakj", "6" } } },
            { { "av", 2 }, { "konyv", 0 }, { "ajandek", 1 }, { "vetel", 1 }, { "szj7", 2 }, { "szj6", 1 },
                { "szakossz", 3 }, { "szallito", "Szk. vétel" } } },
    };
    // Each case gets its own lot, "2024/1", "2024/2" and so on, so one import never picks up
    // another case's lines.
    int lot = 0;
    for (const AccessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString gynyt = QStringLiteral("2024/%1").arg(++lot);
        // Lines that give no inventory number get 100·lot+1, +2, …, so numbers never repeat across
        // cases. Case 3 keeps its explicit 5, 5 and 6.
        int number = 100 * lot;
        for (const QVariantMap& line : c.lines)
            bookLine(gynyt, line.contains("lszam") ? line.value("lszam").toInt() : ++number, line);
        // The call passes year 2024, quarter 1 and the lot. The last argument decides the
        // `palyazat` mark: false here leaves it null, and true stores "P", as the next test
        // checks.
        const group::AccessionImport result = group::importAccessions(db, 2024, 1, gynyt, false);
        ASSERT_EQ(result.result, group::AccessionImport::Result::Imported) << result.message.toStdString();
        EXPECT_EQ(result.lines, c.lines.size());
        // The entry is found by `kisjegyz`, which the import fills with the lot number.
        const QVariantMap stored = entry("csoplkvgy", "kisjegyz = ?", { gynyt });
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(stored.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
        EXPECT_EQ(stored.value("ev").toInt(), 2024);
        EXPECT_EQ(stored.value("nev").toInt(), 1);
        EXPECT_TRUE(stored.value("palyazat").isNull());
    }
}

// The first two dated 2024 lots take numbers 1 and 2 in turn.
TEST_F(GroupRegisterTest, AccessionEntryNumberFollowsTheYearUnlessTheLastLineHasNoDate)
{
    bookLine("2024/1", 1);
    bookLine("2024/2", 2);
    // A null date of type `QDate`, not an invalid variant, so the column is written as null.
    bookLine("2024/3", 3, { { "kelet", QVariant(QMetaType(QMetaType::QDate)) } });
    bookLine("2024/4", 4, { { "kelet", QDate(1949, 12, 31) } });
    EXPECT_EQ(group::importAccessions(db, 2024, 1, "2024/1", false).entry.value("sorszam").toInt(), 1);
    EXPECT_EQ(group::importAccessions(db, 2024, 1, "2024/2", false).entry.value("sorszam").toInt(), 2);
    // No entry date on the last line: number 1, although the year has entries.
    const group::AccessionImport undated = group::importAccessions(db, 2024, 1, "2024/3", true);
    EXPECT_EQ(undated.entry.value("sorszam").toInt(), 1);
    EXPECT_FALSE(undated.entry.contains("kelet"));
    // A lot dated 1949 starts that year's numbering, so it also gets 1. With the undated lot this
    // makes three entries numbered 1.
    EXPECT_EQ(group::importAccessions(db, 2024, 2, "2024/4", false).entry.value("sorszam").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from csoplkvgy where sorszam = 1").toInt(), 3);
    EXPECT_EQ(db.scalar("select palyazat from csoplkvgy where kisjegyz = '2024/3'").toString(), "P");
}

// Opens the accessions window from its menu entry and drives it as a user would. It checks the
// quarter spin box, the warnings and the import into the window's row set.
TEST_F(GroupRegisterTest, AccessionsWindowImportsFromGynytAndSaysWhatIsWrong)
{
    (*test::modules().windows.find(menu::GroupAccessions))(context());
    auto* window = host.last<AccessionsRegisterWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Csoportos Leltárkönyv: Gyarapodás");
    auto* gynyt = find<QLineEdit>(window, "gynyt");
    auto* quarter = find<QSpinBox>(window, "negyedev");
    EXPECT_EQ(find<QSpinBox>(window, "ev")->value(), 2024);
    EXPECT_EQ(quarter->value(), 1);
    EXPECT_EQ(quarter->toolTip(), "Ha 0-át választ, akkor az egész évet listázza!");
    // The quarter wraps 0 → 4 and 4 → 0; printing needs a quarter.
    quarter->stepDown();
    quarter->stepDown();
    EXPECT_EQ(quarter->value(), 4);
    quarter->stepUp();
    EXPECT_EQ(quarter->value(), 0);
    // Quarter 0 lists the whole year, but printing needs one quarter, so the print button stays
    // off until a quarter is chosen again.
    EXPECT_FALSE(find(window, "btnPrint")->isEnabled());
    quarter->setValue(1);
    EXPECT_TRUE(find(window, "btnPrint")->isEnabled());

    // Nothing typed: the window says what to type and writes nothing.
    gynyt->setFocus();
    QTest::keyClick(gynyt, Qt::Key_Return);
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.texts("warning").first().startsWith("Adja meg a gyarapodási nyilvántartási számot"));
    dialogs.clear();

    // A lot with no inventory-book lines gets a plain message, with no "warning" kind.
    QTest::keyClicks(gynyt, "2024/9");
    QTest::keyClick(gynyt, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList { "Nincs ilyen rekord!" });
    dialogs.clear();

    // The second line has 0 units. The warning names its inventory number, 12, and no entry is
    // written at all.
    bookLine("2024/7", 11, { { "egyszam", 1 } });
    bookLine("2024/7", 12, { { "egyszam", 0 } });
    gynyt->clear();
    QTest::keyClicks(gynyt, "2024/7");
    QTest::keyClick(gynyt, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Az egységszám nincs kitöltve!\nLeltári szám: 12" });
    EXPECT_EQ(db.scalar("select count(*) from csoplkvgy").toInt(), 0);
    dialogs.clear();

    // One empty and one null location, priced 1000 and 500.
    bookLine("2024/1", 1, { { "lhely", "" }, { "ar", 1000.0 } });
    bookLine("2024/1", 2, { { "lhely", QVariant() }, { "ar", 500.0 } });
    gynyt->clear();
    QTest::keyClicks(gynyt, "2024/1");
    // Ticking the box before importing gives the new entry "P".
    find<QCheckBox>(window, "palyazat")->click();
    find(window, "btnImport")->click();
    // The missing location is said once for the lot, and the import goes on.
    EXPECT_EQ(dialogs.texts(), QStringList { "Nincs megadva lelőhely!" });
    // The label counts the imported lines (2). The entry sums the prices to 1500 and spans
    // inventory numbers "1 - 2".
    EXPECT_EQ(find<QLabel>(window, "darab")->text(), "2");
    ASSERT_EQ(window->rows().count(), 1);
    EXPECT_EQ(window->rows().value("kisjegyz").toString(), "2024/1");
    EXPECT_EQ(window->rows().value("ar").toDouble(), 1500.0);
    EXPECT_EQ(window->rows().value("tetelsz").toString(), "1 - 2");
    EXPECT_EQ(window->rows().value("palyazat").toString(), "P");

    // Unticking the box on the stored entry stores no mark, ticking it again "P".
    find<QCheckBox>(window, "palyazat")->click();
    find(window, "btnSave")->click();
    EXPECT_TRUE(db.scalar("select palyazat from csoplkvgy").isNull());
    find<QCheckBox>(window, "palyazat")->click();
    find(window, "btnSave")->click();
    EXPECT_EQ(db.scalar("select palyazat from csoplkvgy").toString(), "P");
}

// Three entries in quarters 1–3 leave quarter 4 empty.
TEST_F(GroupRegisterTest, AccessionsSummaryShowsZerosForAnEmptyQuarterAndRoundsTheYearsValue)
{
    insert(db, "csoplkvgy",
        { { "ev", 2024 }, { "nev", 1 }, { "sorszam", 1 }, { "vetel", 2 }, { "ajandek", 1 }, { "konyv", 3 },
            { "szj0", 1 }, { "szj7", 2 }, { "szepir", 0 }, { "ifj", 0 }, { "ar", 2.5 } });
    insert(db, "csoplkvgy",
        { { "ev", 2024 }, { "nev", 2 }, { "sorszam", 2 }, { "vetel", 1 }, { "konyv", 1 }, { "szepir", 1 },
            { "ar", 0.5 } });
    insert(db, "csoplkvgy",
        { { "ev", 2024 }, { "nev", 3 }, { "sorszam", 3 }, { "vetel", 1 }, { "konyv", 1 }, { "szepir", 1 },
            { "ar", 3.5 } });

    // The empty quarter still gives one row of 22 cells. The label is followed by "0" in every
    // column except "Egyéb", which stays empty.
    const group::Summary empty = group::summary(db, group::Register::Accessions, 2024, 4);
    ASSERT_EQ(empty.headings.size(), 22);
    ASSERT_EQ(empty.rows.size(), 1);
    EXPECT_EQ(empty.rows.first().first(), "4.n.év");
    for (int c = 1; c < 22; ++c)
        EXPECT_EQ(empty.rows.first().at(c), empty.headings.at(c) == "Egyéb" ? "" : "0") << c;

    (*test::modules().windows.find(menu::GroupAccessions))(context());
    auto* window = host.last<AccessionsRegisterWindow>();
    // Quarter 0 asks for the whole year: four quarter rows plus a year total row, 5 rows in all.
    window->findChild<QSpinBox*>("negyedev")->setValue(0);
    find(window, "btnSummary")->click();
    QTableWidget* grid = window->summaryGrid();
    ASSERT_EQ(grid->rowCount(), 5);
    ASSERT_EQ(grid->columnCount(), 22);
    // Finds a cell by its heading text rather than its position. It returns "?" when no heading
    // matches.
    const auto cell = [&](int row, const QString& heading) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == heading)
                return grid->item(row, c)->text();
        return QString("?");
    };
    EXPECT_EQ(grid->item(0, 0)->text(), "1.n.év");
    EXPECT_EQ(cell(0, "Szkö"), "3");
    EXPECT_EQ(cell(0, "Össz"), "3");
    EXPECT_EQ(cell(0, "Ár"), "2,5");
    // Row 3 is the empty fourth quarter.
    EXPECT_EQ(cell(3, "Vétel"), "0");
    EXPECT_EQ(grid->item(4, 0)->text(), "Év össz.");
    // The year's `vetel` is 2+1+1 = 4 and its `szepir` is 0+1+1 = 2.
    EXPECT_EQ(cell(4, "Vétel"), "4");
    EXPECT_EQ(cell(4, "Szép"), "2");
    EXPECT_EQ(cell(4, "Egyéb"), "");
    // 2.5 → 2, 0.5 → 0, 3.5 → 4: halves go to the even number.
    EXPECT_EQ(cell(4, "Ár"), "6");
}

// One entry in quarter 1 and one in quarter 4. Printing quarter 4 should show the quarter's own
// total and also a year total that adds quarter 1.
TEST_F(GroupRegisterTest, AccessionsRegisterPrintsTheQuarterAndInTheFourthTheYear)
{
    insert(db, "csoplkvgy",
        { { "ev", 2024 }, { "nev", 1 }, { "sorszam", 1 }, { "vetel", 2 }, { "konyv", 2 }, { "szj7", 2 },
            { "ar", 100.0 } });
    insert(db, "csoplkvgy",
        { { "ev", 2024 }, { "nev", 4 }, { "sorszam", 2 }, { "kelet", QDate(2024, 11, 5) }, { "szallito", "Ajándék" },
            { "kisjegyz", "2024/9" }, { "ajandek", 3 }, { "konyv", 3 }, { "szepir", 3 }, { "ar", 50.0 },
            { "tetelsz", "7 - 9" }, { "palyazat", "P" } });
    (*test::modules().windows.find(menu::GroupAccessions))(context());
    auto* window = host.last<AccessionsRegisterWindow>();
    window->findChild<QSpinBox*>("negyedev")->setValue(4);
    // Listing first fills the window's rows, and printing then sends one preview to the test
    // printer.
    find(window, "btnList")->click();
    find(window, "btnPrint")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const QStringList lines = printer->previews.first().pages.first().lines();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("2024. 4.negyedév")) << text.toStdString();
    EXPECT_TRUE(text.contains("Csoportos leltárkönyv   Gyarapodás"));
    EXPECT_TRUE(text.contains("Gyarapodás oka"));
    EXPECT_TRUE(text.contains("ZENTAR Integrált Könyvtári Rendszer"));
    EXPECT_TRUE(text.contains("2024/9"));
    EXPECT_TRUE(text.contains("7 - 9"));
    // The total lines are found by their opening words.
    QString quarterLine;
    QString yearLine;
    for (const QString& l : lines) {
        if (l.startsWith("Negyedév összesen:"))
            quarterLine = l;
        if (l.startsWith("2024 Év összesen:"))
            yearLine = l;
    }
    // `simplified()` collapses the column spacing, so only the sequence of values is compared. The
    // quarter line holds just the quarter-4 entry (3 gift units, 50). The year line adds quarter
    // 1's 2 purchases and 100, giving a value of 150.
    EXPECT_EQ(quarterLine.simplified(), "Negyedév összesen: 0 3 3 0 0 0 0 0 0 0 0 0 0 3 0 3 50");
    EXPECT_EQ(yearLine.simplified(), "2024 Év összesen: 2 3 5 0 0 0 0 0 0 0 0 2 2 3 0 5 150");
    // The summary grid was filled on the way.
    EXPECT_EQ(window->summaryGrid()->rowCount(), 1);
}

// A new entry typed by hand: after "btnNew" the row set is in insert state, and the values go
// straight into it.
TEST_F(GroupRegisterTest, AnEntryTypedByHandIsSavedAndDeletedOnlyAfterTheConfirmation)
{
    (*test::modules().windows.find(menu::GroupAccessions))(context());
    auto* window = host.last<AccessionsRegisterWindow>();
    ASSERT_TRUE(window);
    find(window, "btnNew")->click();
    ASSERT_EQ(window->rows().state(), db::RowSet::State::Insert);
    window->rows().setValue("ev", 2024);
    window->rows().setValue("nev", 2);
    window->rows().setValue("sorszam", 7);
    window->rows().setValue("kisjegyz", "kézi");
    window->rows().setValue("vetel", 3);
    find(window, "btnSave")->click();
    // A save with no dialogs means nothing was refused. The dialog texts are printed if any
    // appear.
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(db.scalar("select vetel from csoplkvgy where kisjegyz = 'kézi'").toInt(), 3);

    // A declined confirmation leaves the entry. Only the confirmed second delete removes it.
    dialogs.answerDelete(false);
    find(window, "btnDelete")->click();
    EXPECT_EQ(db.scalar("select count(*) from csoplkvgy").toInt(), 1);
    dialogs.answerDelete(true);
    find(window, "btnDelete")->click();
    EXPECT_EQ(db.scalar("select count(*) from csoplkvgy").toInt(), 0);
}

// ---------------------------------------------------------------------------------------------
// Deletions

TEST_F(GroupRegisterTest, DeletionImportCountsReasonsSubjectsFictionAndEveryPrice)
{
    // Both missing-stock and lost lines count as `elveszett` (2). Both carry inventory number 7
    // and price 100, and both prices are added here, unlike the accession import.
    discardLine("2024/1", { { "torles", "Áll. ell. hiány" }, { "szakj", "908" }, { "ar", 100.0 }, { "lszam", 7 } });
    discardLine("2024/1", { { "torles", "Elveszett" }, { "szakj", "92" }, { "ar", 100.0 }, { "lszam", 7 } });
    // This line has `db` 2, so `elavulas` is 2 and the `konyv` total is 1+1+2+1+1+1+1 = 8.
    discardLine("2024/1", { { "torles", "Elavulás" }, { "szakj", "4" }, { "db", 2 } });
    discardLine("2024/1", { { "torles", "Fölös példány" }, { "szakj", "913" } });
    discardLine("2024/1", { { "torles", "Vis major" }, { "lhely", "gyerek" } });
    // The 0.5 price makes the total 100 + 100 + 0.5 = 200.5.
    discardLine("2024/1", { { "torles", "Elhasználódás" }, { "lhely", "Gyerek" }, { "ar", 0.5 } });
    discardLine(
        "2024/1", { { "torles", "Elhasználódás" }, { "lhely", "Gyerek" }, { "szakj", "7" }, { "pnem", "Ft.-" } });

    // The date is given as text in the window's "yyyy.MM.dd." form. It is stored as the entry's
    // `kelet`.
    const group::DeletionImport result = group::importDeletions(db, 2024, 2, "2024/1", "2024.05.10.");
    ASSERT_EQ(result.result, group::DeletionImport::Result::Imported) << result.message.toStdString();
    const QVariantMap e = entry("csoplkvt", "tjegyzek = '2024/1'");
    // `tetelsz` spans the discard lines' `sorszam` values 1 to 7. `sorszam` 1 is the first 2024
    // entry.
    const QVariantMap expected { { "elveszett", 2 }, { "elavulas", 2 }, { "folospld", 1 }, { "vismajor", 1 },
        { "elhaszn", 2 }, { "konyv", 8 }, { "av", 0 }, { "szj13", 2 }, { "szj48", 2 }, { "szj59", 1 }, { "szj7", 1 },
        { "szakossz", 6 }, { "szepir", 1 }, { "ifj", 1 }, { "ar", 200.5 }, { "pnem", "Ft." }, { "tetelsz", "1 - 7" },
        { "ev", 2024 }, { "nev", 2 }, { "sorszam", 1 }, { "kelet", QDate(2024, 5, 10) } };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(e.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
}

TEST_F(GroupRegisterTest, DeletionEntryNumberFollowsTheYearOfItsDate)
{
    // Entry 5 already exists for 2023 and entry 1 for 2024.
    insert(db, "csoplkvt", { { "ev", 2023 }, { "nev", 4 }, { "sorszam", 5 } });
    insert(db, "csoplkvt", { { "ev", 2024 }, { "nev", 1 }, { "sorszam", 1 } });
    discardLine("2023/9", { { "doktipus", "AV" } });
    // A December list entered in January with "Év:" at the new year: the year's entry, numbered
    // in the year of its date.
    const group::DeletionImport result = group::importDeletions(db, 2024, 1, "2023/9", "2023.12.20.");
    ASSERT_EQ(result.result, group::DeletionImport::Result::Imported);
    const QVariantMap e = entry("csoplkvt", "tjegyzek = '2023/9'");
    EXPECT_EQ(e.value("ev").toInt(), 2024);
    // The entry is filed under year 2024 as asked, but numbered after 2023's last entry: 5 + 1 =
    // 6.
    EXPECT_EQ(e.value("sorszam").toInt(), 6);
    // The single AV line counts in `av`.
    EXPECT_EQ(e.value("av").toInt(), 1);
}

// Opens the deletions window from its menu entry. The date field starts with the test's current
// day.
TEST_F(GroupRegisterTest, DeletionsWindowRefusesABadDateOrAnEmptyListNumberAndImports)
{
    (*test::modules().windows.find(menu::GroupDeletions))(context());
    auto* window = host.last<DeletionsRegisterWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Csoportos Leltárkönyv: törlés");
    auto* list = find<QLineEdit>(window, "tjegyzek");
    auto* date = find<QLineEdit>(window, "datum");
    EXPECT_EQ(date->text(), "2024.03.15.");
    discardLine("2024/3", {});

    // No list number: one warning, and no import is attempted.
    find(window, "btnImport")->click();
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.texts("warning").first().startsWith("Adja meg a selejtjegyzék számát"));
    dialogs.clear();

    // A month name, a two-digit year and 30 February are each refused with one warning naming the
    // field. The count check after the loop shows none of them wrote an entry.
    for (const char* bad : { "márc. 15", "24.03.15", "2024.02.30." }) {
        date->setText(QString::fromUtf8(bad));
        list->setText("2024/3");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_EQ(dialogs.texts("warning").size(), 1) << bad;
        EXPECT_TRUE(dialogs.texts("warning").first().startsWith("Hibás dátum (Dátum:)")) << bad;
        dialogs.clear();
    }
    EXPECT_EQ(db.scalar("select count(*) from csoplkvt").toInt(), 0);

    // An emptied date is today's.
    date->clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(date->text(), "2024.03.15.");
    ASSERT_EQ(window->rows().count(), 1);
    EXPECT_EQ(window->rows().value("tjegyzek").toString(), "2024/3");
    EXPECT_EQ(window->rows().value("kelet").toDate(), QDate(2024, 3, 15));

    // Two entries with the same year and number are edited and deleted one at a time.
    QTest::keyClick(list, Qt::Key_Return);
    db.exec("update csoplkvt set sorszam = 1");
    find(window, "btnList")->click();
    ASSERT_EQ(window->rows().count(), 2);
    // The edit is saved to one of the two entries only, and the delete removes one of them.
    window->rows().setValue("elhaszn", 5);
    find(window, "btnSave")->click();
    EXPECT_EQ(db.scalar("select count(*) from csoplkvt where elhaszn = 5").toInt(), 1);
    dialogs.answerDelete(true);
    find(window, "btnDelete")->click();
    EXPECT_EQ(db.scalar("select count(*) from csoplkvt").toInt(), 1);

    // The summary of a quarter without entries shows 0 in every column.
    window->findChild<QSpinBox*>("negyedev")->setValue(3);
    find(window, "btnSummary")->click();
    QTableWidget* grid = window->summaryGrid();
    ASSERT_EQ(grid->columnCount(), 24);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "3.n.év");
    for (int c = 1; c < 24; ++c)
        EXPECT_EQ(grid->item(0, c)->text(), "0") << c;

    // Listing again before printing gives one preview carrying the deletions title.
    find(window, "btnList")->click();
    find(window, "btnPrint")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    EXPECT_TRUE(printer->previews.first().pages.first().contains("Csoportos leltárkönyv törlés"));
}

} // namespace
