// The stock balance: its closing steps on real register entries, their guards, and the window
// opened from its menu item.
#include "db/DbError.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "registers/StockBalance.h"
#include "registers/StockBalanceWindow.h"
#include "support/TestDatabase.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using namespace zentar;
using namespace zentar::registers;

namespace {

// Fixture over the test database db: insert writes a row into any table, lines counts and line
// fetches rows of csoplkvo, the table the closing steps here write, and fillQuarter puts one
// quarter's register entries in place.
class StockBalanceTest : public test::DbTest {
protected:
    // Builds one parameterised insert: the same loop adds each key as a column and its value as a
    // bound parameter, so columns and values stay paired in the map's key order; table and column
    // names go into the statement text, only values are bound.
    void insert(const QString& table, const QVariantMap& values)
    {
        QStringList columns;
        QStringList marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db.exec(
            QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(','), marks.join(',')), params);
    }
    // Counts csoplkvo rows; the where text is pasted into the statement and only params are bound,
    // and the default 1 = 1 counts every row.
    int lines(const QString& where = "1 = 1", const db::Params& params = {})
    {
        return db.scalar("select count(*) from csoplkvo where " + where, params).toInt();
    }
    // Fetches the one line for a caption, type and year: a valid quarter selects by nev, no
    // quarter selects the yearly line by nev is null, since comparing with a null matches nothing.
    // A count other than one fails the check but the test goes on, and rows.value(0) then yields
    // an empty map whose values read as 0.
    QVariantMap line(const QString& megn, const QString& type, int year, const QVariant& quarter = {})
    {
        const QList<QVariantMap> rows = quarter.isValid()
            ? db.rows("select * from csoplkvo where megn = ? and doktipus = ? and ev = ? and nev = ?",
                { megn, type, year, quarter })
            : db.rows("select * from csoplkvo where megn = ? and doktipus = ? and ev = ? and nev is null",
                { megn, type, year });
        EXPECT_EQ(rows.size(), 1) << megn.toStdString() << " " << type.toStdString();
        return rows.value(0);
    }
    // A quarter's register entries: books bought and AV written off.
    void fillQuarter(int year, int quarter)
    {
        // Accession entry 1: 5 in vetel and konyv, split as szj0 1 and szj7 2, with one szepir and
        // one ifj, priced 1000.
        insert("csoplkvgy",
            { { "ev", year }, { "nev", quarter }, { "sorszam", 1 }, { "vetel", 5 }, { "konyv", 5 }, { "szj0", 1 },
                { "szj7", 2 }, { "szepir", 1 }, { "ifj", 1 }, { "ar", 1000.0 } });
        // Accession entry 2: 2 in ajandek and av, with szj6 2, priced 300.
        insert("csoplkvgy",
            { { "ev", year }, { "nev", quarter }, { "sorszam", 2 }, { "ajandek", 2 }, { "av", 2 }, { "szj6", 2 },
                { "ar", 300.0 } });
        // A thesis entry is not carried into the quarterly lines.
        insert("csoplkvgy",
            { { "ev", year }, { "nev", quarter }, { "sorszam", 3 }, { "vetel", 4 }, { "szakdoli", 4 }, { "szj0", 4 } });
        // The csoplkvt entry: 2 in elhaszn and konyv, one szj7 and one szepir, priced 150; the net
        // lines subtract it from the csoplkvgy totals.
        insert("csoplkvt",
            { { "ev", year }, { "nev", quarter }, { "sorszam", 1 }, { "elhaszn", 2 }, { "konyv", 2 }, { "szj7", 1 },
                { "szepir", 1 }, { "ar", 150.0 } });
    }
};

TEST_F(StockBalanceTest, AnEmptyQuarterClosesWithFourZeroLinesPerKindAndAZeroTotal)
{
    QStringList progress;
    // The progress callback collects every message, so the first and last texts of the step can be
    // checked.
    const balance::StepResult result
        = balance::closeQuarter(db, 2024, 2, [&](const QString& text) { progress << text; });
    ASSERT_TRUE(result.done);
    EXPECT_EQ(result.message, "A negyedévi zárás kész, az adatok mentése megtörtént!");
    // 13 lines: four types under each of Gyarapodás, Törlés and Összesen (12, as the loop below
    // counts), plus the one Összesen/Összesen total.
    EXPECT_EQ(result.written, 13);
    EXPECT_EQ(progress.first(), "Gyarapodás összesítése. Kérem várjon!");
    EXPECT_EQ(progress.last(), "Negyedév összesítése.");
    for (const char* kind : { "Gyarapodás", "Törlés", "Összesen" })
        EXPECT_EQ(
            lines("ev = 2024 and nev = 2 and megn = ? and doktipus <> 'Összesen'", { QString::fromUtf8(kind) }), 4)
            << kind;
    const QVariantMap total = line("Összesen", "Összesen", 2024, 2);
    EXPECT_EQ(total.value("db").toInt(), 0);
    EXPECT_EQ(total.value("ar").toDouble(), 0.0);
    EXPECT_EQ(total.value("pnem").toString(), "HUF");
    // Nothing was booked, so no line of any kind carries a count, price or szakossz.
    EXPECT_EQ(lines("db <> 0 or ar <> 0 or szakossz <> 0"), 0);
}

TEST_F(StockBalanceTest, QuarterYearAndStockCarryTheRegistersForward)
{
    fillQuarter(2024, 1);
    fillQuarter(2024, 3);
    ASSERT_TRUE(balance::closeQuarter(db, 2024, 1).done);
    // Quarter 1 books: db 5 from entry 1 only, since the thesis entry's 4 are left out; szakossz 3
    // equals its szj0 1 plus szj7 2.
    const QVariantMap books = line("Gyarapodás", "Könyv", 2024, 1);
    EXPECT_EQ(books.value("db").toInt(), 5);
    EXPECT_EQ(books.value("szakossz").toInt(), 3);
    EXPECT_EQ(books.value("ar").toDouble(), 1000.0);
    EXPECT_EQ(line("Gyarapodás", "AV (h.film)", 2024, 1).value("szj6").toInt(), 2);
    // The net book line is accessions minus the csoplkvt entry: db 5 − 2 = 3, szj7 2 − 1 = 1,
    // szepir 1 − 1 = 0, ar 1000 − 150 = 850; the Összesen/Összesen total of 5 is books 3 plus AV
    // 2.
    const QVariantMap net = line("Összesen", "Könyv", 2024, 1);
    EXPECT_EQ(net.value("db").toInt(), 3);
    EXPECT_EQ(net.value("szj7").toInt(), 1);
    EXPECT_EQ(net.value("szepir").toInt(), 0);
    EXPECT_EQ(net.value("ar").toDouble(), 850.0);
    EXPECT_EQ(line("Összesen", "Összesen", 2024, 1).value("db").toInt(), 5);

    // The year sums quarters 1 and 3: Gyar. össz books 5 + 5 = 10, all types (5 + 2) × 2 = 14,
    // Törlés össz books 2 × 2 = 4; Év összesen is their difference, 10 − 4 = 6 books and 14 − 4 =
    // 10 in all, priced 2 × (1000 + 300 − 150) = 2300.
    ASSERT_TRUE(balance::closeQuarter(db, 2024, 3).done);
    ASSERT_TRUE(balance::closeYear(db, 2024).done);
    EXPECT_EQ(line("Gyar. össz", "Könyv", 2024).value("db").toInt(), 10);
    EXPECT_EQ(line("Gyar. össz", "Összesen", 2024).value("db").toInt(), 14);
    EXPECT_EQ(line("Törlés össz", "Könyv", 2024).value("db").toInt(), 4);
    EXPECT_EQ(line("Gyar. össz", "Szakdolg.", 2024).value("db").toInt(), 0);
    EXPECT_EQ(line("Év összesen", "Könyv", 2024).value("db").toInt(), 6);
    EXPECT_EQ(line("Év összesen", "Összesen", 2024).value("db").toInt(), 10);
    EXPECT_EQ(line("Év összesen", "Összesen", 2024).value("ar").toDouble(), 2300.0);
    EXPECT_EQ(lines("ev = 2024 and nev is null"), 24);

    // The opening stock typed by hand: books and the grand total of the year before.
    insert("csoplkvo",
        { { "id", 500 }, { "ev", 2023 }, { "megn", "Állomány összesen" }, { "doktipus", "Könyv" }, { "db", 1000 },
            { "szj0", 100 }, { "szakossz", 100 }, { "szepir", 900 }, { "ar", 50000.0 } });
    insert("csoplkvo",
        { { "id", 501 }, { "ev", 2023 }, { "megn", "Mindösszesen" }, { "doktipus", "Összesen" }, { "db", 1200 },
            { "szakossz", 150 }, { "ar", 60000.0 } });
    QStringList progress;
    // The per-type progress texts appear, and Mindösszesen is the last step reported.
    ASSERT_TRUE(balance::summariseStock(db, 2024, [&](const QString& t) { progress << t; }).done);
    EXPECT_TRUE(progress.contains("Könyv állomány"));
    EXPECT_EQ(progress.last(), "Mindösszesen");
    // The stock adds the year's net to the previous year's stock line: books 1000 + 6 = 1006, szj0
    // 100 + 2 (one per quarter) = 102, ar 50000 + 2 × (1000 − 150) = 51700.
    const QVariantMap stock = line("Állomány összesen", "Könyv", 2024);
    EXPECT_EQ(stock.value("db").toInt(), 1006);
    EXPECT_EQ(stock.value("szj0").toInt(), 102);
    EXPECT_EQ(stock.value("ar").toDouble(), 51700.0);
    // A type without a previous stock line starts from zero.
    EXPECT_EQ(line("Állomány összesen", "AV (h.film)", 2024).value("db").toInt(), 4);
    // The grand total follows the same rule from the hand-typed Mindösszesen line: 1200 + 10 =
    // 1210 and 60000 + 2300 = 62300.
    const QVariantMap all = line("Mindösszesen", "Összesen", 2024);
    EXPECT_EQ(all.value("db").toInt(), 1210);
    EXPECT_EQ(all.value("ar").toDouble(), 62300.0);
}

TEST_F(StockBalanceTest, EveryStepRunsOnceAndAFailureHalfWayLeavesNoLines)
{
    // A quarter of 0 is refused with a message before anything is written.
    EXPECT_EQ(balance::closeQuarter(db, 2024, 0).message, "Importálni csak negyedévet lehet!");
    EXPECT_EQ(lines(), 0);

    fillQuarter(2024, 2);
    // A failure after the accessions were written: nothing stays, and the step runs again.
    EXPECT_THROW(balance::closeQuarter(db, 2024, 2,
                     [](const QString& text) {
                         // Throwing from the progress callback at the write-off text interrupts
                         // closeQuarter after its accessions were written; the exception leaves
                         // the call, and lines() being 0 afterwards shows those writes were
                         // undone.
                         if (text == "Törlés kiírása.")
                             throw db::DbError("lemez megtelt", {});
                     }),
        db::DbError);
    EXPECT_EQ(lines(), 0);
    // With nothing left behind, the same quarter then closes normally.
    ASSERT_TRUE(balance::closeQuarter(db, 2024, 2).done);
    EXPECT_THROW(balance::closeYear(db, 2024,
                     [](const QString& text) {
                         // The same for closeYear: a throw at its Multimédia progress text must
                         // leave no yearly lines, those with nev null.
                         if (text == "Multimédia")
                             throw db::DbError("lemez megtelt", {});
                     }),
        db::DbError);
    EXPECT_EQ(lines("nev is null"), 0);
    ASSERT_TRUE(balance::closeYear(db, 2024).done);
    ASSERT_TRUE(balance::summariseStock(db, 2024).done);
    ASSERT_TRUE(balance::minorityStock(db, 2024).done);

    // Line count after each step ran once; every repeated call below must leave it unchanged.
    const int before = lines();
    // The repeated calls sit in a braced initialiser, so they run in the order written; each must
    // return done false with its own refusal message.
    const struct {
        const char* step;
        balance::StepResult result;
        const char* message;
    } again[] = {
        { "quarter", balance::closeQuarter(db, 2024, 2),
            "A negyedév zárása már megtörtént!\nHa új zárást akar csinálni, előbb törölje az adatokat" },
        { "year", balance::closeYear(db, 2024), "Az éves zárás már megtörtént!" },
        { "stock", balance::summariseStock(db, 2024), "Az összesítés már megtörént!" },
        { "minority", balance::minorityStock(db, 2024),
            "A nemzetiségi állomány összesítése erre az évre már megtörtént!\n"
            "Ha új összesítést akar csinálni, előbb törölje az adatokat" },
    };
    for (const auto& a : again) {
        EXPECT_FALSE(a.result.done) << a.step;
        EXPECT_EQ(a.result.message, QString::fromUtf8(a.message)) << a.step;
    }
    EXPECT_EQ(lines(), before);
    // minorityStock writes to csoplkvossz, and its refusal kept that table at its single line.
    EXPECT_EQ(db.scalar("select count(*) from csoplkvossz").toInt(), 1);
}

TEST_F(StockBalanceTest, MinorityCollectionCountsItsLinesStillInStockForTheYearShown)
{
    // Books of the collection marked nemz 'i'; the insert after the loop adds an 'n' book of 5
    // copies that the totals must leave out.
    const struct {
        const char* lhely;
        const char* szakj;
        int egyszam;
        double ar;
        const char* statusz;
    } books[] = {
        { "Felnőtt", "913", 1, 100, nullptr },
        { "Felnőtt", "8", 2, 0, nullptr },
        { "Gyerekkönyvtár", "5", 3, 10, "" },
        { "Ifjúsági", "", 1, 0, nullptr },
        { "Felnőtt", "", 1, 5, nullptr },
        { "Felnőtt", "0", 1, 7, "s" },
    };
    int id = 0;
    for (const auto& b : books)
        insert("lkonyv",
            { { "id", ++id }, { "nemz", "i" }, { "lhely", b.lhely }, { "szakj", b.szakj }, { "egyszam", b.egyszam },
                { "ar", b.ar }, { "statusz", b.statusz ? QVariant(b.statusz) : QVariant() } });
    insert("lkonyv", { { "id", ++id }, { "nemz", "n" }, { "egyszam", 5 } });
    // Expected totals from these rows: db 8 is the egyszam of the five 'i' lines whose statusz is
    // not 's' (1 + 2 + 3 + 1 + 1), an empty statusz counting like null; ar 115 sums their prices
    // without weighting by egyszam (100 + 0 + 10 + 0 + 5); ifj 4 is the Gyerekkönyvtár and
    // Ifjúsági lines (3 + 1); szakossz 3 equals szj59 1 plus szj48 2.
    ASSERT_TRUE(balance::minorityStock(db, 2025).done);
    const QList<QVariantMap> rows = db.rows("select * from csoplkvossz");
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap n = rows.first();
    EXPECT_EQ(n.value("ev").toInt(), 2025);
    // The minority line is a yearly one, so nev stays null.
    EXPECT_TRUE(n.value("nev").isNull());
    EXPECT_EQ(n.value("megn").toString(), "Állomány összesen");
    EXPECT_EQ(n.value("doktipus").toString(), "Könyv");
    EXPECT_EQ(n.value("nemz").toString(), "i");
    EXPECT_EQ(n.value("db").toInt(), 8);
    EXPECT_EQ(n.value("szj59").toInt(), 1);
    EXPECT_EQ(n.value("szj48").toInt(), 2);
    EXPECT_EQ(n.value("szakossz").toInt(), 3);
    EXPECT_EQ(n.value("ifj").toInt(), 4);
    EXPECT_EQ(n.value("szepir").toInt(), 1);
    EXPECT_EQ(n.value("ar").toDouble(), 115.0);
}

TEST_F(StockBalanceTest, WindowClosesAQuarterFromItsMenuItemAndTakesHandEnteredLines)
{
    (*test::modules().windows.find(menu::StockBalance))(context());
    auto* window = host.last<StockBalanceWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Csoportos Leltárkönyv Összesítő");
    EXPECT_EQ(window->status(), "Az egész év lekérdezéséhez állítsa a negyedévet 0-ra!");
    EXPECT_EQ(window->shownTable(), "csoplkvossz");
    EXPECT_FALSE(window->findChild<QPushButton*>("btnStockList")->isEnabled());
    EXPECT_EQ(window->findChild<QPushButton*>("btnCloseYear")->toolTip(), "Év összesítés zárás");

    // Quarter 0 reaches the same refusal as closeQuarter, shown as a warning dialog.
    window->findChild<QSpinBox*>("negyedev")->setValue(0);
    window->findChild<QPushButton*>("btnCloseQuarter")->click();
    EXPECT_EQ(dialogs.texts("warning"), QStringList { "Importálni csak negyedévet lehet!" });
    // Cleared so the dialog counts below see only later messages.
    dialogs.clear();

    fillQuarter(2024, 1);
    window->findChild<QSpinBox*>("negyedev")->setValue(1);
    window->findChild<QPushButton*>("btnCloseQuarter")->click();
    EXPECT_EQ(dialogs.texts("information"), QStringList { "A negyedévi zárás kész, az adatok mentése megtörtént!" });
    // The 13 lines of the closed quarter are shown, now from csoplkvo.
    EXPECT_EQ(window->rows().count(), 13);
    EXPECT_EQ(window->shownTable(), "csoplkvo");
    // A second close of the same quarter is refused: one warning, and still 13 lines.
    window->findChild<QPushButton*>("btnCloseQuarter")->click();
    EXPECT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_EQ(lines(), 13);

    // The opening stock typed into the grid gets the next key.
    window->findChild<QPushButton*>("btnNew")->click();
    ASSERT_EQ(window->rows().state(), db::RowSet::State::Insert);
    window->rows().setValue("ev", 2023);
    window->rows().setValue("megn", "Mindösszesen");
    window->rows().setValue("db", 100);
    window->findChild<QPushButton*>("btnSave")->click();
    // After the 13 closing lines, the hand-entered row's id is 14.
    EXPECT_EQ(db.scalar("select id from csoplkvo where ev = 2023").toInt(), 14);

    window->findChild<QPushButton*>("btnList")->click();
    // Printing goes to the test printer's previews; the first page is searched for its texts.
    window->findChild<QPushButton*>("btnPrint")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const platform::report::Page& page = printer->previews.first().pages.first();
    EXPECT_TRUE(page.contains("Csoportos leltárkönyv Állománymérleg"));
    EXPECT_TRUE(page.contains("92/99                   91"));
    EXPECT_TRUE(page.contains("ZENTAR Integrált Könyvtári Rendszer"));
    EXPECT_TRUE(page.contains("Gyarapodás"));

    // "N" shows the minority collection's lines; a hand-entered line then goes to the balance.
    window->findChild<QPushButton*>("btnMinority")->click();
    EXPECT_EQ(window->shownTable(), "csoplkvossz");
    EXPECT_EQ(window->rows().count(), 1);
    // Starting a new row while the minority lines are shown switches the window back to csoplkvo
    // and opens the insert there.
    window->findChild<QPushButton*>("btnNew")->click();
    EXPECT_EQ(window->shownTable(), "csoplkvo");
    EXPECT_EQ(window->rows().state(), db::RowSet::State::Insert);
}

} // namespace
