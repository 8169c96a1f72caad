// The old-book catalogue's rules without the window: keys, stamps, the title index, the search,
// copies and their entry into the inventory book, pictures and the statistics lists.
#include "db/RowSet.h"
#include "oldbooks/OldBookCopies.h"
#include "oldbooks/OldBookRecords.h"
#include "support/HungarianNames.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

using namespace zentar;
using namespace zentar::oldbooks;
using zentar::test::DbTest;

namespace {

// A fixed "today" that every default Session carries, so the stamp dates the tests compare
// (rdatum, mdatum, kelet) are known in advance rather than read from the clock.
const QDate kToday(2024, 3, 15);

// Fixture over DbTest's database handle db. Its helpers save records and copies through the same
// RowSet statements and rule classes the catalogue uses, and plain db queries then read what
// actually landed in rkonyv, rcim and rkvpld.
class OldBookTest : public DbTest {
protected:
    // Builds the Session that OldBookRecords and OldBookCopies are constructed with. The defaults
    // make "Kiss Anna" the creator on kToday, which the stamping assertions compare against.
    Session session(const QString& librarian = QStringLiteral("Kiss Anna"), const QDate& today = kToday)
    {
        return Session { db, librarian, today };
    }

    // A record row set opened on nothing, as the window starts.
    std::unique_ptr<db::RowSet> recordSet()
    {
        auto rows = std::make_unique<db::RowSet>(db);
        // The record statements must be set before opening so the row set can later write its rows
        // back. openNothing leaves it with no rows, the state the window starts in.
        setRecordStatements(*rows);
        OldBookSearch::openNothing(*rows);
        return rows;
    }

    // Saves a new record through the row set, as " &Mentés" does; returns its key.
    int saveNew(const QVariantMap& values, const Session& by)
    {
        // A fresh row set per call, so rows from earlier saves are not in it and append starts a
        // lone insert.
        auto rows = recordSet();
        rows->append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rows->setValue(it.key(), it.value());
        // save is what assigns the key and writes the title rows, so "id" is only read back after
        // it; KeysStartAtOne shows the keys it hands out.
        OldBookRecords(by).save(*rows);
        return rows->value("id").toInt();
    }
    // The same save as the default creator, Kiss Anna on kToday.
    int saveNew(const QVariantMap& values) { return saveNew(values, session()); }

    // Reads one record's title index as (sorszam, cim) pairs ordered by sorszam, so a test can
    // compare both the numbering and the texts in one list.
    QList<QVariantList> titleRows(int id)
    {
        QList<QVariantList> out;
        for (const QVariantMap& row : db.rows("select sorszam, cim from rcim where id = ? order by sorszam", { id }))
            out << QVariantList { row.value("sorszam").toInt(), row.value("cim").toString() };
        return out;
    }

    int addCopy(int id, const QVariantMap& values)
    {
        // The copy row set is opened on the record's existing copies before appending, as the
        // copies tab works. stamp runs before apply so the stamped fields and the copy's key are
        // written in the same apply; sorszam is read afterwards as the new copy's key.
        db::RowSet copies(db);
        setCopyStatements(copies);
        copies.setSelect("select * from rkvpld where id = ?", { id });
        copies.open();
        copies.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            copies.setValue(it.key(), it.value());
        OldBookCopies(session()).stamp(copies, id);
        copies.apply();
        return copies.value("sorszam").toInt();
    }

    // value(0) yields an empty map when no row matches, so a missing row shows up as null fields
    // rather than an out-of-range access.
    QVariantMap copyRow(int sorszam) { return db.rows("select * from rkvpld where sorszam = ?", { sorszam }).value(0); }
    QVariantMap recordRow(int id) { return db.rows("select * from rkonyv where id = ?", { id }).value(0); }
};

TEST_F(OldBookTest, KeysStartAtOneAndFollowTheHighest)
{
    EXPECT_EQ(saveNew({ { "fc", "Első" } }), 1);
    EXPECT_EQ(saveNew({ { "fc", "Második" } }), 2);
    // A row written outside save with id 40 shows the next key follows the highest id in the
    // table, not a count of saves: 40 + 1 = 41.
    db.exec("insert into rkonyv (id, fc) values (40, 'Kézzel')");
    EXPECT_EQ(saveNew({ { "fc", "Harmadik" } }), 41);
    const QVariantMap first = recordRow(1);
    // A new record is stamped with its creator and day only; kvtaros2 stays null until a later
    // change qualifies.
    EXPECT_EQ(first.value("kvtaros1").toString(), "Kiss Anna");
    EXPECT_EQ(first.value("rdatum").toDate(), kToday);
    EXPECT_TRUE(first.value("kvtaros2").isNull());
}

TEST_F(OldBookTest, TitleFieldsGiveConsecutiveIndexRowsThatASaveReplaces)
{
    // Each filled title field gives one rcim row, numbered on across records: this record's fc, ac
    // and pc take 1–3, the next record's fc and sorozat take 4–5.
    const int id = saveNew({ { "fc", "Magyar krónika" }, { "ac", "az az évkönyv" }, { "pc", "Chronica Hungarorum" } });
    const int other = saveNew({ { "fc", "Más könyv" }, { "sorozat", "Régi magyar könyvtár" } });
    EXPECT_EQ(titleRows(id),
        (QList<QVariantList> { { 1, "Magyar krónika" }, { 2, "az az évkönyv" }, { 3, "Chronica Hungarorum" } }));
    EXPECT_EQ(titleRows(other), (QList<QVariantList> { { 4, "Más könyv" }, { 5, "Régi magyar könyvtár" } }));

    // Saving again replaces the rows (a title typed into the grid included), numbered on from the highest.
    db.exec("insert into rcim (sorszam, id, cim) values (6, ?, 'Kézzel adott cím')", { id });
    auto rows = recordSet();
    // A Key search opens the saved record so it can be edited and saved again in the same row set.
    OldBookSearch::run(OldBookSearch::Criterion::Key, QString::number(id), *rows);
    rows->setValue("ac", QVariant());
    rows->setValue("ecim", "Krónika");
    OldBookRecords(session()).save(*rows);
    // With row 6 present, the resave removes this record's rows 1–3 and 6 and numbers the new ones
    // from 7: fc, pc, then ecim, while the cleared ac gives none. The other record's rows 4–5
    // stay, leaving 3 + 2 = 5 rows.
    EXPECT_EQ(titleRows(id),
        (QList<QVariantList> { { 7, "Magyar krónika" }, { 8, "Chronica Hungarorum" }, { 9, "Krónika" } }));
    EXPECT_EQ(titleRows(other).size(), 2);
    EXPECT_EQ(db.scalar("select count(*) from rcim").toInt(), 5);
}

TEST_F(OldBookTest, AFailingSaveWritesNeitherTheRecordNorItsTitlesAndKeepsWhatWasTyped)
{
    auto rows = recordSet();
    rows->append();
    rows->setValue("fc", "Túl hosszú jelzetű könyv");
    // One character more than the jelzet column takes, so the insert itself fails inside save.
    rows->setValue("jelzet", QString(61, QLatin1Char('X'))); // the column holds 60
    // The failure reaches the caller as DbError. Neither the record nor any title row is left
    // behind, and the row set stays in Insert with what was typed, so the same row can be
    // corrected and saved.
    EXPECT_THROW(OldBookRecords(session()).save(*rows), db::DbError);
    EXPECT_EQ(db.scalar("select count(*) from rkonyv").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from rcim").toInt(), 0);
    EXPECT_EQ(rows->state(), db::RowSet::State::Insert);
    EXPECT_EQ(rows->value("fc").toString(), "Túl hosszú jelzetű könyv");

    // Corrected, the same row is saved once with its title.
    rows->setValue("jelzet", "RK 12");
    OldBookRecords(session()).save(*rows);
    EXPECT_EQ(db.scalar("select count(*) from rkonyv").toInt(), 1);
    // Exactly one record and one title row after the retry, so nothing from the failed attempt
    // remained.
    EXPECT_EQ(titleRows(1).size(), 1);
}

TEST_F(OldBookTest, ModifierIsStampedOnlyWhenBothTheLibrarianAndTheDayDiffer)
{
    struct Case {
        const char* librarian;
        QDate day;
        bool stamped;
    };
    // The third and fourth cases each differ from the creator in only one of librarian or day, and
    // neither stamps.
    const Case cases[] = {
        { "Kiss Anna", kToday, false }, // the creator on the day of creation
        { "Nagy Péter", kToday.addDays(3), true }, // another librarian on a later day
        { "Kiss Anna", kToday.addDays(3), false }, // the creator later: the rule needs both to differ
        { "Nagy Péter", kToday, false }, // another librarian the same day
    };
    for (const Case& c : cases) {
        // A fresh record per case, always created by Kiss Anna on kToday, so each case starts with
        // kvtaros2 and mdatum null.
        const int id = saveNew({ { "fc", "Stamped" } });
        auto rows = recordSet();
        OldBookSearch::run(OldBookSearch::Criterion::Key, QString::number(id), *rows);
        rows->setValue("megj", "javítva");
        // Saved under the case's librarian and day. kvtaros1 stays the creator in every case,
        // while the megj change is stored whether or not the modifier is stamped.
        OldBookRecords(session(QString::fromUtf8(c.librarian), c.day)).save(*rows);
        const QVariantMap stored = recordRow(id);
        EXPECT_EQ(stored.value("kvtaros1").toString(), "Kiss Anna");
        EXPECT_EQ(stored.value("megj").toString(), "javítva");
        if (c.stamped) {
            EXPECT_EQ(stored.value("kvtaros2").toString(), QString::fromUtf8(c.librarian)) << c.librarian;
            EXPECT_EQ(stored.value("mdatum").toDate(), c.day);
        } else {
            EXPECT_TRUE(stored.value("kvtaros2").isNull()) << c.librarian << " " << c.day.toString().toStdString();
            EXPECT_TRUE(stored.value("mdatum").isNull());
        }
    }
}

TEST_F(OldBookTest, SearchByEachCriterion)
{
    saveNew({ { "nyilvszam", "R-12" }, { "szerzo", "Kovács János" }, { "fc", "Szép históriák" } });
    saveNew({ { "nyilvszam", "R-13" }, { "szerzo", "Szabó Gyula" }, { "fc", "Csíziókönyv" } });
    // Same registration number as the first record but in lower case, and an eszerz starting like
    // the first record's author; neither brings this record into the first record's hits.
    saveNew({ { "nyilvszam", "r-12" }, { "szerzo", "Ábrahám Ádám" }, { "fc", "Gyógyító füvek" },
        { "eszerz", "Kovács J." } });
    struct Case {
        OldBookSearch::Criterion by;
        const char* text;
        QList<int> ids;
    };
    using C = OldBookSearch::Criterion;
    // RegistrationNumber wants the whole text with its case, so "R-1" finds nothing. Author and
    // Title match a lower-cased prefix of szerzo and fc, and "cs", "gy" and "sz" each find only
    // the record that starts with them. A % typed by the librarian acts as a wildcard. A Key text
    // that is no number, or too large for an int, finds nothing rather than failing.
    const Case cases[] = {
        { C::RegistrationNumber, "R-12", { 1 } }, // exact, case and all
        { C::RegistrationNumber, "R-1", {} },
        { C::Author, "kovác", { 1 } }, // typed text ending inside "cs"
        { C::Author, "KOVÁCS", { 1 } },
        { C::Author, "sz", { 2 } },
        { C::Author, "ábra", { 3 } }, // accented capitals are lowered too
        { C::Author, "k%jános", { 1 } }, // the librarian's own wildcard
        { C::Title, "cs", { 2 } },
        { C::Title, "gy", { 3 } },
        { C::Title, "szép h", { 1 } },
        { C::Key, "2", { 2 } },
        { C::Key, "két", {} },
        { C::Key, "99999999999", {} },
    };
    for (const Case& c : cases) {
        auto rows = recordSet();
        // run returns the number of hits, checked against the rows it left in the set.
        const int n = OldBookSearch::run(c.by, QString::fromUtf8(c.text), *rows);
        QList<int> ids;
        for (int i = 0; i < rows->count(); ++i)
            ids << rows->valueAt(i, "id").toInt();
        EXPECT_EQ(n, c.ids.size()) << c.text;
        EXPECT_EQ(ids, c.ids) << c.text;
    }
    // The criterion combo's captions map back to criteria.
    EXPECT_EQ(OldBookSearch::fromCaption("Nyilv. szám"), C::RegistrationNumber);
    EXPECT_EQ(OldBookSearch::fromCaption("Főcím"), C::Title);
}

// The author and title searches find what a plain lower-cased comparison finds, whatever
// Hungarian letter the typed text ends in.
TEST_F(OldBookTest, AuthorAndTitleSearchesMatchAsAPlainComparison)
{
    // Each name is stored as both author and main title with keys 1…n, so one data set serves both
    // criteria.
    const QStringList names = test::hungarianNames();
    for (int i = 0; i < names.size(); ++i)
        db.exec("insert into rkonyv (id, szerzo, fc) values (?, ?, ?)", { i + 1, names.at(i), names.at(i) });
    for (const auto by : { OldBookSearch::Criterion::Author, OldBookSearch::Criterion::Title }) {
        // The lambda reports the searched column of every hit in row order, for
        // expectPlainPrefixMatches to compare with a plain lower-cased comparison of the typed
        // text.
        test::expectPlainPrefixMatches(names, [&](const QString& typed) {
            auto rows = recordSet();
            OldBookSearch::run(by, typed, *rows);
            QStringList out;
            for (int i = 0; i < rows->count(); ++i)
                out << rows->valueAt(i, by == OldBookSearch::Criterion::Author ? "szerzo" : "fc").toString();
            return out;
        });
    }
}

TEST_F(OldBookTest, CopyValuesCarryOnlyTheNamedFilledFields)
{
    // Only six fields survive: szerzo, fc, kiadev1, kiadev2, nyomdasz and kotes. pc is dropped for
    // being empty, while id, ac, posesor and kvtaros1 are dropped although they are filled.
    const QVariantMap shown { { "id", 5 }, { "szerzo", "Kovács" }, { "fc", "Krónika" }, { "ac", "alcím" }, { "pc", "" },
        { "kiadev1", "MDCL" }, { "kiadev2", "1650" }, { "nyomdasz", "Heltai" }, { "kotes", "bőr" },
        { "posesor", "Rákóczi" }, { "kvtaros1", "Kiss Anna" } };
    EXPECT_EQ(OldBookRecords::copyValues(shown),
        (QVariantMap { { "szerzo", "Kovács" }, { "fc", "Krónika" }, { "kiadev1", "MDCL" }, { "kiadev2", "1650" },
            { "nyomdasz", "Heltai" }, { "kotes", "bőr" } }));
}

TEST_F(OldBookTest, ACopyKeepsItsKeyWhenSavedAgain)
{
    const int id = saveNew({ { "fc", "Krónika" } });
    const int first = addCopy(id, { { "lszam", 12 } });
    const int second = addCopy(id, { { "lszam", 13 } });
    // Copy keys are numbered 1, 2 for the first two copies.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    db::RowSet copies(db);
    setCopyStatements(copies);
    copies.setSelect("select * from rkvpld where id = ? order by sorszam", { id });
    copies.open();
    // Opened without appending, the current row is the first copy by sorszam, so this edits copy
    // 1.
    copies.setValue("megj", "foltos");
    // The change is made on kToday by another librarian, and the copy still gets kvtaros2 set,
    // unlike the record rule that needs the day to differ too.
    OldBookCopies(session("Nagy Péter")).stamp(copies, id);
    copies.apply();
    const QVariantMap stored = copyRow(first);
    EXPECT_EQ(stored.value("megj").toString(), "foltos");
    EXPECT_EQ(stored.value("kvtaros1").toString(), "Kiss Anna");
    EXPECT_EQ(stored.value("kvtaros2").toString(), "Nagy Péter");
    // Still two copies: the second apply updated copy 1 in place under its key.
    EXPECT_EQ(db.scalar("select count(*) from rkvpld").toInt(), 2);
}

TEST_F(OldBookTest, InventoryEntryAddsALineThenCountsFurtherUnitsUnderTheSameNumber)
{
    const int id = saveNew({ { "szerzo", "Kovács János" }, { "fc", "Krónika" }, { "kiadev2", "1650" } });
    // A book line under the same number is another register entry and stays untouched.
    db.exec("insert into lkonyv (id, doktipus, lszam, egyszam, cim) values (1, 'Könyv', 12, 1, 'Más')");
    const QVariantMap record = recordRow(id);
    const OldBookCopies copies(session());

    // lszam 12 matches the 'Könyv' line too, but that line is not taken as this copy's line.
    const int first = addCopy(
        id, { { "lbetu", "R" }, { "lszam", 12 }, { "lszam2", 3 }, { "kotszam", "1" }, { "lhely", "Raktár" } });
    // With no 'Régi könyv' line under R 12, a new line is inserted with the next free id, 1 + 1 =
    // 2. Its title, author, volume and year come from fc, szerzo, kotszam and kiadev2, and it
    // starts at one unit, present ("i"), entered today by the session's librarian.
    InventoryEntry entry = copies.enterIntoInventory(copyRow(first), record);
    EXPECT_EQ(entry.action, InventoryEntry::Action::Insert);
    EXPECT_TRUE(entry.message.isEmpty());
    QVariantMap line = db.rows("select * from lkonyv where doktipus = 'Régi könyv'").value(0);
    EXPECT_EQ(line.value("id").toInt(), 2);
    EXPECT_EQ(line.value("lbetu").toString(), "R");
    EXPECT_EQ(line.value("lszam").toInt(), 12);
    EXPECT_EQ(line.value("lszam2").toInt(), 3);
    EXPECT_EQ(line.value("cim").toString(), "Krónika");
    EXPECT_EQ(line.value("szerzo").toString(), "Kovács János");
    EXPECT_EQ(line.value("kotet").toString(), "1");
    EXPECT_EQ(line.value("megjev").toString(), "1650");
    EXPECT_EQ(line.value("egyszam").toInt(), 1);
    EXPECT_EQ(line.value("lhely").toString(), "Raktár");
    EXPECT_EQ(line.value("megvane").toString(), "i");
    EXPECT_EQ(line.value("kelet").toDate(), kToday);
    EXPECT_EQ(line.value("kvtaros1").toString(), "Kiss Anna");

    // The second volume under the same number: one line, two units, both volumes.
    const int second = addCopy(id, { { "lbetu", "R" }, { "lszam", 12 }, { "kotszam", "2" } });
    entry = OldBookCopies(session("Nagy Péter", kToday.addDays(1))).enterIntoInventory(copyRow(second), record);
    EXPECT_EQ(entry.action, InventoryEntry::Action::AddUnit);
    EXPECT_EQ(db.scalar("select count(*) from lkonyv where doktipus = 'Régi könyv'").toInt(), 1);
    line = db.rows("select * from lkonyv where id = 2").value(0);
    EXPECT_EQ(line.value("egyszam").toInt(), 2);
    EXPECT_EQ(line.value("kotet").toString(), "1+2");
    // The line keeps its entry date and creator; the change is stamped.
    EXPECT_EQ(line.value("kelet").toDate(), kToday);
    EXPECT_EQ(line.value("kvtaros1").toString(), "Kiss Anna");
    EXPECT_EQ(line.value("kvtaros2").toString(), "Nagy Péter");
    EXPECT_EQ(line.value("mdatum").toDate(), kToday.addDays(1));
    // The 'Könyv' line under the same number keeps its single unit.
    EXPECT_EQ(db.rows("select * from lkonyv where id = 1").value(0).value("egyszam").toInt(), 1);
}

TEST_F(OldBookTest, InventoryEntryWithoutNumberOrWithAnUncountedLine)
{
    const int id = saveNew({ { "fc", "Krónika" } });
    const QVariantMap record = recordRow(id);
    const OldBookCopies copies(session());

    const int unnumbered = addCopy(id, { { "kotszam", "1" } });
    // Without lszam the entry is refused with a message and nothing is written to lkonyv.
    InventoryEntry entry = copies.enterIntoInventory(copyRow(unnumbered), record);
    EXPECT_TRUE(entry.refused);
    EXPECT_EQ(entry.message, "A leltári számot meg kell adnia!");
    EXPECT_EQ(db.scalar("select count(*) from lkonyv").toInt(), 0);

    // A 'Régi könyv' line under 30 with egyszam 0 and megvane 'n'.
    db.exec("insert into lkonyv (id, doktipus, lszam, egyszam, megvane) values (1, 'Régi könyv', 30, 0, 'n')");
    const int numbered = addCopy(id, { { "lszam", 30 } });
    // A copy matching such a line gives Check with a message asking for a look in the inventory
    // book. The line is marked present, but egyszam stays 0.
    entry = copies.enterIntoInventory(copyRow(numbered), record);
    EXPECT_EQ(entry.action, InventoryEntry::Action::Check);
    EXPECT_EQ(entry.message, "Ellenőrizze a könyvet a leltárkönyvben!");
    const QVariantMap line = db.rows("select * from lkonyv where id = 1").value(0);
    EXPECT_EQ(line.value("egyszam").toInt(), 0); // still updated, not counted
    EXPECT_EQ(line.value("megvane").toString(), "i");
}

TEST_F(OldBookTest, VolumeTexts)
{
    // Volumes are joined with "+"; when either side is empty, the other is returned unchanged.
    EXPECT_EQ(OldBookCopies::joinedVolumes("1", "2"), "1+2");
    EXPECT_EQ(OldBookCopies::joinedVolumes("1+2", "3"), "1+2+3");
    EXPECT_EQ(OldBookCopies::joinedVolumes("", "2"), "2");
    EXPECT_EQ(OldBookCopies::joinedVolumes("1", ""), "1");
}

TEST_F(OldBookTest, APictureNeedsBothFieldsAndIsFoundInThePicturesFolder)
{
    // complete needs both the picture name and the file name; a file name of only a space counts
    // as missing.
    EXPECT_TRUE(Pictures::complete("Címlap", "R12.jpg"));
    EXPECT_FALSE(Pictures::complete("Címlap", " "));
    EXPECT_FALSE(Pictures::complete("", "R12.jpg"));

    const QString work = workDir.path();
    // locate looks for a bare file name in the kepek folder under the given directory and returns
    // an empty string when it is not there.
    EXPECT_EQ(Pictures::locate("R12.jpg", work), QString());
    QDir(work).mkdir("kepek");
    QFile file(QDir(work).filePath("kepek/R12.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(Pictures::locate("R12.jpg", work), QFileInfo(file).absoluteFilePath());
    // A full path is taken as given when the file is there.
    EXPECT_EQ(Pictures::locate(QFileInfo(file).absoluteFilePath(), "/nincs"), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(Pictures::locate("R13.jpg", work), QString());
}

TEST_F(OldBookTest, StatisticsCountEveryBookOfAGroupAndPrintValueAndCount)
{
    saveNew({ { "fc", "A" }, { "kiadev2", "1650" }, { "kiadas", "Kolozsvár" }, { "nyelv", "latin" } });
    saveNew({ { "fc", "B" }, { "kiadev2", "1650" }, { "kiadas", "Debrecen" }, { "nyelv", "magyar" } });
    saveNew({ { "fc", "C" }, { "kiadev2", "1580" }, { "kiadas", "Kolozsvár" }, { "nyelv", "latin" } });
    // D has a place but no year and no language, so it falls in the empty group of those two lists
    // only.
    saveNew({ { "fc", "D" }, { "kiadas", "Kolozsvár" } });

    using Group = QPair<QString, int>;
    const auto years = Statistics::list(db, Statistics::By::Year);
    // Books without a value come first, as the engine orders nulls.
    EXPECT_EQ(years, (QList<Group> { { "", 1 }, { "1580", 1 }, { "1650", 2 } }));
    EXPECT_EQ(Statistics::list(db, Statistics::By::Place), (QList<Group> { { "Debrecen", 1 }, { "Kolozsvár", 3 } }));
    EXPECT_EQ(
        Statistics::list(db, Statistics::By::Language), (QList<Group> { { "", 1 }, { "latin", 2 }, { "magyar", 1 } }));

    // The header, then value, three spaces and count per group; the empty value prints as three
    // spaces before its count.
    EXPECT_EQ(Statistics::printLines(Statistics::By::Year, years),
        (QStringList { "Kiadási év   db", "   1", "1580   1", "1650   2" }));
    const QString longPlace(120, QLatin1Char('x'));
    // A 120-character value gives a printed line of exactly 100 characters.
    EXPECT_EQ(Statistics::printLines(Statistics::By::Place, { { longPlace, 7 } }).at(1).size(), 100);
}

} // namespace
