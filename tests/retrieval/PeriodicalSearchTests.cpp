/*
 * Tests periodical retrieval: the per-criterion search, the search-text check, line breaking of
 * the editors field, the record description, and the search window with its issue-list and cardex
 * tabs. The fixture seeds two titles, a title index that holds a supplement title, one author
 * entry, two subscriptions of title 1, and five issues spread over two years and both
 * subscriptions. Windows are closed in TearDown before the database fixture goes.
 */
#include "catalogue/CardEditor.h"
#include "platform/MenuActions.h"
#include "retrieval/PeriodicalDescription.h"
#include "retrieval/PeriodicalQuery.h"
#include "retrieval/PeriodicalSearchWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zentar;
using namespace zentar::retrieval;
using PeriodicalCriterion = periodical::Criterion;

namespace {

// Keeps only each line's text so expectations can compare plain string lists.
QStringList texts(const OutputLines& lines)
{
    QStringList out;
    for (const OutputLine& line : lines)
        out << line.text;
    return out;
}

class PeriodicalSearchTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Title 1 fills every described field. szer and szerk hold "#"-separated values, and megj
        // ends in a "#", which the description drops but the printed list keeps.
        db.exec("insert into periodika (id, nyilvkod, nyilvszam, fc, ac, melleklap, elozmeny, testulet, kiadas, ter, "
                "kiadev, indev, megj, issn, tszo, eto, szer, szerk, kiado, elofizar, pnem, per) values (1, 'P', 12, "
                "'Természet Világa', 'természettudományi közlöny', 'Diákpályázat', 'Természettudományi Közlöny', "
                "'TIT', 'Budapest', '64 p.', '1998', '1869', 'Havi lap#', '0040-3717', 'természettudomány', '5#6', "
                "'Staar Gyula#Kiss Anna', 'TIT', 'Tudományos Ismeretterjesztő Társulat', 4800, ',- Ft', 'Havonta')");
        db.exec("insert into periodika (id, nyilvszam, fc, kiadas, kiadev, issn, tszo, eto) values (2, 7, "
                "'Élet és Tudomány', 'Budapest', '1946', '0013-5909', 'ismeretterjesztés', '50')");
        // The title index as a save of the titles writes it: the supplement only here.
        const char* forms[] = { "Természet Világa", "Diákpályázat", "Természettudományi Közlöny", "Élet és Tudomány" };
        const int owners[] = { 1, 1, 1, 2 };
        for (int i = 0; i < 4; ++i)
            db.exec("insert into pcim (sorszam, id, doktipus, cim) values (?, ?, 'Periodika', ?)",
                { i + 1, owners[i], QString::fromUtf8(forms[i]) });
        db.exec("insert into pszerzo (sorszam, id, doktipus, szerzo) values (1, 1, 'Periodika', 'Staar Gyula')");
        // Subscription 5 has every field and subscription 6 only a location. The description shows
        // the first subscription only.
        db.exec("insert into pelofiz (id, ujsagid, lhely, statusz, megorzes, orzdatum) values "
                "(5, 1, 'Olvasóterem', 'Nem kölcsönözhető', 'Bekötni', '2030-12-31')");
        db.exec("insert into pelofiz (id, ujsagid, lhely) values (6, 1, 'Kézikönyvtár')");
        // Each row gives the issue id, its subscription, year, number and inventory number. Only
        // issue 5 has a nonzero inventory number, and only it belongs to the other year.
        const struct {
            int id, subscription, year, number, inventory;
        } issues[] = { { 1, 5, 2024, 26, 0 }, { 2, 5, 2024, 1, 0 }, { 3, 5, 2024, 2, 0 }, { 4, 6, 2024, 2, 0 },
            { 5, 5, 2023, 12, 4711 } };
        for (const auto& i : issues)
            db.exec("insert into pcardex (id, ujsagid, elofizid, ev, evfolyam, szam1, ar, lszam1) values "
                    "(?, 1, ?, ?, '80. évf.', ?, 350, ?)",
                { i.id, i.subscription, i.year, i.number, i.inventory });
    }
    void TearDown() override
    {
        host.closeAll();
        test::DbTest::TearDown();
    }
};

TEST_F(PeriodicalSearchTest, EveryCriterionFindsItsTitles)
{
    struct Case {
        PeriodicalCriterion criterion;
        const char* text;
        QList<int> expected; // the keys of the hit rows, in order
    };
    const Case cases[] = {
        { PeriodicalCriterion::Title, "diákp", { 1 } }, // a supplement title, only in the title index
        { PeriodicalCriterion::Title, "TERM", { 1, 1 } }, // one row per title form
        { PeriodicalCriterion::Title, "%tudomány", { 2, 1 } }, // the librarian's wildcard; by title form
        { PeriodicalCriterion::Author, "staar", { 1 } },
        { PeriodicalCriterion::Place, "budapest", { 2, 1 } }, // by place, then title
        { PeriodicalCriterion::Year, "1946", { 2 } },
        { PeriodicalCriterion::Year, "194", {} }, // compared whole
        { PeriodicalCriterion::Issn, "0013", { 2 } },
        { PeriodicalCriterion::Tmt, "valami", {} }, // no such column here: nothing, no error
        { PeriodicalCriterion::Udc, "50", { 2 } },
        { PeriodicalCriterion::Subject, "ismeret", { 2 } },
        { PeriodicalCriterion::InventoryNumber, "4711", { 1 } }, // the title of the issue
        { PeriodicalCriterion::InventoryNumber, "4712", {} },
        { PeriodicalCriterion::RegistrationNumber, "7", { 2 } },
    };
    for (const Case& c : cases) {
        const HitList hits = periodical::search(db, c.criterion, QString::fromUtf8(c.text));
        QList<int> found;
        for (int row = 0; row < hits.count(); ++row)
            found << hits.recordId(row);
        EXPECT_EQ(found, c.expected) << c.text;
        // Each criterion's hit list must have exactly as many columns as its grid column
        // definitions.
        EXPECT_EQ(hits.columns.size(), periodical::gridColumns(c.criterion).size()) << c.text;
    }
    const HitList supplement = periodical::search(db, PeriodicalCriterion::Title, "diákp");
    // A supplement hit shows the matched title form in column 0, not the record's main title.
    EXPECT_EQ(supplement.value(0, 0).toString(), "Diákpályázat");
}

TEST(PeriodicalSearchCheck, ShortTextsAndNumbers)
{
    using periodical::checkText;
    const QString tooShort = "Kérem adjon meg pontosabb adatot!";
    // Title and author texts need at least three characters after trimming. A registration number
    // may be short, but not empty.
    EXPECT_EQ(checkText(PeriodicalCriterion::Title, "ab"), tooShort);
    EXPECT_EQ(checkText(PeriodicalCriterion::Author, "  ab  "), tooShort);
    EXPECT_EQ(checkText(PeriodicalCriterion::Title, "abc"), QString());
    // Numbers are compared whole, so a short one is a precise one.
    EXPECT_EQ(checkText(PeriodicalCriterion::InventoryNumber, "12"), QString());
    EXPECT_EQ(checkText(PeriodicalCriterion::RegistrationNumber, ""), tooShort);
    // Numeric criteria reject anything but digits with a separate message.
    EXPECT_EQ(checkText(PeriodicalCriterion::InventoryNumber, "12a"), "A keresett szám csak számjegyekből állhat!");
}

TEST(PeriodicalEditorLines, BrokenAtABlankAfter120Characters)
{
    const QString x121(121, 'x');
    struct Case {
        QString editors;
        QStringList expected;
    };
    // Lengths count the editors text only, not the "Szerzőségi közl.: " prefix. A line of up to
    // 130 characters stays whole; a longer one breaks at the first blank after the 120th
    // character. With 118 a's, the blank after "bb" is at position 122, so "bb" stays on line one.
    // A long word can overrun: the first break in the last case comes after 139 b's.
    const Case cases[] = {
        { "", {} },
        { "Kiss Anna#Nagy Béla", { "Szerzőségi közl.: Kiss Anna.—  Nagy Béla" } },
        // 130 characters stay on one line, 131 are broken at the first blank after the 120th.
        { x121 + " " + QString(8, 'y'), { "Szerzőségi közl.: " + x121 + " " + QString(8, 'y') } },
        { x121 + " " + QString(9, 'y'), { "Szerzőségi közl.: " + x121, QString(9, 'y') } },
        { QString(118, 'a') + " bb cc dd eee", { "Szerzőségi közl.: " + QString(118, 'a') + " bb", "cc dd eee" } },
        { QString(100, 'a') + " " + QString(139, 'b') + " c " + QString(130, 'd') + " e",
            { "Szerzőségi közl.: " + QString(100, 'a') + " " + QString(139, 'b'), "c " + QString(130, 'd'), "e" } },
    };
    // Each case's input is echoed on failure.
    for (const Case& c : cases)
        EXPECT_EQ(periodical::editorLines(c.editors), c.expected) << c.editors.toStdString();
}

TEST_F(PeriodicalSearchTest, DescriptionOfATitleWithItsFirstSubscription)
{
    // The title area joins the title, subtitle, supplement and body with "  :  ", "  =  " and "  /
    // ", then the place after " — ". Lists such as "5#6" become one line per value, price and
    // currency stay separate, and the retention date is reformatted with dots.
    EXPECT_EQ(texts(periodical::describe(db, 1)),
        (QStringList { "P", "12", "Természettudományi Közlöny", "TIT", "Tudományos Ismeretterjesztő Társulat",
            "Természet Világa  :  természettudományi közlöny  =  Diákpályázat  /  TIT. —  Budapest —  64 p.", "1998",
            "1869", "Havi lap", "0040-3717", "természettudomány", "5", "6",
            "Szerzőségi közl.: Staar Gyula.—  Kiss Anna", "4800", ",- Ft", "Havonta",
            "Olvasóterem  Nem kölcsönözhető  Bekötni  Megőrzés: 2030.12.31." }));
    // No subscription, no price: neither line.
    EXPECT_EQ(texts(periodical::describe(db, 2)),
        (QStringList { "7", "Élet és Tudomány. —  Budapest", "1946", "0013-5909", "ismeretterjesztés", "50" }));
    // An unknown title id yields no lines.
    EXPECT_TRUE(periodical::describe(db, 99).isEmpty());
}

TEST_F(PeriodicalSearchTest, WindowFindsDescribesAndListsTheIssues)
{
    auto* window = openWindow<PeriodicalSearchWindow>(menu::SearchPeriodicals);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Keresés: Időszaki kiadványok");
    auto* criterion = window->findChild<QComboBox*>("criterion");
    auto* text = window->findChild<QLineEdit*>("searchText");
    auto* grid = window->findChild<QTableView*>("hitGrid");
    auto* description = window->findChild<QPushButton*>("descriptionButton");
    // The title is the default criterion.
    EXPECT_EQ(criterion->currentText(), "Cím");

    test::typeKeys(text, "diákp");
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // The hit shows the supplement title it matched, and column 4, holding the key, is hidden.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Diákpályázat");
    EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), "Kiadás");
    EXPECT_EQ(grid->columnWidth(0), 198);
    EXPECT_TRUE(grid->isColumnHidden(4));
    // The status text points to the issue and cardex tabs, which need a selected title.
    EXPECT_EQ(window->findChild<QLabel*>("status")->text(),
        "Az egyes számok megtekintéséhez kattintson felül a \"Lapadatok\" vagy a \"Cardex\" oldalra!");

    // Too short: the message, and the hits stay.
    text->setText("ab");
    window->findChild<QPushButton*>("searchButton")->click();
    EXPECT_EQ(dialogs.texts("information").last(), "Kérem adjon meg pontosabb adatot!");
    EXPECT_EQ(grid->model()->rowCount(), 1);

    EXPECT_FALSE(description->isEnabled());
    emit grid->clicked(grid->model()->index(0, 0));
    // Clicking the row selects title 1 and enables the description button.
    EXPECT_EQ(window->selectedTitleId(), 1);
    ASSERT_TRUE(description->isEnabled());
    description->click();
    auto* editor = host.last<catalogue::CardEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Periodika bibliográfiai leírás");
    EXPECT_TRUE(editor->plainText().contains("Természet Világa  :  természettudományi közlöny  =  Diákpályázat"));

    // "Lapadatok": the year's issues of every subscription, by number.
    window->findChild<QTabWidget*>("tabs")->setCurrentIndex(1);
    // The issue tab shows the selected title's id.
    EXPECT_EQ(window->findChild<QLabel*>("titleId")->text(), "1");
    EXPECT_EQ(window->findChild<QSpinBox*>("issuesYear")->value(), 2024);
    window->findChild<QPushButton*>("issuesListButton")->click();
    auto* issues = window->findChild<QTableView*>("issuesGrid");
    ASSERT_EQ(issues->model()->rowCount(), 4);
    QStringList numbers;
    for (int row = 0; row < 4; ++row)
        numbers << issues->model()->index(row, 2).data().toString();
    // The four issues of the year from both subscriptions, sorted by number; issue 5 of the other
    // year is left out.
    EXPECT_EQ(numbers, (QStringList { "1", "2", "2", "26" }));
    EXPECT_EQ(issues->model()->headerData(3, Qt::Horizontal).toString(), "Szám egyéb");

    // "Cardex": issue 26 in the second row, first column.
    window->findChild<QSpinBox*>("cardexYear")->setValue(2024);
    window->findChild<QPushButton*>("cardexListButton")->click();
    auto* cardex = window->findChild<QTableWidget*>("cardexGrid");
    // The cardex is a fixed 15×25 grid. Issue n sits at row (n-1)/25, column (n-1)%25, so 26 goes
    // to (1,0), 2 to (0,1) and 12 to (0,11). Both issues numbered 2 share one cell, and cells for
    // missing numbers stay null.
    ASSERT_EQ(cardex->rowCount(), 15);
    ASSERT_EQ(cardex->columnCount(), 25);
    ASSERT_NE(cardex->item(1, 0), nullptr);
    EXPECT_EQ(cardex->item(1, 0)->text(), "26");
    EXPECT_EQ(cardex->item(0, 1)->text(), "2");
    EXPECT_EQ(cardex->item(0, 2), nullptr);
    // Another year clears the grid.
    window->findChild<QSpinBox*>("cardexYear")->setValue(2023);
    window->findChild<QPushButton*>("cardexListButton")->click();
    EXPECT_EQ(cardex->item(1, 0), nullptr);
    // Issue 12 of the other year is placed at (0,11) by the same rule.
    EXPECT_EQ(cardex->item(0, 11)->text(), "12");

    window->findChild<QPushButton*>("printButton")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const QStringList printed = printer->previews.first().pages.first().lines();
    EXPECT_TRUE(printed.first().startsWith("Időszaki kiadványok   2024.03.15.")) << printed.first().toStdString();
    // The printed list takes megj raw, trailing "#" included, unlike the description.
    EXPECT_TRUE(printed.join('\n').contains("Diákpályázat Havi lap# természettudomány Tudományos"))
        << printed.join('\n').toStdString();

    // A new search: the issues of the title selected before are gone.
    text->setText("élet");
    window->findChild<QPushButton*>("searchButton")->click();
    EXPECT_EQ(issues->model()->rowCount(), 0);
    EXPECT_EQ(cardex->item(0, 11), nullptr);
    // The selection is reset to 0, so the tabs have no title to list.
    EXPECT_EQ(window->selectedTitleId(), 0);
}

} // namespace
