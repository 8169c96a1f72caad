// The inventory book's statements, files and printed layouts, checked on a real database.
#include "registers/InventoryBook.h"
#include "reports/Formats.h"
#include "reports/InventoryBookReports.h"
#include "support/HungarianNames.h"
#include "support/TestDatabase.h"

#include <QFile>

using namespace zentar;
namespace ib = zentar::registers::inventorybook;

namespace {

// Checks the inventory book's text helpers (export fields, accession lines, decimal text, location
// patterns, totals) directly, and its list, accession, breakdown and search statements by running
// them on rows inserted into the DbTest database. The fixture turns a column-to-value map into a
// bound insert into lkonyv. It runs each ib::Statement with its own SQL and parameters, and
// reduces the result rows to their lszam values, so tests compare order as well as membership. The
// report tests build row maps in memory and check the page lines the portrait and landscape
// layouts produce, above all where the totals appear.
ib::ListRequest request(const QString& type, ib::ListBy by, const QString& value = {})
{
    ib::ListRequest r;
    r.type = type;
    r.by = by;
    r.value = value;
    return r;
}

// An unopenable file gives empty bytes, so a missing export fails the comparison with the
// non-empty golden file instead of stopping the test.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds row insertion, statement running and number extraction to the DbTest fixture, which
// supplies db and workDir.
class InventoryBookTest : public test::DbTest {
protected:
    // Inserts one lkonyv line from column -> value pairs.
    void addLine(const QVariantMap& values)
    {
        // The three lists are filled in one pass over the map, so each column lines up with its
        // "?" and its value. For example {cim, id} gives "insert into lkonyv (cim,id) values
        // (?,?)" with two bound values, and no value is ever pasted into the SQL text.
        QStringList columns;
        QStringList marks;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db.exec(QStringLiteral("insert into lkonyv (%1) values (%2)").arg(columns.join(','), marks.join(',')), params);
    }
    // Runs exactly the SQL and parameter list the statement builder produced, so the tests
    // exercise the binding too.
    QList<QVariantMap> run(const ib::Statement& s) { return db.rows(s.sql, s.params); }
    // Keeps each row's lszam in result order; a missing or null lszam reads as 0.
    QList<qint64> numbers(const QList<QVariantMap>& rows)
    {
        QList<qint64> out;
        for (const QVariantMap& row : rows)
            out << row.value("lszam").toLongLong();
        return out;
    }
};

TEST(InventoryBookText, ExportFieldRules)
{
    EXPECT_EQ(ib::exportHeader(),
        "doktipus|lbetu|lszam|lszam2|kelet|szerzo|cim|kotet|kiadev|egysszam|szakj|raktj|beszmod|ar|pnem|gynyt|lhely");
    // Every field empty: seventeen bars.
    EXPECT_EQ(ib::exportLine({}), QString(17, QLatin1Char('|')));
    // Each case sets one column and checks only that column's field. The expected empty fields are
    // zero or negative prices, a null double, a zero number, negative units, and dates up to
    // 2000-01-01. A fraction is written with a decimal comma.
    struct Case {
        const char* column;
        QVariant value;
        const char* field; // what the export writes
    } cases[] = {
        { "ar", QVariant(0.0), "" },
        { "ar", QVariant(QMetaType(QMetaType::Double)), "" },
        { "ar", QVariant(-5.0), "" },
        { "ar", QVariant(1500.0), "1500" },
        { "ar", QVariant(12.5), "12,5" },
        { "kelet", QVariant(QDate(2000, 1, 1)), "" },
        { "kelet", QVariant(QDate(1999, 12, 31)), "" },
        { "kelet", QVariant(QDate(2000, 1, 2)), "2000.01.02." },
        { "lszam", QVariant(0), "" },
        { "lszam", QVariant(42), "42" },
        { "egyszam", QVariant(-1), "" },
    };
    // The header gives each field's position, so the loop finds the checked field by name instead
    // of by a fixed index.
    const QStringList order = ib::exportHeader().split('|');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QStringList fields = ib::exportLine({ { QString::fromLatin1(c.column), c.value } }).split('|');
        // The stored column "egyszam" is written under the header name "egysszam", so only that
        // name is translated before the lookup.
        const QString name = QString::fromLatin1(c.column) == "egyszam" ? "egysszam" : QString::fromLatin1(c.column);
        EXPECT_EQ(fields.at(order.indexOf(name)), QString::fromUtf8(c.field));
    }
}

TEST(InventoryBookText, AccessionLineLayout)
{
    // Fields are joined by two spaces. An empty or absent notation still leaves an empty leading
    // field, so the line starts with two spaces, and a zero number is left out. The isbn value is
    // split on "#", each part written as "ISBN " plus the part, and the binding follows the first
    // ISBN after four spaces.
    struct Case {
        QVariantMap row;
        const char* line;
    } cases[] = {
        { { { "szakj", "894.511" }, { "raktj", "G 24" }, { "szerzo", "Gárdonyi Géza" }, { "fc", "Egri csillagok" },
              { "isbn", "963-11-1234-5" }, { "kotes", "fűzött" }, { "lbetu", "A" }, { "lszam", 12 },
              { "lhely", "Olvasóterem" } },
            "894.511  G 24  Gárdonyi Géza  Egri csillagok  ISBN 963-11-1234-5    fűzött  A  12  Olvasóterem" },
        // No notation: the line begins with two spaces.
        { { { "szakj", "" }, { "raktj", "K 11" }, { "fc", "Cím" } }, "  K 11  Cím" },
        { { { "fc", "Cím" }, { "lszam", 0 } }, "  Cím" },
        // Two ISBNs: two fields; the binding follows the first after four spaces.
        { { { "szakj", "5" }, { "isbn", "963 1#963 2" }, { "kotes", "kötött" } },
            "5  ISBN 963 1    kötött  ISBN 963 2" },
        { { { "szakj", "5" }, { "isbn", "963 1#963 2" } }, "5  ISBN 963 1  ISBN 963 2" },
        // No ISBN: the binding alone.
        { { { "szakj", "5" }, { "kotes", "kötve" }, { "lszam", 3 } }, "5  kötve  3" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ib::accessionLine(c.row), QString::fromUtf8(c.line));
}

// Whole values have no fraction, the separator is a comma, and 0.1 + 0.2 must come out as "0,3",
// so the text is rounded rather than showing floating-point noise. Large values stay in plain
// digits.
TEST(InventoryBookText, DecimalForms)
{
    EXPECT_EQ(reports::decimalText(1500), "1500");
    EXPECT_EQ(reports::decimalText(12.5), "12,5");
    EXPECT_EQ(reports::decimalText(0.1 + 0.2), "0,3");
    EXPECT_EQ(reports::decimalText(123456789.25), "123456789,25");
    EXPECT_EQ(reports::decimalText(0), "0");
}

// Below 20 characters the name gets a trailing "%" for a prefix match. At 20 or more it is cut to
// 20 characters with no "%", so it matches only a location equal to those 20. An empty name and
// the whole-library value give an empty pattern.
TEST(InventoryBookText, LocationPatternCutsTheNameWithItsPercentToTwentyCharacters)
{
    const QString nineteen = QStringLiteral("Olvasóterem emelet1"); // 19 characters
    const QString twenty = QStringLiteral("Olvasóterem emelet 1"); // 20
    // The cut counts QString characters, so the sample lengths are asserted first; each accented
    // letter here counts as one.
    ASSERT_EQ(nineteen.size(), 19);
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(ib::locationPattern(QString()), QString());
    EXPECT_EQ(ib::locationPattern(ib::wholeLibrary()), QString());
    EXPECT_EQ(ib::locationPattern("Olvasó"), "Olvasó%");
    EXPECT_EQ(ib::locationPattern(nineteen), nineteen + "%");
    EXPECT_EQ(ib::locationPattern(twenty), twenty);
    EXPECT_EQ(ib::locationPattern(twenty + " hátsó"), twenty);
}

// The four lines cover a fully filled line; a 2000-01-01 date with zero units, a zero price and a
// non-exported jegyzet column; an AV line with a 12,5 price; and a line with a letter and a
// semicolon in its title.
TEST_F(InventoryBookTest, ExportWritesTheWholeBookAsTheGoldenFile)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 12 }, { "kelet", QDate(2024, 3, 15) },
        { "szerzo", "Gárdonyi Géza" }, { "cim", "Egri csillagok" }, { "megjev", "2005" }, { "egyszam", 1 },
        { "szakj", "894.511" }, { "raktj", "G 24" }, { "beszmod", "Ajándék" }, { "ar", 1500.0 }, { "pnem", "HUF" },
        { "gynyt", "2024/1" }, { "lhely", "Olvasóterem" } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lbetu", "B" }, { "lszam", 3 }, { "lszam2", 2 },
        { "kelet", QDate(2000, 1, 1) }, { "szerzo", "Őry Ödön" }, { "cim", "Tűzvész" }, { "kotet", "2. köt." },
        { "megjev", "1999" }, { "egyszam", 0 }, { "ar", 0.0 }, { "pnem", "Ft" }, { "gynyt", "1999/4" },
        { "jegyzet", "nem exportált" } });
    addLine({ { "id", 3 }, { "doktipus", "AV" }, { "lszam", 1 }, { "kelet", QDate(2000, 1, 2) },
        { "cim", "Film a várról" }, { "egyszam", 2 }, { "ar", 12.5 } });
    addLine({ { "id", 4 }, { "doktipus", "Könyv" }, { "lbetu", "A" }, { "lszam", 7 }, { "cim", "Ütközet; ár" },
        { "egyszam", 1 } });

    const QString path = workDir.filePath("leltarkonyv.txt");
    QString error;
    // exportBook returns the number of lines written and passes a failure message through the
    // error pointer, which the assertion prints.
    EXPECT_EQ(ib::exportBook(db, path, &error), 4) << error.toStdString();
    EXPECT_EQ(fileBytes(path), fileBytes(ZENTAR_FIXTURES_DIR "/leltarkonyv.txt"));
}

// Four rows: three Könyv and one AV. The lots "2024/1" and "2024/10" both exist, so the lot test
// also shows that "2024/1" does not match "2024/10".
TEST_F(InventoryBookTest, ListStatementsSelectByLotRangeAndDeletionInBothOrders)
{
    addLine({ { "id", 1 }, { "doktipus", "Könyv" }, { "lszam", 30 }, { "cim", "Alma" }, { "gynyt", "2024/1" } });
    addLine({ { "id", 2 }, { "doktipus", "Könyv" }, { "lszam", 10 }, { "cim", "Cseresznye" }, { "gynyt", "2024/1" },
        { "tnyt", "2024/9" } });
    addLine({ { "id", 3 }, { "doktipus", "Könyv" }, { "lszam", 20 }, { "cim", "Barack" }, { "gynyt", "2024/10" } });
    addLine({ { "id", 4 }, { "doktipus", "AV" }, { "lszam", 15 }, { "cim", "Dió" }, { "gynyt", "2024/1" } });

    ib::ListRequest lot = request("Könyv", ib::ListBy::AccessionLot, "2024/1");
    // The default order is by inventory number: 10 before 30.
    EXPECT_EQ(numbers(run(ib::listStatement(lot))), (QList<qint64> { 10, 30 }));
    lot.order = ib::ListOrder::Title;
    // Title order puts "Alma" (30) before "Cseresznye" (10).
    EXPECT_EQ(numbers(run(ib::listStatement(lot))), (QList<qint64> { 30, 10 }));

    ib::ListRequest range = request("Könyv", ib::ListBy::InventoryNumber);
    range.from = 10;
    range.to = 20;
    // Both ends are inclusive, and 15 is an AV line, so 10..20 gives exactly 10 and 20.
    EXPECT_EQ(numbers(run(ib::listStatement(range))), (QList<qint64> { 10, 20 }));
    range.to.reset(); // an open end
    EXPECT_EQ(numbers(run(ib::listStatement(range))), (QList<qint64> { 10, 20, 30 }));

    // DeletionLot matches tnyt, which only the line numbered 10 has.
    EXPECT_EQ(
        numbers(run(ib::listStatement(request("Könyv", ib::ListBy::DeletionLot, "2024/9")))), (QList<qint64> { 10 }));
    // The value is bound, never pasted into the statement.
    EXPECT_TRUE(run(ib::listStatement(request("Könyv", ib::ListBy::AccessionLot, "x' or '1'='1"))).isEmpty());
    // No document type (nothing chosen and nothing used before): an empty list.
    EXPECT_TRUE(run(ib::listStatement(request(QString(), ib::ListBy::AccessionLot, "2024/1"))).isEmpty());
}

TEST_F(InventoryBookTest, ListByLocationMatchesByPrefixAndByTheFirstTwentyCharacters)
{
    const QString twenty = QStringLiteral("Kézikönyvtár emelet1"); // exactly 20 characters
    const QString longer = twenty + QStringLiteral(" hátsó");
    ASSERT_EQ(twenty.size(), 20);
    const struct {
        int lszam;
        QString lhely;
    } lines[] = { { 1, "Olvasóterem" }, { 2, "Olvasóterem 2" }, { 3, "Gyerekkönyvtár" }, { 4, twenty }, { 5, longer },
        { 6, QString() } };
    for (const auto& l : lines) {
        addLine({ { "id", l.lszam }, { "doktipus", "Könyv" }, { "lszam", l.lszam }, { "gynyt", "2024/1" },
            { "lhely", l.lhely.isEmpty() ? QVariant() : QVariant(l.lhely) } });
    }
    // The type and lot stay fixed, so only the location decides which lines are listed.
    auto listed = [&](const QString& location) {
        ib::ListRequest r = request("Könyv", ib::ListBy::AccessionLot, "2024/1");
        r.location = location;
        return numbers(run(ib::listStatement(r)));
    };
    EXPECT_EQ(listed("Olvasóterem"), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(listed("Olvasó"), (QList<qint64> { 1, 2 }));
    EXPECT_EQ(listed(twenty), (QList<qint64> { 4 }));
    // A longer name is cut to 20 characters without "%": only the line holding exactly those 20.
    EXPECT_EQ(listed(longer), (QList<qint64> { 4 }));
    // The whole library includes the line without a location.
    EXPECT_EQ(listed(ib::wholeLibrary()), (QList<qint64> { 1, 2, 3, 4, 5, 6 }));
}

// Four rows are counted, including the all-null one. Units add 2 + 1 = 3 because 0 and null add
// nothing. Value adds 1000.5 + 12 = 1012.5, skipping -20 and null, and is shown with a decimal
// comma and "Ft".
TEST_F(InventoryBookTest, TotalsCountRowsAndAddOnlyPositiveUnitsAndPrices)
{
    const ib::Totals t = ib::totals({ { { "egyszam", 2 }, { "ar", 1000.5 } }, { { "egyszam", 0 }, { "ar", -20.0 } },
        { { "egyszam", QVariant() }, { "ar", QVariant() } }, { { "egyszam", 1 }, { "ar", 12.0 } } });
    EXPECT_EQ(t.rowsText(), "Találatok száma: 4 db");
    EXPECT_EQ(t.unitsText(), "Egységszám: 3 db");
    EXPECT_EQ(t.valueText(), "Érték: 1012,5 Ft");
}

TEST_F(InventoryBookTest, BothLayoutsSumUnitsAndPricesOnTheLastPage)
{
    QList<QVariantMap> rows;
    double sum = 0;
    // 150 rows: every tenth has null units and every seventh a null price, so both totals must
    // skip nulls across page breaks.
    for (int i = 1; i <= 150; ++i) {
        QVariantMap row { { "lszam", i }, { "szerzo", QStringLiteral("Szerző %1").arg(i) },
            { "cim", QStringLiteral("Cím %1").arg(i) }, { "kelet", QDate(2024, 3, 15) },
            { "egyszam", i % 10 == 0 ? QVariant() : QVariant(2) }, { "ar", i % 7 == 0 ? QVariant() : QVariant(100.25) },
            { "pnem", "HUF" }, { "lhely", "Olvasóterem" } };
        // Adds to the expected sum under the same condition that gave the row a price.
        if (i % 7 != 0)
            sum += 100.25;
        rows << row;
    }
    // 15 of the 150 rows have null units, which leaves 135 rows of 2 units each: 270.
    const QString units = QString::number(135 * 2);
    // Formatted through decimalText, so the expected text matches the layout's number format.
    const QString money = reports::decimalText(sum);
    const QString heading = QStringLiteral("Petőfi Gimnázium       Olvasóterem");

    // Every portrait page repeats the heading as its first line and carries the caption. The total
    // and the signature line appear only on the last page.
    const auto portrait = reports::inventorybook::portrait(heading, rows);
    ASSERT_GE(portrait.pages.size(), 2);
    EXPECT_EQ(portrait.orientation, QPageLayout::Portrait);
    for (const auto& page : portrait.pages) {
        EXPECT_EQ(page.lines().at(0), heading);
        EXPECT_TRUE(page.lines().contains(reports::inventorybook::portraitCaption()));
    }
    EXPECT_FALSE(portrait.pages.first().contains("Összesen:"));
    const QStringList last = portrait.pages.last().lines();
    EXPECT_TRUE(last.contains(QStringLiteral("Összesen: %1 %2").arg(units, money))) << last.join('\n').toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("átadó átvevő")));
    // A detail line: number, author, title, units, price and currency, location.
    EXPECT_EQ(portrait.pages.first().lines().at(3), QStringLiteral("1 Szerző 1 Cím 1 2 100,25 HUF Olvasóterem"));

    // Landscape pages start with the two caption lines and end with a footer line that begins with
    // the heading. The last page shows the money total on one line and the units on the next.
    const auto landscape = reports::inventorybook::landscape(heading, rows);
    ASSERT_GE(landscape.pages.size(), 2);
    EXPECT_EQ(landscape.orientation, QPageLayout::Landscape);
    EXPECT_EQ(landscape.pages.first().lines().mid(0, 2),
        (QStringList { reports::inventorybook::landscapeCaption1(), reports::inventorybook::landscapeCaption2() }));
    for (const auto& page : landscape.pages)
        EXPECT_TRUE(page.lines().last().startsWith(heading + " ")) << page.lines().last().toStdString();
    EXPECT_TRUE(landscape.pages.first().lines().last().endsWith("ZENTAR Többnyelvű Integrált Könyvtári Rendszer"));
    const QStringList lastLandscape = landscape.pages.last().lines();
    const int at = lastLandscape.indexOf(QStringLiteral("Összesen: %1").arg(money));
    ASSERT_GE(at, 0) << lastLandscape.join('\n').toStdString();
    EXPECT_EQ(lastLandscape.at(at + 1), units);
    // A row takes two lines: the first with the date in full ("yyyy.mm.dd."), the author under it.
    const QStringList first = landscape.pages.first().lines();
    EXPECT_EQ(first.at(2), QStringLiteral("1 2024.03.15. Cím 1 100,25 HUF Olvasóterem"));
    EXPECT_EQ(first.at(3), QStringLiteral("Szerző 1 2"));
}

// Two titles with four copies. Copies with beszdatum "2024" and "2024.05.02." match the year 2024;
// the 2023 copy and the AV title's copy do not. The result is ordered by inventory number, and
// each row carries the title's szakj, szerzo and fc, so accessionLine can be built from it.
TEST_F(InventoryBookTest, AccessionListStatementMatchesTheYearAndTheDocumentType)
{
    db.exec("insert into konyv (id, doktipus, szakj, szerzo, fc) values (1, 'Könyv', '894', 'Jókai Mór', 'Az arany "
            "ember')");
    db.exec("insert into konyv (id, doktipus, fc) values (2, 'AV', 'Film')");
    db.exec("insert into kpld (sorszam, id, lbetu, lszam, beszdatum) values (1, 1, 'A', 20, '2024')");
    db.exec("insert into kpld (sorszam, id, lszam, beszdatum) values (2, 1, 5, '2024.05.02.')");
    db.exec("insert into kpld (sorszam, id, lszam, beszdatum) values (3, 1, 6, '2023')");
    db.exec("insert into kpld (sorszam, id, lszam, beszdatum) values (4, 2, 7, '2024')");
    const QList<QVariantMap> rows = run(ib::accessionStatement(2024, "Könyv"));
    EXPECT_EQ(numbers(rows), (QList<qint64> { 5, 20 }));
    EXPECT_EQ(ib::accessionLine(rows.at(1)), "894  Jókai Mór  Az arany ember  A  20");
}

// The lhely rows supply the locations. For 2024, "Olvasóterem" gets 2 + 1 = 3 and "Gyerekkönyvtár"
// 3 + 0 = 3, and the name over twenty characters shows 0 while its 5 units still reach the total.
// The line without a location adds nothing, giving 3 + 3 + 5 = 11. "2023/1" and "12024/1" are not
// lots of 2024. The cells come out in alphabetical order, not insertion order.
TEST_F(InventoryBookTest, LocationBreakdownCountsTheYearsLotsByTheFirstTwentyCharacters)
{
    const QString twenty = QStringLiteral("Kézikönyvtár emelet1");
    const QString longer = twenty + QStringLiteral(" hátsó");
    for (const QString& name : { QStringLiteral("Olvasóterem"), QStringLiteral("Gyerekkönyvtár"), longer })
        db.exec("insert into lhely (lhely) values (?)", { name });
    int id = 0;
    // Each call inserts one lkonyv line with the next id; an empty location is stored as NULL.
    auto line = [&](const char* gynyt, const QString& lhely, const QVariant& egyszam) {
        addLine({ { "id", ++id }, { "gynyt", gynyt }, { "lhely", lhely.isEmpty() ? QVariant() : QVariant(lhely) },
            { "egyszam", egyszam } });
    };
    line("2024/1", "Olvasóterem", 2);
    line("2024/12", "Olvasóterem", 1);
    line("2024/2", "Gyerekkönyvtár", 3);
    line("2024/2", "Gyerekkönyvtár", 0); // no units
    line("2024/2", QString(), 4); // no location
    line("2024/3", longer, 5); // a name over 20 characters never receives counts, the total does
    line("2023/1", "Olvasóterem", 7); // another year
    line("12024/1", "Olvasóterem", 9);

    const ib::Breakdown b = ib::locationBreakdown(ib::locations(db, false), run(ib::breakdownStatement(2024)));
    EXPECT_EQ(b.cells(),
        (QList<QStringList> {
            { "Gyerekkönyvtár", "3" }, { longer, "0" }, { "Olvasóterem", "3" }, { "Összesen:", "11" } }));
}

// "Adatbevitel" finds lines by the beginning of the author and by a part of the title, as a plain
// lower-cased comparison does, whatever Hungarian letter the typed text ends in.
TEST_F(InventoryBookTest, AuthorAndTitleSearchesMatchAsAPlainComparison)
{
    // Each name becomes both an author and the title "A " plus the name, so one row set serves
    // both searches.
    const QStringList names = test::hungarianNames();
    for (int i = 0; i < names.size(); ++i)
        addLine({ { "id", i + 1 }, { "lszam", i + 1 }, { "doktipus", "Könyv" }, { "szerzo", names.at(i) },
            { "cim", QStringLiteral("A ") + names.at(i) } });
    auto found = [&](ib::SearchBy by, const QString& typed, const char* column) {
        QStringList out;
        for (const QVariantMap& row : run(ib::searchStatement("Könyv", by, typed)))
            out << row.value(QString::fromLatin1(column)).toString().mid(by == ib::SearchBy::Title ? 2 : 0);
        return out;
    };
    test::expectPlainPrefixMatches(names, [&](const QString& typed) { return found(ib::SearchBy::Author, typed, "szerzo"); });
    // A title part that starts a name is found exactly in the titles holding it.
    for (const char* typed : { "sz", "s", "cs", "gy", "y", "zs", "dz", "ny", "ty", "ly", "ssz" }) {
        QStringList expected;
        for (const QString& name : names)
            if (name.toLower().contains(QString::fromUtf8(typed)))
                expected << name;
        QStringList got = found(ib::SearchBy::Title, QString::fromUtf8(typed), "cim");
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << typed;
    }
}

} // namespace

