// Year-end closing as plain code: the renumbering steps, the five-year deletion, the lists and
// the removal of old statistics, each on a small database of readers.
#include "db/DbError.h"
#include "shell/YearEnd.h"
#include "support/TestDatabase.h"

#include <map>

using namespace zentar;
using namespace zentar::shell;
using yearend::Step;

namespace {

class YearEndTest : public test::DbTest {
protected:
    // lateCode goes into keskod; every reader is placed in the Felnőtt department, with a default
    // name derived from the id.
    void addReader(int id, int number, const QString& barcode, int lateCode = 0, const QString& name = {})
    {
        db.exec("insert into olvaso (id, nyilvszam, vonalkod, nev, keskod, reszleg) values (?, ?, ?, ?, ?, 'Felnőtt')",
            { id, number, barcode, name.isEmpty() ? QStringLiteral("Olvasó %1").arg(id) : name, lateCode });
    }
    void lend(const QString& reader, const QString& copy)
    {
        // Loans refer to the reader by barcode (olvkod takes values such as "R1"), not by id.
        db.exec("insert into kolcson (olvkod, vonalkod, doktipus) values (?, ?, 'Könyv')", { reader, copy });
    }
    // Registration number by serial number; readers that are gone are missing.
    std::map<int, int> numbers()
    {
        std::map<int, int> out;
        // The map is keyed by id, so deleted readers are simply missing and renumbering shows up
        // as changed values.
        for (const QVariantMap& r : db.rows("select id, nyilvszam from olvaso order by id"))
            out[r.value("id").toInt()] = r.value("nyilvszam").toInt();
        return out;
    }
};

TEST_F(YearEndTest, FiveYearDeletionSparesReadersWithLoansOrLateCodes)
{
    // Number -4 is the oldest generation, the only one the five-year deletion considers.
    addReader(1, -4, "R1"); // loan: stays
    addReader(2, -4, "R2"); // gone
    addReader(3, -4, "R3", 2); // late code: stays
    addReader(4, -3, "R4"); // younger generation: stays
    addReader(5, -4, "R5"); // gone
    lend("R1", "K1");

    QStringList statuses;
    // found counts the three -4 readers; changed counts the two actually deleted.
    const yearend::Result result = yearend::run(db, Step::DeleteOld, [&](const QString& s) { statuses << s; });
    EXPECT_EQ(result.found, 3);
    EXPECT_EQ(result.changed, 2);
    EXPECT_EQ(numbers(), (std::map<int, int> { { 1, -4 }, { 3, -4 }, { 4, -3 } }));
    // The first status reports the number found, and the last reports the number deleted.
    EXPECT_EQ(statuses.first(), "Öt éve beiratkozott olvasók törlése - ha nincs náluk dokumentum 3");
    EXPECT_EQ(statuses.last(), "2 db törölve");
}

TEST_F(YearEndTest, StepsTwoToSixInOrderMoveEveryGenerationOneYearOn)
{
    addReader(1, 17, "A");
    addReader(2, 0, "B");
    addReader(3, -1, "C");
    addReader(4, -2, "D");
    addReader(5, -3, "E");
    // A reader at 0 with no barcode is not moved to -1, while reader 2 at 0 with a barcode is.
    addReader(6, 0, QString()); // last year's reader without a barcode stays where it is
    // The order matters: moving -3 to -4 first, then -2 to -3, and so on, moves each generation
    // exactly once. Run the other way, reader 4 would go -2 to -3 and then on to -4.
    const Step steps[] = { Step::ToMinus4, Step::ToMinus3, Step::ToMinus2, Step::ToMinus1, Step::ResetCurrent };
    const char* statuses[] = { "Négy éve beiratkozott olvasók: 1", "Három éve beiratkozott olvasók: 1",
        "Két éve beiratkozott olvasók: 1", "Tavaly beiratkozott olvasók: 1", "Aktuális évben beiratkozott olvasók: 1" };
    for (int i = 0; i < 5; ++i) {
        QStringList said;
        const yearend::Result result = yearend::run(db, steps[i], [&](const QString& s) { said << s; });
        // With one reader per generation, each step changes exactly 1.
        EXPECT_EQ(result.changed, 1) << i;
        EXPECT_EQ(said.first(), QString::fromUtf8(statuses[i]));
    }
    // Reader 1 went from 17 to 0 in the reset, while reader 6 without a barcode stayed at 0.
    EXPECT_EQ(numbers(), (std::map<int, int> { { 1, 0 }, { 2, -1 }, { 3, -2 }, { 4, -3 }, { 5, -4 }, { 6, 0 } }));
    // The next registration starts again at 1 (maximum over positive numbers plus one).
    EXPECT_EQ(db.scalar("select count(*) from olvaso where nyilvszam > 0").toInt(), 0);
}

TEST_F(YearEndTest, SharedBarcodeKeepsBothNumbersAtTheReset)
{
    // K1 is shared by two current readers; K3 is shared between a current reader and an older one.
    addReader(1, 3, "K1");
    addReader(2, 4, "K1");
    addReader(3, 5, "K2");
    addReader(4, 6, "K3");
    addReader(5, -2, "K3"); // an older reader with the same card counts too
    QStringList said;
    const yearend::Result result = yearend::run(db, Step::ResetCurrent, [&](const QString& s) { said << s; });
    // Readers whose barcode is shared keep their number; only reader 3, with a barcode of its own,
    // is reset to 0.
    EXPECT_EQ(numbers(), (std::map<int, int> { { 1, 3 }, { 2, 4 }, { 3, 0 }, { 4, 6 }, { 5, -2 } }));
    EXPECT_EQ(result.sharedBarcodes, (QStringList { "K1", "K3" }));
    EXPECT_EQ(said.last(), "Olvasók sorszámának nullázása befejeződött!");
}

// A database error in the middle of any step leaves every reader of that step as it was, and
// the step can be run again once the cause is gone.
TEST_F(YearEndTest, AnErrorInTheMiddleOfAStepLeavesItsReadersUnchanged)
{
    int id = 0;
    // There are three readers for each of -4..0 and 9 (ids 1..18), so id mod 3 = 2 hits the second
    // reader of each generation.
    for (int number : { -4, -3, -2, -1, 0, 9 }) {
        for (int i = 0; i < 3; ++i) {
            ++id;
            addReader(id, number, QStringLiteral("V%1").arg(id));
        }
    }
    // The second reader of each generation cannot be written.
    db.exec("create exception year_end_fault 'injected fault'");
    db.exec("create trigger olvaso_fault_u for olvaso before update as begin "
            "if (mod(old.id, 3) = 2) then exception year_end_fault; end");
    db.exec("create trigger olvaso_fault_d for olvaso before delete as begin "
            "if (mod(old.id, 3) = 2) then exception year_end_fault; end");
    const std::map<int, int> before = numbers();
    // Every step throws DbError, changes no reader and leaves no transaction open, so each step
    // runs in a single transaction that is rolled back on error.
    for (Step step : yearend::kSteps) {
        EXPECT_THROW(yearend::run(db, step), db::DbError) << int(step);
        EXPECT_EQ(numbers(), before) << int(step);
        EXPECT_FALSE(db.inTransaction());
    }
    db.exec("drop trigger olvaso_fault_u");
    db.exec("drop trigger olvaso_fault_d");
    // With the triggers dropped, all three -4 readers are deleted (none has a loan or late code),
    // then the three -3 readers move to -4.
    EXPECT_EQ(yearend::run(db, Step::DeleteOld).changed, 3);
    EXPECT_EQ(yearend::run(db, Step::ToMinus4).changed, 3);
}

TEST_F(YearEndTest, OldStatisticsGoBeforeJanuaryFirstFourYearsBack)
{
    // The limit is 1 January four years before the given year: 2024 gives 2020-01-01.
    EXPECT_EQ(yearend::statisticsLimit(QDate(2024, 3, 15)), QDate(2020, 1, 1));
    const QDate dates[] = { QDate(2019, 12, 31), QDate(2020, 1, 1), QDate(2023, 6, 1) };
    int n = 0;
    for (const QDate& d : dates) {
        ++n;
        db.exec("insert into forgstat (sorszam, datum, reszleg) values (?, ?, 'Felnőtt')", { n, d });
        db.exec("insert into keresstat (datum, keresolv, kerkt) values (?, 1, 1)", { d });
    }
    // Only the 2019-12-31 rows are older than the limit, one per table, hence 2; the row exactly
    // on the limit stays.
    EXPECT_EQ(yearend::deleteOldStatistics(db, QDate(2024, 3, 15)), 2);
    for (const char* table : { "forgstat", "keresstat" }) {
        EXPECT_EQ(db.scalar(QStringLiteral("select min(datum) from %1").arg(table)).toDate(), QDate(2020, 1, 1))
            << table;
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 2) << table;
    }
}

TEST_F(YearEndTest, ListLinesWithAndWithoutAddress)
{
    const QVariantMap full { { "nev", "Kiss Anna" }, { "allirsz", "6000" }, { "allvaros", "Kecskemét" },
        { "allcim", "Fő u. 1." }, { "vonalkod", "R1" }, { "nyilvszam", 0 } };
    const QVariantMap bare { { "nev", "Nagy Béla" }, { "vonalkod", "R2" }, { "nyilvszam", -4 } };
    const QVariantMap townOnly { { "nev", "Tóth Éva" }, { "allvaros", "Szeged" }, { "vonalkod", "R3" },
        { "nyilvszam", -1 } };
    // Layout: the number right-aligned in four places with a dot, two spaces, the name, three
    // spaces, postcode, town, comma, street, four spaces, barcode; missing address parts are
    // dropped with their separators.
    EXPECT_EQ(yearend::yearlyLine(1, full), "   1.  Kiss Anna   6000 Kecskemét, Fő u. 1.    R1");
    EXPECT_EQ(yearend::yearlyLine(12, bare), "  12.  Nagy Béla    R2");
    EXPECT_EQ(yearend::yearlyLine(3, townOnly), "   3.  Tóth Éva   Szeged    R3");
    // The old-reader line omits the postcode and appends the generation: 0 gives "tavaly", -4
    // gives "5 éve".
    EXPECT_EQ(yearend::oldReaderLine(1, full), "   1.  Kiss Anna   Kecskemét, Fő u. 1.    R1    tavaly");
    EXPECT_EQ(yearend::oldReaderLine(2, bare), "   2.  Nagy Béla    R2    5 éve");
}

TEST_F(YearEndTest, YearlyListTakesTheWholeYearByName)
{
    db.exec("insert into olvaso (id, nev, vonalkod, beirdatum) values (1, 'Zord Zoltán', 'Z', '2023-01-01')");
    db.exec("insert into olvaso (id, nev, vonalkod, beirdatum) values (2, 'Ábel Anna', 'A', '2023-12-31')");
    db.exec("insert into olvaso (id, nev, vonalkod, beirdatum) values (3, 'Cseh Csaba', 'C', '2024-01-01')");
    db.exec("insert into olvaso (id, nev, vonalkod, beirdatum) values (4, null, 'N', '2023-05-05')");
    // Both ends of the year are included, the next year is excluded, the reader with a null name
    // is left out, and lines are sorted by name and numbered from 1.
    EXPECT_EQ(yearend::yearlyList(db, 2023), (QStringList { "   1.  Ábel Anna    A", "   2.  Zord Zoltán    Z" }));
}

} // namespace
