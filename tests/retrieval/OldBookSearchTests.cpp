/*
 * Tests old-book retrieval: tagged-value and publication-area formatting, the description
 * paragraph, the full record description, the per-criterion search with its grid columns, the
 * search-text check, and the search window end to end. Formatting tests are plain TEST cases on
 * value maps. The others use a fixture that seeds three records, four searchable titles and three
 * copies of record 1, and closes opened windows before the database fixture is torn down. In
 * tagged values, "#" followed by a digit marks a slot number: parts are ordered by slot and slot 0
 * is hidden.
 */
#include "catalogue/CardEditor.h"
#include "platform/MenuActions.h"
#include "retrieval/HitModel.h"
#include "retrieval/OldBookDescription.h"
#include "retrieval/OldBookQuery.h"
#include "retrieval/OldBookSearchWindow.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace zentar;
using namespace zentar::retrieval;
using OldCriterion = oldbook::Criterion;

namespace {

// Keeps only each line's text, dropping the bold flag, so expectations compare plain string lists.
QStringList texts(const OutputLines& lines)
{
    QStringList out;
    for (const OutputLine& line : lines)
        out << line.text;
    return out;
}

class OldBookSearchTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so db is open before the inserts below.
        test::DbTest::SetUp();
        // 1: everything as printed, with its uniform headings; 2: found by its uniform author,
        // place and printing house only; 3: a lower-case shelf mark, Latin.
        db.exec("insert into rkonyv (id, nyilvszam, jelzet, szerzo, fc, ac, szerad, kiadas, kiado, nyomda, kiadev1, "
                "kiadev2, ter, kotet, coll, tartalom, nyelv, posesor, pecset, kotes, targy, eszerz, epos, megj, hiv) "
                "values (1, 'R-1', 'RMK 12', 'Pázmány Péter', 'Kalauz', 'Isteni igazságra vezérlő', 'Pázmány Péter', "
                "'Nagyszombat', 'Akadémia', 'Egyetemi nyomda', 'MDCXIII', '1613', '[12], 843 p.', '1. köt.##2. köt.', "
                "'2°', 'Előszó; Első könyv;  ', 'magyar', 'Esterházy Pál', 'Jezsuita kollégium', 'bőrkötés', "
                "'teológia#vitairat', 'Pázmány Péter', 'Esterházy Pál (1635-1713)', 'Címlapja hiányzik#', "
                "'RMNy 1023')");
        // The printed author, place and printing house differ from the uniform eszerz, ekiadas and
        // enyomda values. Criteria that reach this record only through those columns therefore
        // prove the uniform headings are searched.
        db.exec("insert into rkonyv (id, nyilvszam, jelzet, szerzo, eszerz, fc, kiadas, ekiadas, kiado, enyomda, "
                "nyomdasz, posesor, kiadev2) values (2, 'R-2', 'RMK 30', 'Petrus Pazmany', 'Pázmány Péter', "
                "'Diatriba', '#2Bécs#1Pozsony', 'Pozsony', 'Typis Cosmerovianis', 'Cosmerovius nyomda', "
                "'Cosmerovius Máté', 'Batthyány', '1641')");
        db.exec("insert into rkonyv (id, nyilvszam, jelzet, szerzo, fc, kiadas, nyelv, exlibris, kiadev2) values "
                "(3, 'R-3', 'rmk 20', 'Apáczai Csere János', 'Magyar encyclopaedia', 'Utrecht', 'latin', "
                "'Teleki Sámuel', '1653')");
        // Record 1 gets two searchable titles, so a title search can hit the subtitle form that is
        // not the title proper.
        const char* titles[] = { "Kalauz", "Isteni igazságra vezérlő", "Diatriba", "Magyar encyclopaedia" };
        const int owners[] = { 1, 1, 2, 3 };
        for (int i = 0; i < 4; ++i)
            db.exec("insert into rcim (sorszam, id, cim) values (?, ?, ?)",
                { i + 1, owners[i], QString::fromUtf8(titles[i]) });
        // Three copies of record 1: one with a letter prefix and a volume, one with a second
        // number, and one with both numbers zero. The description lists only two copy lines, "R15"
        // with its volume and "16/2", so the all-zero copy is left out.
        db.exec("insert into rkvpld (sorszam, id, lbetu, lszam, lszam2, kotszam) values (1, 1, 'R', 15, 0, '1')");
        db.exec("insert into rkvpld (sorszam, id, lszam, lszam2) values (2, 1, 16, 2)");
        db.exec("insert into rkvpld (sorszam, id, lszam, lszam2) values (3, 1, 0, 0)");
    }
    void TearDown() override
    {
        // Windows opened during a test are closed before the database fixture is torn down.
        host.closeAll();
        test::DbTest::TearDown();
    }
    // Maps hit rows to their record ids in row order, so expectations can state the hit order.
    static QList<int> ids(const HitList& hits)
    {
        QList<int> out;
        for (int row = 0; row < hits.count(); ++row)
            out << hits.recordId(row);
        return out;
    }
};

TEST(OldBookPublicationArea, SlotsAndSeparators)
{
    struct Case {
        const char* place;
        const char* publisher;
        const char* printingHouse;
        const char* printer;
        const char* expected;
    };
    // The parts of all four fields are merged by slot. A field without tags keeps its default
    // slot, so tagged parts can land before or after it, as the cases from "#1Pest#3Buda" on show.
    // The separator depends on which parts end up adjacent.
    const Case cases[] = {
        // The slot-1 place first, then " ; " and the slot-2 place.
        { "#2Buda#1Pest", "", "", "", "Pest ; Buda" },
        { "Pest", "Kiadó", "Nyomda", "", "Pest : Kiadó, Nyomda" },
        { "Pest", "", "Nyomda", "", "Pest : Nyomda" },
        { "Pest", "Kiadó", "Nyomda", "Nyomdász", "Pest : Kiadó, Nyomda, Nyomdász" },
        { "", "", "", "Nyomdász", "Nyomdász" },
        // Without a place nothing is put between the names by the defaults: a comma is.
        { "", "Kiadó", "Nyomda", "", "Kiadó, Nyomda" },
        { "", "", "Nyomda", "Nyomdász", "Nyomda, Nyomdász" },
        // A publisher between two places; a part tagged 0 is hidden.
        { "#1Pest#3Buda", "Kiadó", "", "", "Pest : Kiadó ; Buda" },
        { "#1Pest#0Bécs", "", "", "", "Pest" },
        { "#2Pest", "#1Kiadó", "", "", "Kiadó ; Pest" },
        { "Pest", "#3Kiadó", "#2Nyomda", "", "Pest, Nyomda : Kiadó" },
        // A "#" without a digit: the value as it stands, in its own slot.
        { "#Pest", "Kiadó", "", "", "#Pest : Kiadó" },
        { "Pest", "#1a#xb", "", "", "Pest : #1a#xb" },
        { "", "", "", "", "" },
    };
    // Each case fills only the four publication fields; the failure message echoes all four
    // inputs.
    for (const Case& c : cases) {
        const QVariantMap record
            = { { "kiadas", QString::fromUtf8(c.place) }, { "kiado", QString::fromUtf8(c.publisher) },
                  { "nyomda", QString::fromUtf8(c.printingHouse) }, { "nyomdasz", QString::fromUtf8(c.printer) } };
        EXPECT_EQ(oldbook::publicationArea(record), QString::fromUtf8(c.expected))
            << c.place << " | " << c.publisher << " | " << c.printingHouse << " | " << c.printer;
    }
}

TEST(OldBookShownValue, TaggedValuesReadAsTheyArePrinted)
{
    // Slot ordering applies per field: place and publisher values are reordered or hidden, while
    // the author value "#1Név" comes back untouched. An untagged "#" is also kept as it stands.
    EXPECT_EQ(oldbook::shownValue("kiadas", "#2Bécs#1Pozsony"), "Pozsony ; Bécs");
    EXPECT_EQ(oldbook::shownValue("kiado", "#1Typis#0Rejtett"), "Typis");
    EXPECT_EQ(oldbook::shownValue("kiadas", "#Pozsony"), "#Pozsony");
    EXPECT_EQ(oldbook::shownValue("szerzo", "#1Név"), "#1Név");
}

TEST(OldBookDescriptionParagraph, PartsOnlyWhenPresent)
{
    // Absent fields leave no separators behind. Here the title and kiadev2 alone give "Cím
    // [1700]", with the year in brackets.
    EXPECT_EQ(oldbook::descriptionParagraph({ { "fc", "Cím" }, { "kiadev2", "1700" } }), "Cím [1700]");
    // The parallel title is joined by "  =  " and later areas by " — ". The doubled "kiad.." shows
    // a closing period is added even after one already there.
    EXPECT_EQ(oldbook::descriptionParagraph({ { "fc", "Cím" }, { "pc", "Titulus" }, { "kiadjel", "2. kiad." },
                  { "kiadas", "Buda" }, { "kiadev1", "1790" }, { "sorozat", "Sor" } }),
        "Cím  =  Titulus. — 2. kiad.. — Buda, 1790. — (Sor)");
}

TEST_F(OldBookSearchTest, DescriptionOfARecordWithItsCopies)
{
    // Multi-value fields are split on "#" into separate lines, and empty parts are dropped, as in
    // "Címlapja hiányzik#". Contents are split on ";" with blanks trimmed, giving two lines from
    // "Előszó; Első könyv;  ". kiadev1 is followed by kiadev2 in brackets.
    const OutputLines lines = oldbook::describe(db, 1);
    EXPECT_EQ(texts(lines),
        (QStringList { "RMK 12", "Pázmány Péter",
            "    Kalauz : Isteni igazságra vezérlő  /  Pázmány Péter. — Nagyszombat : Akadémia, Egyetemi nyomda, "
            "MDCXIII [1613]. — [12], 843 p.",
            "1. köt.", "2. köt.", "Coll.: 2°", "Előszó", "Első könyv", "magyar", "teológia", "vitairat",
            "Poss.: Esterházy Pál", "Pecsét: Jezsuita kollégium", "Kötés: bőrkötés",
            "Pázmány Péter ; Esterházy Pál (1635-1713)", "Címlapja hiányzik", "Bibliográfiai hivatkozás: RMNy 1023",
            " ", "Példányadatok:", "Leltári szám:  R15    Kötet:  1", "Leltári szám:  16/2" }));
    EXPECT_TRUE(lines.at(1).bold);
    // The author line is the only bold line; the shelf-mark line above it is not.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const OutputLine& l) { return l.bold; }), 1);
    // An unknown record id yields an empty list rather than an error.
    EXPECT_TRUE(oldbook::describe(db, 99).isEmpty());
}

TEST_F(OldBookSearchTest, EveryCriterionFindsByItsFieldOrUniformHeading)
{
    struct Case {
        OldCriterion criterion;
        const char* text;
        QList<int> expected; // in hit order
    };
    const Case cases[] = {
        { OldCriterion::RegistrationNumber, "R-2", { 2 } },
        { OldCriterion::RegistrationNumber, "R-", {} }, // compared whole
        { OldCriterion::ShelfMark, "rmk", { 1, 2, 3 } }, // letter case aside
        { OldCriterion::Author, "pázm", { 1, 2 } }, // 2 by its uniform heading only
        { OldCriterion::Author, "%csere", { 3 } }, // the librarian's wildcard
        { OldCriterion::Title, "isteni", { 1 } }, // a searchable title, not the title proper
        { OldCriterion::Place, "pozs", { 2 } }, // the uniform place; listed as "Pozsony ; Bécs"
        { OldCriterion::Place, "NAGY", { 1 } },
        { OldCriterion::Publisher, "typis", { 2 } },
        { OldCriterion::PrintingHouse, "cosm", { 2 } }, // the uniform printing house
        { OldCriterion::PrintingHouse, "egyetemi", { 1 } },
        { OldCriterion::Printer, "cosmerovius m", { 2 } },
        { OldCriterion::Year, "1613", { 1 } },
        { OldCriterion::Language, "lati", { 3 } },
        { OldCriterion::Possessor, "este", { 1 } }, // printed form and uniform one: listed once
        { OldCriterion::Possessor, "batt", { 2 } },
        { OldCriterion::ExLibris, "tele", { 3 } },
        { OldCriterion::Stamp, "jezs", { 1 } },
        { OldCriterion::Binding, "bőrk", { 1 } },
        { OldCriterion::Subject, "teol", { 1 } },
    };
    for (const Case& c : cases) {
        const HitList hits = oldbook::search(db, c.criterion, QString::fromUtf8(c.text));
        QList<int> found = ids(hits);
        if (c.criterion == OldCriterion::ShelfMark) // not ordered
            std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected) << c.text;
        // The key is the last column and the only hidden one; every other column has a caption.
        const QList<GridColumn> columns = oldbook::gridColumns(c.criterion, hits.columns);
        ASSERT_EQ(columns.size(), hits.columns.size());
        EXPECT_EQ(hits.columns.last(), "id");
        for (int i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns.at(i).width == 0, i == columns.size() - 1) << c.text << " " << i;
            EXPECT_NE(columns.at(i).caption, hits.columns.at(i)) << c.text;
        }
    }
    // The place in the hit row is already in shown form, with slot 1 before slot 2.
    EXPECT_EQ(oldbook::search(db, OldCriterion::Place, "pozs").value(0, "kiadas").toString(), "Pozsony ; Bécs");
}

TEST(OldBookSearchCheck, ShortTextsAndMissingCriterion)
{
    using oldbook::checkText;
    const QString tooShort = "Kérem adjon meg pontosabb adatot!";
    // Three letters are too short for an author, even after surrounding blanks are trimmed; the
    // four-letter subject below passes.
    EXPECT_EQ(checkText(int(OldCriterion::Author), "Paz"), tooShort);
    EXPECT_EQ(checkText(int(OldCriterion::Author), "  Paz  "), tooShort);
    EXPECT_EQ(checkText(int(OldCriterion::Subject), "teol"), QString());
    // The registration number and the shelf mark may be short.
    EXPECT_EQ(checkText(int(OldCriterion::RegistrationNumber), "7"), QString());
    EXPECT_EQ(checkText(int(OldCriterion::ShelfMark), "R"), QString());
    // A negative criterion index means no search mode is chosen, which gets its own message.
    EXPECT_EQ(checkText(-1, "valami"), "Válassza ki a keresés módját!");
}

TEST_F(OldBookSearchTest, WindowFindsDescribesPrintsAndSavesTheList)
{
    auto* window = openWindow<OldBookSearchWindow>(menu::SearchOldBooks);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Keresés: Régi könyvek");
    auto* criterion = window->findChild<QComboBox*>("criterion");
    auto* text = window->findChild<QLineEdit*>("searchText");
    auto* grid = window->findChild<QTableView*>("hitGrid");
    auto* description = window->findChild<QPushButton*>("descriptionButton");
    EXPECT_EQ(criterion->currentText(), "Nyilv. szám");
    // Fifteen criteria; the first, selected by default, is the registration number.
    EXPECT_EQ(criterion->count(), 15);

    criterion->setCurrentIndex(int(OldCriterion::Author));
    test::typeKeys(text, "pázm");
    // Return in the text field starts the search, just as the search button does.
    QTest::keyClick(text, Qt::Key_Return);
    // Both records match "pázm": record 1 by its printed author, record 2 only by its uniform
    // author.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    QStringList headings;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        if (!grid->isColumnHidden(i))
            headings << grid->model()->headerData(i, Qt::Horizontal).toString();
    // Five visible headings; the key column is hidden, so it is not collected.
    EXPECT_EQ(headings, (QStringList { "Jelzet", "Szerző", "Egys. szerző", "Cím és egyéb címadatok", "Év" }));
    EXPECT_EQ(grid->columnWidth(0), 64);
    // The description button stays disabled until a hit row is clicked.
    EXPECT_FALSE(description->isEnabled());

    // Row 1 holds record 2, in line with the hit order {1, 2} of the search tests.
    emit grid->clicked(grid->model()->index(1, 0));
    EXPECT_EQ(window->selectedRecordId(), 2);
    ASSERT_TRUE(description->isEnabled());
    description->click();
    // The description opens a card editor in the test host. Its text shows record 2's place in
    // slot order.
    auto* editor = host.last<catalogue::CardEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Régi könyvek bibliográfiai leírása");
    EXPECT_EQ(editor->editor()->document()->defaultFont().family(), "Times New Roman");
    EXPECT_TRUE(
        editor->plainText().contains("    Diatriba. — Pozsony ; Bécs : Typis Cosmerovianis, Cosmerovius Máté [1641]"))
        << editor->plainText().toStdString();

    // Printing goes to the fixture's printer, whose previews keep each page's lines. The first
    // line starts with the list title and the print date.
    window->findChild<QPushButton*>("printButton")->click();
    ASSERT_EQ(printer->previews.size(), 1);
    const QStringList printed = printer->previews.first().pages.first().lines();
    EXPECT_TRUE(printed.first().startsWith("Régi könyvek   2024.03.15.")) << printed.first().toStdString();
    // In the printed row the fields are joined by single blanks, including both the printed and
    // the uniform author.
    EXPECT_TRUE(printed.join('\n').contains("RMK 30 Petrus Pazmany Pázmány Péter Diatriba 1641"))
        << printed.join('\n').toStdString();

    // Saving writes regikonyv.txt in the work directory and reports its path in an information
    // dialog.
    window->findChild<QPushButton*>("saveListButton")->click();
    const QString path = workDir.filePath("regikonyv.txt");
    EXPECT_EQ(dialogs.texts("information").last(), QString("Az adatok a \"%1\" file-ban találhatók!").arg(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The expected bytes are spelled with escapes, so the check fixes the file's byte encoding as
    // well as its " | " separators and CRLF line ends.
    EXPECT_TRUE(bytes.contains("RMK 12 | P\xE1zm\xE1ny P\xE9ter | P\xE1zm\xE1ny P\xE9ter | Kalauz | 1613\r\n"))
        << bytes.toStdString();

    // A three-letter author: the message, and the grid is emptied.
    text->clear();
    test::typeKeys(text, "Paz");
    window->findChild<QPushButton*>("searchButton")->click();
    EXPECT_EQ(dialogs.texts("information").last(), "Kérem adjon meg pontosabb adatot!");
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // Emptying the grid also drops the selection, so the description button is disabled again.
    EXPECT_FALSE(description->isEnabled());
}

} // namespace
