/*
 * Checks the HUNMARC field mapping with no window or database involved. Each case turns tag and
 * indicator-plus-subfield pairs into one binary record, reads it back with marc::readRecords, and
 * passes it to hunmarc::apply together with a column-to-text map. The table test compares one
 * target column per case. The repeat test applies the same record twice to see which columns are
 * replaced and which grow. The last test calls the price and category helpers directly.
 */
#include "MarcRecordBuilder.h"
#include "catalogue/HunmarcImport.h"

#include <gtest/gtest.h>

using namespace zentar::catalogue;
namespace build = zentar::test::marc;

namespace {

using Fields = QList<std::pair<QByteArray, QByteArray>>;

// Builds the record bytes and reads them back, expecting exactly one record. If the read yields
// nothing, an empty marc::Record is returned, so the caller's assertions report the mismatch
// instead of front() being called on an empty list.
marc::Record recordOf(const Fields& fields)
{
    const marc::ReadResult read = marc::readRecords(build::record(fields));
    EXPECT_EQ(read.records.size(), 1u);
    return read.records.empty() ? marc::Record() : read.records.front();
}

// Takes values by copy, so a case's starting columns (such as an existing tszo) are merged into
// without touching the case table. apply fills the copy in place and the copy is returned.
hunmarc::Values imported(const Fields& fields, hunmarc::Values values = {})
{
    hunmarc::apply(recordOf(fields), values);
    return values;
}

} // namespace

TEST(HunmarcImport, FieldRules)
{
    // One expectation per case: name labels the trace, column is the key read from the resulting
    // map, and before seeds the map for cases that test appending to text already present.
    struct Case {
        const char* name;
        Fields fields;
        const char* column;
        const char* expected;
        hunmarc::Values before = {};
    };
    // Repeated fields join with '#', and subfields of one field join with ', ' or the punctuation
    // shown. Where a subfield already ends in MARC 21 punctuation, no second separator is added:
    // '$aBudapest :$bMóra,$c1990.' gives 'Budapest : Móra,' in kiadas, and the year is not part of
    // that column.
    const Case cases[] = {
        { "two 080 give both UDC numbers", { { "080", "  $a821.511.141-31" }, { "080", "  $a894.511" } }, "eto",
            "821.511.141-31#894.511" },
        { "two 650 give two subject entries, subfields joined by commas",
            { { "650", " 4$aNéprajz$zMagyarország" }, { "650", " 4$aFolklór" } }, "tszo",
            "Néprajz, Magyarország#Folklór" },
        { "260 with two places and publishers", { { "260", "  $aBudapest$bAkadémiai K.$aWien$bSpringer$c1999" } },
            "kiadas", "Budapest : Akadémiai K.. — Wien : Springer" },
        { "260 year", { { "260", "  $aBp.$c1999" } }, "kiadev", "1999" },
        { "260 printer", { { "260", "  $aBp.$eGyoma$fKner" } }, "nyomda", "Gyoma Kner" },
        { "041 other than hun stays a code", { { "041", "0 $agerhun" } }, "nyelv", "ger" },
        { "041 hun is magyar", { { "041", "0 $ahun$aeng" } }, "nyelv", "magyar" },
        { "072 category letters in order", { { "072", "  $aFC" } }, "tszo", "Jog, Vallás" },
        { "072 appends to subjects already there", { { "072", "  $a7X" } }, "tszo", "Régi, Történelem, Életrajz",
            { { "tszo", "Régi" } } },
        { "100 with dates", { { "100", "1 $aSzűcs, László,$d1950-" } }, "szerzo", "Szűcs, László, (1950-)" },
        { "100 with a title: $c and everything after it in brackets",
            { { "100", "1 $aHorthy, Miklós,$cnagybányai,$d1868-1957." } }, "szerzo",
            "Horthy, Miklós, (nagybányai, 1868-1957.)" },
        { "245 title fields", { { "245", "10$aFőcím$bAlcím$APárhuzamos$BPárh. alcím$cSzerző$eFordító" } }, "szerad",
            "Szerző ; Fordító" },
        { "245 parallel title is a capital A", { { "245", "10$aFőcím$APárhuzamos" } }, "pc", "Párhuzamos" },
        { "240 before 245 goes to the searchable titles", { { "240", "00$aEredeti cím" }, { "245", "10$aCím" } },
            "tartmeg", "Eredeti cím" },
        { "240 alone is the title", { { "240", "00$aEgyetlen cím" } }, "fc", "Egyetlen cím" },
        { "300 extent", { { "300", "  $a321 p.$bill.$c24 cm" } }, "ter", "321 p. : ill. ; 24 cm" },
        { "MARC 21 punctuation in 260 is not doubled", { { "260", "  $aBudapest :$bMóra,$c1990." } }, "kiadas",
            "Budapest : Móra," },
        { "MARC 21 punctuation in 300 is not doubled", { { "300", "  $a123 p. :$bill. ;$c24 cm." } }, "ter",
            "123 p. : ill. ; 24 cm." },
        { "440 series with part", { { "440", " 0$aSorozat$pRész$v12$x1234-5678" } }, "sc1", "Sorozat : Rész" },
        { "440 ISSN appended", { { "022", "  $a0000-0001" }, { "440", " 0$aS$x1234-5678" } }, "issn",
            "0000-0001#1234-5678" },
        { "5xx notes from $a on", { { "500", "  $aElső megj.$bfolyt." }, { "504", "  $aBibliográfia" } }, "megj",
            "Első megj. folyt.. - Bibliográfia" },
        { "6xx added subject entries", { { "600", "14$aPetőfi Sándor$d1823-1849" }, { "651", " 4$aBudapest" } }, "tmt",
            "Petőfi Sándor, 1823-1849#Budapest" },
        { "700 second indicator 0: further authors", { { "700", "10$aKiss Anna$xford." } }, "tft",
            "Kiss Anna (ford.)" },
        { "700 second indicator 1: added entries, $d in brackets", { { "700", "11$aNagy Béla$d1901-1970$eszerk." } },
            "mt", "Nagy Béla (1901-1970 szerk.)" },
        { "700 without HUNMARC indicator is an added entry", { { "700", "1 $aSzűcs, László." } }, "mt",
            "Szűcs, László." },
        { "76x notes with spaces", { { "760", "1 $tMűveltség és hagyomány$g1960" } }, "megj",
            "Műveltség és hagyomány 1960" },
        { "741 parallel title", { { "741", "0 $aMásik cím" } }, "pc", "Másik cím" },
        { "787 volume", { { "787", "0 $v2. köt." } }, "kotet", "2. köt." },
        { "020 ISBN, binding and the price as a number", { { "020", "  $a963-00-0000-1$jfűzött$c2 490 Ft" } }, "ar",
            "2490" },
    };
    // SCOPED_TRACE attaches the case name to any failure in the loop body. Only the named column
    // is compared, so other columns the same record fills are not checked here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hunmarc::Values values = imported(c.fields, c.before);
        // A missing key yields an empty QString from value(). Column names are Latin-1, while
        // expected texts hold accented UTF-8.
        EXPECT_EQ(values.value(QLatin1String(c.column)), QString::fromUtf8(c.expected));
    }
}

TEST(HunmarcImport, ReplacesSomeFieldsAndAppendsTheRepeatableOnesAgainOnASecondImport)
{
    // fc and ac come from 245 and are overwritten by the second apply. eto, megj and tszo come
    // from repeatable fields and are extended by it.
    const Fields fields = { { "080", "  $a894.511" }, { "245", "10$aCím$bAlcím" }, { "500", "  $aMegjegyzés" },
        { "650", " 4$aTárgy" } };
    // sc2 is a column this record does not fill; it must survive both imports unchanged.
    hunmarc::Values values { { QStringLiteral("sc2"), QStringLiteral("megmarad") } };
    hunmarc::apply(recordOf(fields), values);
    hunmarc::apply(recordOf(fields), values);
    EXPECT_EQ(values.value(QStringLiteral("fc")), QStringLiteral("Cím"));
    EXPECT_EQ(values.value(QStringLiteral("ac")), QStringLiteral("Alcím"));
    // Repeatable columns keep the first import's text and add the second after a separator: '#'
    // for eto and tszo, '. - ' for megj, giving 'Megjegyzés. - Megjegyzés'.
    EXPECT_EQ(values.value(QStringLiteral("eto")), QStringLiteral("894.511#894.511"));
    EXPECT_EQ(values.value(QStringLiteral("megj")), QStringLiteral("Megjegyzés. - Megjegyzés"));
    EXPECT_EQ(values.value(QStringLiteral("tszo")), QStringLiteral("Tárgy#Tárgy"));
    EXPECT_EQ(values.value(QStringLiteral("sc2")), QStringLiteral("megmarad"));
    // Nothing the record does not carry is touched, and no empty separator is added.
    EXPECT_FALSE(values.contains(QStringLiteral("szerzo")));
}

TEST(HunmarcImport, PriceNumbersAndCategoryWords)
{
    // Pairs of raw price text and the number priceNumber must extract. Blanks inside the number
    // are dropped, a decimal comma becomes a dot, and currency text before or after is ignored;
    // for example 'Ft 1 200,50' gives '1200.50'. Text with no digits, such as a binding word,
    // gives an empty string.
    const std::pair<const char*, const char*> prices[] = { { "2500 Ft", "2500" }, { "$12.95", "12.95" },
        { "Ft 1 200,50", "1200.50" }, { "fűzött", "" }, { "12,5 EUR", "12.5" } };
    for (const auto& [text, number] : prices)
        EXPECT_EQ(hunmarc::priceNumber(QString::fromUtf8(text)), QString::fromUtf8(number)) << text;
    // The input mixes letters with a blank and other characters, and the expected three-word list
    // fixes how categoryWords splits and maps them, in input order.
    EXPECT_EQ(hunmarc::categoryWords(QStringLiteral("F C?1")),
        (QStringList { QStringLiteral("Jog"), QStringLiteral("Vallás"), QStringLiteral("Irodalom") }));
}
