/*
 * Tests catalogue search: the fixture writes records into konyv with their author and title index
 * rows and copies into kpld, then checks the record ids, columns and values of the HitList that
 * search(db, SearchRequest) returns. Many tests take runStatement(db, searchStatement(r)) as the
 * reference and require search to give the same rows in the same order, under paging limits set
 * through PagingGuard. Hits come only from records with copies, one per location and volume, so a
 * record can appear more than once. Other tests cover search texts rebuilt when an older file is
 * opened, the audiobook and newest lists, and the search window's listing and saving.
 */
#include "catalogue/RecordIndex.h"
#include "db/Database.h"
#include "platform/MenuActions.h"
#include "retrieval/CatalogueQuery.h"
#include "retrieval/SearchWindow.h"
#include "retrieval/TitleKey.h"
#include "support/HungarianNames.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace zentar;
using namespace zentar::retrieval;

namespace {

// A small catalogue written the way the cataloguing windows write it: records, copies and the
// author and title index rows derived from the record.
SearchRequest request(Criterion criterion, const QString& text)
{
    // Only criterion and text are set; second value, location and match type keep their defaults.
    SearchRequest r;
    r.criterion = criterion;
    r.text = text;
    return r;
}

// The language search's paging limits for one block, the defaults back after it.
struct PagingGuard {
    // Sets the process-wide paging for the guard's scope; the destructor sets the default
    // ListPaging(), not the value in force before, so one guard at a time is expected.
    explicit PagingGuard(const ListPaging& paging) { setListPaging(paging); }
    ~PagingGuard() { setListPaging(ListPaging()); }
};

class CatalogueSearchTest : public test::DbTest {
protected:
    // Gives the record the next id (1, 2, … within a test) and Könyv as doktipus unless set,
    // inserts every field into konyv with bound values, then writes the author and title index
    // rows that bookRecordIndex derives from the same fields.
    int addRecord(QVariantMap fields)
    {
        const int id = ++lastRecord_;
        fields.insert(QStringLiteral("id"), id);
        if (!fields.contains(QStringLiteral("doktipus")))
            fields.insert(QStringLiteral("doktipus"), QStringLiteral("Könyv"));
        QStringList names;
        QStringList marks;
        db::Params values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db.exec(QStringLiteral("insert into konyv (%1) values (%2)").arg(names.join(','), marks.join(',')), values);
        catalogue::writeRecordIndex(
            db, id, fields.value(QStringLiteral("doktipus")).toString(), catalogue::bookRecordIndex(fields));
        return id;
    }
    // Adds one copy with the next sorszam; an empty barcode is stored as null rather than empty
    // text, and beszdatum is always 2024.
    void addCopy(int id, int lszam, const QString& lhely = QStringLiteral("Felnőtt"), const QString& barcode = {},
        const QString& status = QStringLiteral("3 hét"))
    {
        db.exec(QStringLiteral("insert into kpld (sorszam, id, lszam, lhely, vonalkod, statusz, beszdatum) "
                               "values (?, ?, ?, ?, ?, ?, '2024')"),
            { ++lastCopy_, id, lszam, lhely, barcode.isEmpty() ? QVariant() : QVariant(barcode), status });
    }
    // Record ids in hit order; a record hit at two locations appears twice.
    QList<int> ids(const HitList& hits) const
    {
        QList<int> out;
        for (int row = 0; row < hits.count(); ++row)
            out << hits.recordId(row);
        return out;
    }
    // The braced SearchRequest takes criterion, text, second value, location and match type in
    // that order; a default location stays empty.
    QList<int> find(Criterion criterion, const QString& text, MatchType match = MatchType::Substring,
        const QString& second = {}, const QString& location = {})
    {
        return ids(search(db, SearchRequest { criterion, text, second, location, match }));
    }

    int lastRecord_ = 0;
    int lastCopy_ = 0;
};

TEST_F(CatalogueSearchTest, ARecordWithoutCopiesIsNeverFound)
{
    const QVariantMap fields = { { "szerzo", "Kovács Anna" }, { "fc", "Kertek könyve" }, { "tszo", "kertészet" },
        { "kiadas", "Budapest : Kertkiadó" }, { "kiadev", "1990" }, { "nyomda", "Kertnyomda" }, { "eto", "635" },
        { "isbn", "963-11-1" }, { "issn", "1111-2222" }, { "tmt", "Kertváros" }, { "nyelv", "magyar" } };
    // Two records with the same fields, only the first with a copy, so each criterion below must
    // return that one id alone.
    const int held = addRecord(fields);
    addCopy(held, 5, QStringLiteral("Felnőtt"), QStringLiteral("B5"));
    addRecord(fields); // no copies

    const QList<std::pair<Criterion, QString>> cases = { { Criterion::Author, "kovács" },
        { Criterion::Title, "kertek" }, { Criterion::Subject, "kertészet" }, { Criterion::Publication, "kertkiadó" },
        { Criterion::Year, "1990" }, { Criterion::Printer, "kertnyomda" }, { Criterion::Udc, "635" },
        { Criterion::Isbn, "963-11" }, { Criterion::Issn, "1111" }, { Criterion::Tmt, "kertváros" },
        { Criterion::Language, "magyar" }, { Criterion::InventoryNumber, "5" }, { Criterion::Barcode, "B5" } };
    // InventoryNumber 5 and Barcode B5 can match only the copy's lszam and vonalkod, since the
    // record holds neither.
    for (const auto& [criterion, text] : cases)
        EXPECT_EQ(find(criterion, text), QList<int> { held }) << int(criterion);
}

TEST_F(CatalogueSearchTest, CopiesAtTwoLocationsListTwiceEverywhereAndOnceAtOne)
{
    const int id = addRecord({ { "szerzo", "Fekete István" }, { "fc", "Vuk" } });
    addCopy(id, 1, QStringLiteral("Felnőtt"));
    addCopy(id, 2, QStringLiteral("Felnőtt"));
    addCopy(id, 3, QStringLiteral("Gyerek"));

    // Three copies at two locations give two hits, not three: the two Felnőtt copies make one hit.
    EXPECT_EQ(find(Criterion::Author, "fekete", MatchType::Prefix, {}, kEverywhere), (QList<int> { id, id }));
    EXPECT_EQ(find(Criterion::Title, "vuk", MatchType::Exact, {}, QStringLiteral("Gyerek")), QList<int> { id });
    // Restricting to Gyerek keeps the one hit there, with its lhely, in this criterion's 12
    // columns.
    const HitList hits
        = search(db, { Criterion::Author, "fekete", {}, QStringLiteral("Gyerek"), MatchType::Substring });
    ASSERT_EQ(hits.count(), 1);
    EXPECT_EQ(hits.value(0, "lhely").toString(), QStringLiteral("Gyerek"));
    EXPECT_EQ(hits.columns.size(), 12);
}

// A record found under two of its headings, with two copies at one location, is one hit per
// location whatever the match type; the hit shows the first heading found.
TEST_F(CatalogueSearchTest, ARecordFoundUnderSeveralHeadingsIsOneHitPerLocation)
{
    const int id = addRecord({ { "szerzo", "Kovács János" }, { "fc", "Kovácsok könyve" }, { "ac", "kovácsmesterség" },
        { "tft", "Kovács Jánosné" }, { "mt", "Kovács Péter" } });
    addCopy(id, 1, QStringLiteral("Felnőtt"));
    addCopy(id, 2, QStringLiteral("Felnőtt"));
    const int other = addRecord({ { "szerzo", "Kovács Anna" }, { "fc", "Más" } });
    addCopy(other, 3, QStringLiteral("Felnőtt"));
    struct Case {
        Criterion criterion;
        const char* text;
        MatchType match;
    };
    // Each search matches the record under more than one of its headings, yet it must come back
    // exactly once at its one location.
    for (const Case& c : { Case { Criterion::Author, "Kovács", MatchType::Substring },
             Case { Criterion::Author, "kovács", MatchType::Prefix },
             Case { Criterion::Author, "kovács j", MatchType::Prefix },
             Case { Criterion::Title, "kovács", MatchType::Substring } }) {
        SCOPED_TRACE(c.text);
        QList<int> found = find(c.criterion, QString::fromUtf8(c.text), c.match);
        EXPECT_EQ(found.count(id), 1);
    }
    // With a Gyerek copy added, the prefix search gives one hit per location, Felnőtt first and
    // then Gyerek; Kovács Anna does not match kovács j.
    addCopy(id, 4, QStringLiteral("Gyerek"));
    const HitList hits = search(db, { Criterion::Author, "kovács j", {}, kEverywhere, MatchType::Prefix });
    ASSERT_EQ(hits.count(), 2);
    EXPECT_EQ(hits.value(0, "szerzo").toString(), QStringLiteral("Kovács János"));
    EXPECT_EQ(hits.value(0, "lhely").toString(), QStringLiteral("Felnőtt"));
    EXPECT_EQ(hits.value(1, "lhely").toString(), QStringLiteral("Gyerek"));
}

TEST_F(CatalogueSearchTest, TheThreeMatchTypes)
{
    QMap<QString, int> byHeading;
    // Five records whose title and subject are both the heading; each copy's lszam is the record
    // id.
    for (const char* heading : { "Kert", "kertészet", "a kert titkai", "gyümölcs", "KERT" }) {
        const int id = addRecord({ { "fc", QString::fromUtf8(heading) }, { "tszo", QString::fromUtf8(heading) } });
        addCopy(id, id);
        byHeading.insert(QString::fromUtf8(heading), id);
    }
    auto subjects = [&](MatchType match) {
        QSet<QString> found;
        for (int id : find(Criterion::Subject, "kert", match))
            found << byHeading.key(id);
        return found;
    };
    // Exact ignores only case (Kert, KERT); Prefix adds kertészet; Substring adds a kert titkai,
    // where kert is inside.
    EXPECT_EQ(subjects(MatchType::Exact), (QSet<QString> { "Kert", "KERT" }));
    EXPECT_EQ(subjects(MatchType::Prefix), (QSet<QString> { "Kert", "KERT", "kertészet" }));
    EXPECT_EQ(subjects(MatchType::Substring), (QSet<QString> { "Kert", "KERT", "kertészet", "a kert titkai" }));

    // The librarian's own wildcards keep working; accented capitals are folded.
    EXPECT_EQ(find(Criterion::Subject, "k_rt%t", MatchType::Prefix).size(), 1);
    const int accented = addRecord({ { "szerzo", "Ábel Péter" }, { "fc", "Ének" } });
    addCopy(accented, 99);
    EXPECT_EQ(find(Criterion::Author, "ÁBEL", MatchType::Prefix), QList<int> { accented });
    // Exact title éNEK matches Ének, so accented letters are folded in either direction.
    EXPECT_EQ(find(Criterion::Title, "éNEK", MatchType::Exact), QList<int> { accented });
}

// A catalogue written before the records' search texts were kept gets them when the program opens
// it, and they follow every change from then on.
TEST_F(CatalogueSearchTest, ACatalogueFromBeforeTheSearchTextsGetsThemWhenOpened)
{
    const int id = addRecord({ { "szerzo", "Szabó Ödön" }, { "fc", "Kertek" }, { "tszo", "Kertészet" },
        { "nyomda", "Alföldi Nyomda" }, { "isbn", "963-11-2233-X" }, { "issn", "1234-5678" } });
    addCopy(id, 1);
    // The triggers and tables holding search texts are dropped and their alapadat entries deleted,
    // so the file looks like a catalogue from before them; opening it again must rebuild them from
    // konyv and the index rows.
    for (const char* trigger :
        { "konyv_kereso_iras", "konyv_szam_vege_iras", "kszerzo_szoveg_iras", "kcim_szoveg_iras" })
        db.exec(QStringLiteral("drop trigger ") + QLatin1String(trigger));
    for (const char* table : { "konyv_kereso", "konyv_sorrend", "konyv_szam_vege", "kszerzo_szoveg", "kcim_szoveg" })
        db.exec(QStringLiteral("drop table ") + QLatin1String(table));
    db.exec("delete from alapadat where tabla in "
            "('konyv_kereso', 'konyv_sorrend', 'konyv_szam_vege', 'kszerzo_szoveg', 'kcim_szoveg')");
    // The path is read from the connection's settings before close, to open the same file on a
    // fresh connection with the test schema.
    const QString path = db.settings().databasePath;
    db.close();

    db::Connection reopened;
    db::ConnectionSettings settings;
    settings.databasePath = path;
    db::openLibraryDatabase(reopened, settings, test::modules().schema);
    const auto printer = [&](const char* text) {
        return ids(search(reopened, { Criterion::Printer, QString::fromUtf8(text), {}, {}, MatchType::Prefix }));
    };
    EXPECT_EQ(ids(search(reopened, request(Criterion::Subject, "KERTÉSZ"))), QList<int> { id });
    EXPECT_EQ(printer("alföldi"), QList<int> { id });
    // An update through the reopened connection replaces the printer text: the old name is no
    // longer found, the new one is.
    reopened.exec("update konyv set nyomda = 'Kner Nyomda' where id = ?", { id });
    EXPECT_EQ(printer("alföldi"), QList<int> {});
    EXPECT_EQ(printer("kner"), QList<int> { id });
    const auto part = [&](Criterion criterion, const char* text) {
        return ids(search(reopened, { criterion, QString::fromUtf8(text), {}, {}, MatchType::Substring }));
    };
    EXPECT_EQ(part(Criterion::Isbn, "2233-x"), QList<int> { id });
    EXPECT_EQ(part(Criterion::Issn, "4-56"), QList<int> { id });
    // The ISBN text follows its update, while the unchanged ISSN still matches.
    reopened.exec("update konyv set isbn = '978-615-00' where id = ?", { id });
    EXPECT_EQ(part(Criterion::Isbn, "2233"), QList<int> {});
    EXPECT_EQ(part(Criterion::Isbn, "615-0"), QList<int> { id });
    EXPECT_EQ(part(Criterion::Issn, "4-56"), QList<int> { id });
    // After the rebuild and the updates, konyv_sorrend also carries the new nyomda.
    EXPECT_EQ(reopened.scalar("select count(*) from konyv_kereso").toInt(), 4);
    EXPECT_EQ(reopened.scalar("select nyomda from konyv_sorrend where id = ?", { id }).toString(),
        QStringLiteral("Kner Nyomda"));

    // The lower-cased headings of the author and title index rows, and their later changes.
    EXPECT_EQ(part(Criterion::Author, "ÓÖDÖ").size(), 0);
    EXPECT_EQ(part(Criterion::Author, "BÓ ÖD"), QList<int> { id });
    EXPECT_EQ(part(Criterion::Title, "ERTE"), QList<int> { id });
    // Updates of kcim, the title index row, change what is found: vak é after the first update,
    // and ertek gone after the second.
    reopened.exec("update kcim set cim = 'Tavak és kertek' where id = ?", { id });
    EXPECT_EQ(part(Criterion::Title, "vak é"), QList<int> { id });
    reopened.exec("update kcim set cim = 'Tavak' where id = ?", { id });
    EXPECT_EQ(part(Criterion::Title, "ertek"), QList<int> {});
    // Deleting the author index row deletes its search text as well.
    reopened.exec("delete from kszerzo where id = ?", { id });
    EXPECT_EQ(part(Criterion::Author, "szabó"), QList<int> {});
    EXPECT_EQ(reopened.scalar("select count(*) from kszerzo_szoveg").toInt(), 0);
}

TEST_F(CatalogueSearchTest, InventoryNumberIsExactAndAcceptsOneCharacter)
{
    const int seven = addRecord({ { "fc", "Hét" } });
    addCopy(seven, 7, QStringLiteral("Felnőtt"));
    const int seventeen = addRecord({ { "fc", "Tizenhét" } });
    addCopy(seventeen, 17);
    // A one-character inventory number passes checkRequest, unlike the one-character texts refused
    // for other criteria.
    EXPECT_TRUE(checkRequest(request(Criterion::InventoryNumber, "7")).isEmpty());
    // The number matches exactly: 7 does not find the copy numbered 17.
    EXPECT_EQ(find(Criterion::InventoryNumber, "7"), QList<int> { seven });
    EXPECT_EQ(find(Criterion::InventoryNumber, "7", MatchType::Substring, {}, QStringLiteral("Gyerek")), QList<int> {});
    EXPECT_EQ(find(Criterion::InventoryNumber, "hét"), QList<int> {}); // not a number: no copy
}

TEST_F(CatalogueSearchTest, YearRangeIsInclusiveAndASingleYearStandsAlone)
{
    QMap<int, QString> years;
    for (const char* year : { "1989", "1990", "1995", "1999", "2000" }) {
        const int id = addRecord({ { "fc", QStringLiteral("Könyv %1").arg(QLatin1String(year)) }, { "kiadev", year } });
        addCopy(id, id);
        years.insert(id, QLatin1String(year));
    }
    QStringList found;
    // With a second value the year is a range, both ends included: 1990 to 1999 gives 1990, 1995
    // and 1999, not 1989 or 2000.
    for (int id : find(Criterion::Year, "1990", MatchType::Substring, "1999"))
        found << years.value(id);
    found.sort();
    EXPECT_EQ(found, (QStringList { "1990", "1995", "1999" }));
    // Without a second value only the year typed matches.
    EXPECT_EQ(find(Criterion::Year, "1990").size(), 1);
}

TEST_F(CatalogueSearchTest, ASynonymFindsTheHitsOfItsHeading)
{
    const int id = addRecord({ { "fc", "Virágoskert" }, { "tszo", "kertészet#dísznövények" } });
    addCopy(id, 1);
    // A thesaurus row links the heading Kertészet to the synonym Hortikultúra; the record holds
    // kertészet in its tszo, in lower case.
    db.exec("insert into targyszo (id, targyszo, szinonima) values (1, 'Kertészet', 'Hortikultúra')");
    EXPECT_EQ(find(Criterion::Subject, "hortikultúra"), QList<int> { id });
    EXPECT_EQ(find(Criterion::Subject, "Hortikultúra"), QList<int> { id });
    // A text that is neither the synonym nor in a heading finds nothing.
    EXPECT_EQ(find(Criterion::Subject, "hortus"), QList<int> {});
}

TEST_F(CatalogueSearchTest, ShortTextsAreRefusedAudiobookListIncluded)
{
    // One character is refused with the same message for these criteria, the audiobook list
    // included.
    for (Criterion c : { Criterion::AudiobookList, Criterion::Author, Criterion::Barcode })
        EXPECT_EQ(checkRequest(request(c, "x")), QStringLiteral("Kérem adjon meg pontosabb adatot!")) << int(c);
    EXPECT_TRUE(checkRequest(request(Criterion::AudiobookList, "xx")).isEmpty());

    const int id = addRecord({ { "szerzo", "Móra Ferenc" }, { "fc", "Kincskereső kisködmön" },
        { "tszo", "Hangoskönyv" }, { "ter", "4 CD" }, { "mt", "Előadó: Kern András" }, { "doktipus", "Hangzó" } });
    addCopy(id, 1);
    // The audiobook list does not use the text zz: the record is listed through its Hangoskönyv
    // subject, in the list's own ten columns, and column 6, mt, is captioned Előadó.
    const HitList hits = search(db, request(Criterion::AudiobookList, "zz"));
    ASSERT_EQ(hits.count(), 1);
    EXPECT_EQ(hits.columns,
        (QStringList { "szakj", "raktj", "szerzo", "fc", "kiadev", "ter", "mt", "doktipus", "id", "lhely" }));
    EXPECT_EQ(searchColumns(Criterion::AudiobookList).at(6).caption, QStringLiteral("Előadó"));
}

TEST_F(CatalogueSearchTest, NewestAcquisitionsOfBooksLeaveAnalyticRecordsOut)
{
    const int book = addRecord({ { "fc", "Könyv" }, { "doktipus", "Könyv" } });
    addCopy(book, 10);
    const int analytic = addRecord({ { "fc", "Tanulmány" }, { "doktipus", "Könyv AN" } });
    addCopy(analytic, 11);
    const int video = addRecord({ { "fc", "Film" }, { "doktipus", "AV" } });
    addCopy(video, 12, QStringLiteral("Gyerek"));

    // A Könyv list skips Könyv AN records; the all-types list gives the reverse of the order of
    // adding, lszam 12 first, and a location keeps only its copies.
    EXPECT_EQ(ids(newest(db, QStringLiteral("Könyv"), kEverywhere)), QList<int> { book });
    EXPECT_EQ(ids(newest(db, kAllTypes, kEverywhere)), (QList<int> { video, analytic, book }));
    EXPECT_EQ(ids(newest(db, kAllTypes, QStringLiteral("Gyerek"))), QList<int> { video });
    const HitList hits = newest(db, kAllTypes, kEverywhere);
    EXPECT_EQ(hits.value(0, "lszam").toInt(), 12);
}

TEST_F(CatalogueSearchTest, AQuoteInTheSearchTextFindsTheRecordAndBreaksNothing)
{
    const int id = addRecord({ { "szerzo", "O'Brien, Flann" }, { "fc", "At Swim-Two-Birds" },
        { "kiadas", "London : O'Neil" }, { "tszo", "ír irodalom" } });
    addCopy(id, 1, QStringLiteral("Felnőtt"), QStringLiteral("O'1"));
    // Apostrophes in the text and in the stored values match as ordinary characters in author,
    // publication and barcode searches.
    EXPECT_EQ(find(Criterion::Author, "o'bri", MatchType::Prefix), QList<int> { id });
    EXPECT_EQ(find(Criterion::Publication, "O'Neil"), QList<int> { id });
    EXPECT_EQ(find(Criterion::Barcode, "O'1"), QList<int> { id });
    // A title text shaped like extra SQL finds nothing, and the konyv row count shows nothing was
    // changed or removed.
    EXPECT_EQ(find(Criterion::Title, "x' or 1=1 --"), QList<int> {});
    EXPECT_EQ(db.scalar("select count(*) from konyv").toInt(), 1);
}

TEST_F(CatalogueSearchTest, SecondValueNarrowsAuthorAndTitle)
{
    const int a = addRecord({ { "szerzo", "Jókai Mór" }, { "fc", "Az arany ember" } });
    const int b = addRecord({ { "szerzo", "Jókai Mór" }, { "fc", "A kőszívű ember fiai" } });
    addCopy(a, 1);
    addCopy(b, 2);
    // Both books share the author; the second value az ar keeps only Az arany ember.
    EXPECT_EQ(find(Criterion::Author, "jókai", MatchType::Prefix, "az ar"), QList<int> { a });
    // For a title search the second value a kő keeps only A kőszívű ember fiai.
    EXPECT_EQ(find(Criterion::Title, "ember", MatchType::Substring, "a kő"), QList<int> { b });
    // The patterns: trimmed, lower-cased, wrapped, at most 32 characters.
    EXPECT_EQ(matchPattern("  Kert ", MatchType::Substring), "%kert%");
    // A 40-character text comes back 32 characters long.
    EXPECT_EQ(matchPattern(QString(40, 'a'), MatchType::Prefix).size(), 32);
}

// Every prefix of names ending inside or on a two- or three-letter Hungarian letter finds exactly
// the records a plain lower-cased comparison finds ("kovács", "nag", "sz", "csán", "hossz"), by
// author and by title, and so do the parts and whole names; hits stay in Hungarian order.
TEST_F(CatalogueSearchTest, TypedTextMatchesAsAPlainLowerCasedComparison)
{
    // Every name is both author and title of its own record, with its id as inventory number; byId
    // holds the lower-cased names for the reference matching.
    const QStringList names = test::hungarianNames();
    QMap<int, QString> byId;
    for (const QString& name : names) {
        const int id = addRecord({ { "szerzo", name }, { "fc", name } });
        addCopy(id, id);
        byId.insert(id, name.toLower());
    }
    // The reference: Qt's toLower and trimmed, then startsWith, equality or contains against every
    // name, in id order.
    auto expected = [&](const QString& typed, MatchType match) {
        const QString t = typed.toLower().trimmed();
        QList<int> out;
        for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
            const bool hit = match == MatchType::Prefix ? it.value().startsWith(t)
                : match == MatchType::Exact             ? it.value() == t
                                                        : it.value().contains(t);
            if (hit)
                out << it.key();
        }
        return out;
    };
    // Search returns Hungarian order, so ids are sorted before comparing with the reference.
    auto sorted = [](QList<int> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    for (const QString& name : names) {
        for (const QString& prefix : test::prefixesOf(name)) {
            if (prefix.trimmed().isEmpty())
                continue;
            EXPECT_EQ(sorted(find(Criterion::Author, prefix, MatchType::Prefix)), expected(prefix, MatchType::Prefix))
                << prefix.toStdString();
            // Title prefixes are typed in upper case, so case folding of accented letters is
            // checked as well.
            EXPECT_EQ(sorted(find(Criterion::Title, prefix.toUpper(), MatchType::Prefix)),
                expected(prefix, MatchType::Prefix))
                << prefix.toStdString();
        }
        // Every two-character window of a name, skipping blank ones, is checked as a substring
        // author search.
        for (int from = 0; from + 2 <= name.size(); ++from) {
            const QString part = name.mid(from, 2);
            if (part.trimmed().isEmpty())
                continue;
            EXPECT_EQ(sorted(find(Criterion::Author, part)), expected(part, MatchType::Substring))
                << part.toStdString();
        }
        EXPECT_EQ(sorted(find(Criterion::Title, name, MatchType::Exact)), expected(name, MatchType::Exact))
            << name.toStdString();
    }
    // Ordering stays Hungarian (code point order would put Í, Ő and Ü after Z).
    const HitList all = search(db, { Criterion::Author, "_", {}, {}, MatchType::Prefix });
    // _ as a prefix pattern matches any author with a first character, so every record is listed
    // in search order.
    QStringList order;
    for (int row = 0; row < all.count(); ++row)
        order << all.value(row, "szerzo").toString();
    ASSERT_EQ(order.size(), names.size());
    EXPECT_LT(order.indexOf("Íjász Ágnes"), order.indexOf("Lyka Károly"));
    EXPECT_LT(order.indexOf("Ősz Éva"), order.indexOf("Pöttyös Panna"));
    EXPECT_LT(order.indexOf("Ügyes Űrhajós"), order.indexOf("Zsoldos Ürmös"));
}

// The language search listed page by page in title order: titles alike beyond the length of
// their collation keys (they share one key) are ordered by the whole title and then the author,
// a title changed after its key was written is listed under its new title, and the hits stay those
// of the one-statement definition whatever the size of the pages.
TEST_F(CatalogueSearchTest, LanguageSearchByPagesOrdersTitlesAlikeBeyondTheirKeysAndFollowsChanges)
{
    // Four repetitions of a long sentence give titles whose collation keys end before the endings,
    // so records differing only there share one key, as the assert on Ő and cz shows.
    const QString alike = QStringLiteral("A magyar népmesék nagy gyűjteménye, ").repeated(4);
    const QStringList endings = { "Ő", "o", "O", "ő b", "öz", "cs", "c", "cz", "dzs", "d", "", "ggy", "gy" };
    const QStringList authors = { "Ács Éva", "Abai Pál", "Zsoldos Ürmös" };
    ASSERT_EQ(titleSortKey(alike + QStringLiteral("Ő")), titleSortKey(alike + QStringLiteral("cz")));
    QList<int> ids;
    // Indices divisible by 3 get a second record with the next author, so equal titles have
    // different authors; every fourth record has the language Magyar; angol, and odd ones have
    // their second copy at Gyerek.
    for (int i = 0; i < endings.size(); ++i)
        for (int a = 0; a < (i % 3 == 0 ? 2 : 1); ++a) {
            const int id = addRecord({ { "fc", alike + endings.at(i) }, { "szerzo", authors.at((i + a) % 3) },
                { "nyelv", i % 4 ? "magyar" : "Magyar; angol" } });
            addCopy(id, id * 10, QStringLiteral("Felnőtt"));
            addCopy(id, id * 10 + 1, i % 2 ? QStringLiteral("Gyerek") : QStringLiteral("Felnőtt"));
            ids << id;
        }
    // Further records: titles differing only in case (ablak, Ablak), one without a title, and one
    // in another language that must stay out.
    for (const char* title : { "Zöld", "ablak", "Ablak" })
        addCopy(addRecord({ { "fc", title }, { "szerzo", "Kis Anna" }, { "nyelv", "magyar" } }), 900);
    addCopy(addRecord({ { "szerzo", "Cím Nélküli" }, { "nyelv", "magyar" } }), 901);
    addCopy(addRecord({ { "fc", "Other" }, { "nyelv", "angol" } }), 902);

    // For each paging, location and match type, rows must match the reference in title and author
    // order, while the full sets of id, kotszam and lhely are compared sorted, since rows equal in
    // title and author may come in either order.
    const auto compare = [&](const QString& stage) {
        for (const ListPaging& paging : { ListPaging { 0, 1, 1 }, ListPaging { 0, 2, 3 }, ListPaging { 0, 300, 3000 } })
            for (const QString& location : { kEverywhere, QStringLiteral("Gyerek") })
                for (MatchType match : { MatchType::Substring, MatchType::Prefix }) {
                    SCOPED_TRACE(QStringLiteral("%1, pages %2/%3, %4, %5")
                                     .arg(stage)
                                     .arg(paging.firstPage)
                                     .arg(paging.page)
                                     .arg(location)
                                     .arg(int(match))
                                     .toStdString());
                    const PagingGuard guard(paging);
                    const SearchRequest r { Criterion::Language, QStringLiteral("magyar"), {}, location, match };
                    // The reference is the whole request run as one statement.
                    const HitList expected = runStatement(db, searchStatement(r));
                    const HitList found = search(db, r);
                    // With firstPage 1 the search must return before its listing is complete.
                    EXPECT_FALSE(found.complete() && paging.firstPage == 1);
                    ASSERT_EQ(found.count(), expected.count());
                    QStringList foundRows;
                    QStringList expectedRows;
                    for (int row = 0; row < found.count(); ++row) {
                        EXPECT_EQ(found.value(row, "fc").toString() + " | " + found.value(row, "szerzo").toString(),
                            expected.value(row, "fc").toString() + " | " + expected.value(row, "szerzo").toString())
                            << "row " << row;
                        for (const HitList* hits : { &found, &expected })
                            (hits == &found ? foundRows : expectedRows)
                                << QStringLiteral("%1 %2 %3")
                                       .arg(hits->recordId(row))
                                       .arg(hits->value(row, "kotszam").toString(),
                                           hits->value(row, "lhely").toString());
                    }
                    foundRows.sort();
                    expectedRows.sort();
                    EXPECT_EQ(foundRows, expectedRows);
                }
    };
    compare(QStringLiteral("as written"));
    // After the first round every record in konyv_sorrend has a title key.
    EXPECT_EQ(db.scalar("select count(*) from konyv_sorrend where fc_kulcs is null").toInt(), 0);
    // A changed title loses its key; the next search writes it again and lists the record in its
    // new place.
    db.exec("update konyv set fc = ? where id = ?", { alike + QStringLiteral("a"), ids.last() });
    db.exec("update konyv set fc = ? where id = ?", { QStringLiteral("Aa"), ids.first() });
    // The two updated titles lost their keys; the second round must write them again and list both
    // records in their new places.
    EXPECT_EQ(db.scalar("select count(*) from konyv_sorrend where fc_kulcs is null").toInt(), 2);
    compare(QStringLiteral("changed"));
}

// An author or title part search listed page by page: equal headings (several records under one
// title) are ordered by author and publication across page ends, a record found under two headings
// is listed once per volume and location under the lesser one, records without copies at the
// location are left out, and the first pages hold a screenful of hits.
TEST_F(CatalogueSearchTest, PartSearchesByPagesKeepTheDefinitionsRowsAndOrder)
{
    const QList<QVariantMap> records = {
        { { "fc", "Torony" }, { "szerzo", "Zsoldos Ürmös" }, { "kiadas", "Szeged" } },
        { { "fc", "Torony" }, { "szerzo", "Ács Anna" }, { "kiadas", "Budapest" } },
        { { "fc", "Torony" }, { "szerzo", "Ács Anna" }, { "kiadas", "Abony" } },
        { { "fc", "TORONY" }, { "szerzo", "Csernus Hanna" } },
        { { "fc", "torony" }, { "szerzo", "Cz Anna" } },
        { { "fc", "Az öreg torony" }, { "ac", "Torony" }, { "szerzo", "Kis Anna" }, { "tft", "Annamária ; Kis Anna" } },
        { { "fc", "Tornyok" }, { "ac", "A torony titka" }, { "szerzo", "Ősz Éva" } },
        { { "fc", "Ötödik torony" }, { "szerzo", "Nagy Zsuzsanna" }, { "kiadas", "Győr" } },
        { { "fc", "Őrtorony" }, { "szerzo", "Lyka Anna" } },
        { { "fc", "Toronyóra" }, { "szerzo", "Dzsida Anna" } },
    };
    const QStringList locations = { "Felnőtt", "Gyerek", "Olvasóterem" };
    // i == 4 gets no copy and must never be listed; the others get i % 3 + 1 copies at Felnőtt,
    // Gyerek, Felnőtt in turn, except i == 7 with all of them at Olvasóterem, and for i = 1, 5 and
    // 9 every copy after the first has kotszam 2.
    for (int i = 0; i < records.size(); ++i) {
        const int id = addRecord(records.at(i));
        if (i == 4)
            continue; // no copy
        for (int c = 0; c <= i % 3; ++c) // up to three copies, two of them at one location
            db.exec(QStringLiteral("insert into kpld (sorszam, id, lszam, lhely, kotszam, statusz) "
                                   "values (?, ?, ?, ?, ?, '3 hét')"),
                { ++lastCopy_, id, id * 10 + c, locations.at(i == 7 ? 2 : c % 2),
                    i % 4 == 1 && c > 0 ? QVariant(QStringLiteral("2")) : QVariant() });
    }

    // One-record and small pages with screenfuls of 1 or 4 force page ends inside groups of equal
    // headings; listPaging() is run as well.
    for (const ListPaging& paging :
        { ListPaging { 0, 1, 1, 1 }, ListPaging { 0, 2, 3, 1 }, ListPaging { 0, 1, 1, 4 }, listPaging() })
        for (const auto& [criterion, text] : { std::pair { Criterion::Title, QStringLiteral("torony") },
                 std::pair { Criterion::Title, QStringLiteral("TORONY") },
                 std::pair { Criterion::Author, QStringLiteral("anna") } })
            for (const QString& location : { kEverywhere, QStringLiteral("Gyerek"), QStringLiteral("Olvasóterem") }) {
                SCOPED_TRACE(QStringLiteral("%1 %2, pages %3/%4/%5, %6")
                                 .arg(int(criterion))
                                 .arg(text)
                                 .arg(paging.firstPage)
                                 .arg(paging.page)
                                 .arg(paging.screenful)
                                 .arg(location)
                                 .toStdString());
                const PagingGuard guard(paging);
                const SearchRequest r { criterion, text, {}, location, MatchType::Substring };
                const HitList expected = runStatement(db, searchStatement(r));
                const HitList found = search(db, r);
                // From page 1, a reference of more than a screenful plus two hits must be only
                // partly available at first, and at least a screenful, or all hits if fewer, must
                // be.
                if (paging.firstPage == 1 && expected.count() > paging.screenful + 2)
                    EXPECT_LT(found.available(), expected.count()) << "listed page by page";
                EXPECT_GE(found.available(), std::min(paging.screenful, expected.count()));
                ASSERT_EQ(found.count(), expected.count());
                // Rows are compared in order on the keys the order rests on, and as sorted sets of
                // id, kotszam, lhely and heading.
                const QString heading
                    = criterion == Criterion::Title ? QStringLiteral("cim") : QStringLiteral("szerzo");
                const QStringList keys = criterion == Criterion::Title ? QStringList { "cim", "szerzo", "kiadas" }
                                                                       : QStringList { "szerzo", "fc", "kiadas" };
                QStringList foundRows;
                QStringList expectedRows;
                for (int row = 0; row < found.count(); ++row) {
                    QStringList f;
                    QStringList e;
                    for (const QString& key : keys) {
                        f << found.value(row, key).toString();
                        e << expected.value(row, key).toString();
                    }
                    EXPECT_EQ(f.join(" | "), e.join(" | ")) << "row " << row;
                    for (const HitList* hits : { &found, &expected })
                        (hits == &found ? foundRows : expectedRows)
                            << QStringLiteral("%1 %2 %3 %4")
                                   .arg(hits->recordId(row))
                                   .arg(hits->value(row, "kotszam").toString(), hits->value(row, "lhely").toString(),
                                       hits->value(row, heading).toString());
                }
                foundRows.sort();
                expectedRows.sort();
                EXPECT_EQ(foundRows, expectedRows);
            }
    // The fixture holds what it is meant to: a record under two headings, equal headings.
    const HitList all = search(db, { Criterion::Title, "torony", {}, kEverywhere, MatchType::Substring });
    QStringList titles;
    for (int row = 0; row < all.count(); ++row)
        titles << all.value(row, "cim").toString();
    // Record 6 (Az öreg torony, ac Torony) has three copies, Felnőtt without kotszam, then Gyerek
    // and Felnőtt with kotszam 2, hence three hits under its lesser title.
    EXPECT_EQ(titles.count("Az öreg torony"), 3);
    // Torony: record 1 once; record 2 twice, its Gyerek copy having kotszam 2; record 3 twice, its
    // two Felnőtt copies sharing a null kotszam; record 4 is TORONY and record 5 has no copy.
    EXPECT_EQ(titles.count("Torony"), 1 + 2 + 2); // record 6's copies are under its lesser title
}

// The search window shows a language search listed page by page at once, with "..." after the
// count, and lists the rest while the grid is shown: the count and the rows end as the
// definition's. Saving the list in between saves every hit, and the grid follows.
TEST_F(CatalogueSearchTest, TheWindowListsTheRestOfALanguageSearchWhileTheGridIsShown)
{
    // Titles Cím a to Cím n each once, in the order (i × 5) mod 14 gives; every third record also
    // has a Gyerek copy, so 14 + 5 = 19 hits.
    for (int i = 0; i < 14; ++i) {
        const int id = addRecord({ { "fc", QStringLiteral("Cím %1").arg(QChar(u'a' + (i * 5) % 14)) },
            { "szerzo", "Kis Anna" }, { "nyelv", "magyar" } });
        addCopy(id, id * 10, QStringLiteral("Felnőtt"));
        if (i % 3 == 0)
            addCopy(id, id * 10 + 1, QStringLiteral("Gyerek"));
    }
    // Small pages make the window's first listing partial.
    const PagingGuard guard({ 0, 2, 3 });
    const SearchRequest r { Criterion::Language, QStringLiteral("magyar"), {}, kEverywhere, MatchType::Substring };
    const HitList expected = runStatement(db, searchStatement(r));
    ASSERT_EQ(expected.count(), 19);

    auto* window = openWindow<SearchWindow>(menu::SearchCatalogue);
    ASSERT_NE(window, nullptr);
    window->findChild<QComboBox*>("criterion")->setCurrentIndex(int(Criterion::Language));
    window->findChild<QLineEdit*>("searchText")->setText("magyar");
    auto* count = window->findChild<QLabel*>("hitCount");
    auto* grid = window->findChild<QTableView*>("hitGrid");
    window->findChild<QPushButton*>("searchButton")->click();
    // The count first ends in db... with fewer rows in the grid than the 19 hits.
    EXPECT_TRUE(count->text().endsWith(" db...")) << count->text().toStdString();
    EXPECT_LT(grid->model()->rowCount(), 19);
    // qWaitFor runs the event loop for up to 5 seconds until the count reads 19 db, letting the
    // listing go on; the grid's column 3 then holds the reference's fc in order.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count->text() == "19 db"; }, 5000)) << count->text().toStdString();
    ASSERT_EQ(grid->model()->rowCount(), 19);
    for (int row = 0; row < 19; ++row)
        EXPECT_EQ(grid->model()->index(row, 3).data().toString(), expected.value(row, "fc").toString()) << row;

    // Saved before the listing ends: every hit is in the file.
    context().folders.exports = workDir.filePath("export");
    // A fresh search is saved while still partial; the file must hold all 14 titles, and the
    // listing must still reach 19 rows afterwards.
    window->findChild<QPushButton*>("searchButton")->click();
    ASSERT_TRUE(count->text().endsWith(" db..."));
    window->findChild<QPushButton*>("saveListButton")->click();
    QFile saved(workDir.filePath("export/konyv.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(saved.readAll());
    for (int i = 0; i < 14; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Cím %1").arg(QChar(u'a' + i)))) << i;
    EXPECT_TRUE(QTest::qWaitFor([&] { return count->text() == "19 db"; }, 5000)) << count->text().toStdString();
    EXPECT_EQ(grid->model()->rowCount(), 19);
    host.closeAll();
}

// The search finds exactly the rows of the one-statement definition (searchStatement, the engine
// removing duplicates and sorting under the Hungarian collation), in the same order: every
// criterion, every match type, everywhere and at one location, with and without a second value,
// on a catalogue of Hungarian names with empty fields, several headings and volumes per record,
// copies at several locations, and records changed or deleted after they were written.
TEST_F(CatalogueSearchTest, EveryCriterionFindsTheRowsOfTheOneStatementDefinitionInItsOrder)
{
    const QStringList names = test::hungarianNames();
    // Words include case pairs (kert and Kert, ő and Ő), two-letter Hungarian letters and short
    // words, to exercise collation and case folding.
    const QStringList words = { "kert", "Kert", "ablak", "álom", "Ágyú", "cseresznye", "szél", "zsák", "gyöngy", "nyár",
        "ló", "lyuk", "ő", "Ő", "az", "A" };
    const QStringList places = { "Budapest : Móra", "Szeged : Lazi", "budapest : Európa", "Győr", "" };
    const QStringList locations = { "Felnőtt", "Gyerek", "Olvasóterem" };
    int lszam = 0;
    for (int i = 0; i < 90; ++i) {
        // pick is deterministic, (i × 7 + salt × 13) mod size, so fields vary between records
        // without randomness.
        const auto pick = [i](const QStringList& list, int salt) { return list.at((i * 7 + salt * 13) % list.size()); };
        QVariantMap fields = { { "szerzo", pick(names, 1) },
            { "fc", pick(words, 2) + QLatin1Char(' ') + pick(words, 3) }, { "kiadev", QString::number(1980 + i % 25) },
            { "tszo", pick(words, 4) }, { "nyomda", pick(places, 5) }, { "eto", QStringLiteral("63%1").arg(i % 4) },
            { "isbn", QStringLiteral("963-%1-%2").arg(i % 3).arg(i) },
            { "issn", QStringLiteral("11%1-2222").arg(i % 5) }, { "tmt", pick(words, 6) },
            { "nyelv", i % 4 ? QStringLiteral("magyar") : QStringLiteral("Magyar") },
            { "szakj", QString::number(i % 9) }, { "raktj", pick(names, 7).left(1) } };
        // Optional fields: kiadas for all but every fifth record, tft with two names for every
        // third, ac for every fourth.
        if (i % 5)
            fields.insert("kiadas", pick(places, 8));
        if (i % 3 == 0)
            fields.insert("tft", pick(names, 9) + QStringLiteral(" ; ") + pick(names, 10));
        if (i % 4 == 0)
            fields.insert("ac", pick(words, 11) + QStringLiteral(" ") + pick(words, 12));
        // Subject variants for the audiobook list: exactly Hangoskönyv, lower-cased, or with a
        // trailing blank.
        if (i % 11 == 0)
            fields.insert("tszo", QStringLiteral("Hangoskönyv"));
        else if (i % 13 == 5)
            fields.insert("tszo", QStringLiteral("hangoskönyv")); // not the audiobook heading
        else if (i % 17 == 3)
            fields.insert("tszo", QStringLiteral("Hangoskönyv ")); // the heading: trailing blanks do not count
        const int id = addRecord(fields);
        // i % 4 copies, so every fourth record has none; the third copy has a null location,
        // barcodes repeat every 30 copies and inventory numbers every 40, and kotszam is set when
        // i is a multiple of 6.
        for (int c = 0; c < i % 4; ++c) {
            ++lszam;
            db.exec(QStringLiteral("insert into kpld (sorszam, id, lszam, lhely, vonalkod, kotszam, statusz) "
                                   "values (?, ?, ?, ?, ?, ?, '3 hét')"),
                { ++lastCopy_, id, lszam % 40 + 1, c == 2 ? QVariant() : QVariant(locations.at((i + c) % 3)),
                    QStringLiteral("B%1").arg(lszam % 30),
                    i % 6 == 0 ? QVariant(QString::number(c + 1)) : QVariant() });
        }
    }

    // Records changed and deleted after they were written: the search texts follow.
    db.exec("update konyv set tszo = 'Ablak', kiadas = null, eto = '999' where mod(id, 7) = 0");
    db.exec("update konyv set nyelv = 'angol', isbn = '979-1', tmt = null where mod(id, 10) = 1");
    db.exec("update konyv set tszo = 'Hangoskönyv' where id = 9");
    db.exec("delete from konyv where id in (6, 11)");

    // Columns each criterion's order rests on; the criteria left out (Isbn, Issn, InventoryNumber,
    // Barcode) compare all columns row by row.
    const QMap<Criterion, QStringList> order = { { Criterion::Author, { "szerzo", "fc", "kiadas" } },
        { Criterion::Title, { "cim", "szerzo", "kiadas" } }, { Criterion::Year, { "szerzo", "fc" } },
        { Criterion::Subject, { "tszo", "szerzo", "fc" } }, { Criterion::Publication, { "kiadas", "szerzo", "fc" } },
        { Criterion::Printer, { "nyomda", "szerzo", "fc" } }, { Criterion::Udc, { "eto" } },
        { Criterion::Tmt, { "tmt", "szerzo", "fc" } }, { Criterion::Language, { "fc", "szerzo" } },
        { Criterion::AudiobookList, { "szerzo" } } };
    struct Typed {
        Criterion criterion;
        QString text;
        QString second;
    };
    // Typed texts include wildcards (k_rt, 963-1%, gy%ngy, cser_sz), a blank printer text,
    // upper-case ÖDÖN and second values.
    const QList<Typed> typed = { { Criterion::Author, "an", {} }, { Criterion::Author, "sz", {} },
        { Criterion::Author, "kovács", {} }, { Criterion::Author, "a", "k" }, { Criterion::Title, "ab", {} },
        { Criterion::Title, "er", {} }, { Criterion::Title, "kert", "kert" }, { Criterion::Title, "ő", {} },
        { Criterion::Year, "1990", {} }, { Criterion::Year, "1985", "1999" }, { Criterion::Subject, "ke", {} },
        { Criterion::Subject, "a", {} }, { Criterion::Publication, "bu", {} }, { Criterion::Printer, "sz", {} },
        { Criterion::Udc, "63", {} }, { Criterion::Isbn, "96", {} }, { Criterion::Issn, "11", {} },
        { Criterion::Tmt, "ly", {} }, { Criterion::Language, "ma", {} }, { Criterion::InventoryNumber, "5", {} },
        { Criterion::Barcode, "B5", {} }, { Criterion::AudiobookList, "xx", {} }, { Criterion::Subject, "k_rt", {} },
        { Criterion::Isbn, "963-1%", {} }, { Criterion::Isbn, "979", {} }, { Criterion::Udc, "99", {} },
        { Criterion::Language, "an", {} }, { Criterion::Printer, "  ", {} }, { Criterion::Author, "ovác", {} },
        { Criterion::Author, "ács j", {} }, { Criterion::Author, "gy%ngy", {} }, { Criterion::Author, "ÖDÖN", {} },
        { Criterion::Title, "resznye", {} }, { Criterion::Title, "rt ab", "k" }, { Criterion::Title, "cser_sz", {} } };
    const QString columns[] = { "szakj", "raktj", "szerzo", "fc", "cim", "kotszam", "kotet", "kiadev", "sorszam",
        "kiadas", "tszo", "nyomda", "eto", "isbn", "issn", "tmt", "nyelv", "lszam", "vonalkod", "ter", "mt", "doktipus",
        "id", "lhely" };
    // The language search and the part searches by author, title, subject, publication, printer and
    // TMT also listed page by page, with pages of one and of a few records or headings (keys or headings shared by more
    // rows than a page holds, pages ending inside them), one hit counting as a screenful.
    const QList<ListPaging> pagings = { listPaging(), { 0, 1, 1, 1 }, { 0, 5, 8, 1 }, { 0, 13, 17, 1 } };
    const auto listedByPages = [](Criterion c) {
        return c == Criterion::Language || c == Criterion::Author || c == Criterion::Title || c == Criterion::Subject
            || c == Criterion::Publication || c == Criterion::Printer || c == Criterion::Tmt;
    };
    int compared = 0;
    for (const Typed& t : typed)
        for (MatchType match : { MatchType::Substring, MatchType::Exact, MatchType::Prefix })
            for (const QString& location : { kEverywhere, QStringLiteral("Felnőtt") })
                for (const ListPaging& paging : listedByPages(t.criterion) ? pagings : pagings.mid(0, 1)) {
                    const PagingGuard pagingGuard(paging);
                    const SearchRequest r { t.criterion, t.text, t.second, location, match };
                    SCOPED_TRACE(QStringLiteral("%1 \"%2\" \"%3\" %4 %5 paging %6/%7/%8")
                                     .arg(int(t.criterion))
                                     .arg(t.text, t.second)
                                     .arg(int(match))
                                     .arg(location)
                                     .arg(paging.fromRecords)
                                     .arg(paging.firstPage)
                                     .arg(paging.page)
                                     .toStdString());
                    const HitList expected = runStatement(db, searchStatement(r));
                    const HitList found = search(db, r);
                    QStringList all;
                    for (const QString& c : columns)
                        all << c;
                    const QStringList keys = order.value(t.criterion, all);
                    QSet<QString> firstKeys;
                    for (int row = 0; row < expected.count(); ++row)
                        firstKeys.insert(expected.value(row, keys.first()).toString());
                    // Language is always listed by pages, the other paged criteria only for
                    // substring matching without a second value; from page 1 with more than one
                    // distinct first key, the search must return incomplete.
                    const bool paged = t.criterion == Criterion::Language
                        || (match == MatchType::Substring && t.second.isEmpty() && listedByPages(t.criterion));
                    if (paging.firstPage == 1 && paged && firstKeys.size() > 1)
                        EXPECT_FALSE(found.complete()) << "listed page by page";
                    ASSERT_EQ(found.columns, expected.columns);
                    ASSERT_EQ(found.count(), expected.count());
                    compared += found.count();
                    // Renders a row: - for a column the list lacks, <null> for null, so null and
                    // empty text stay apart.
                    const auto line = [&](const HitList& hits, int row, const QStringList& names) {
                        QStringList values;
                        for (const QString& name : names)
                            values << (hits.columnIndex(name) < 0    ? QStringLiteral("-")
                                    : hits.value(row, name).isNull() ? QStringLiteral("<null>")
                                                                     : hits.value(row, name).toString());
                        return values.join(QStringLiteral(" | "));
                    };
                    QStringList expectedRows;
                    QStringList foundRows;
                    // Rows must agree in order on the order keys, and the full rows, sorted, must
                    // be the same set.
                    for (int row = 0; row < found.count(); ++row) {
                        EXPECT_EQ(line(found, row, keys), line(expected, row, keys)) << "row " << row;
                        expectedRows << line(expected, row, all);
                        foundRows << line(found, row, all);
                    }
                    expectedRows.sort();
                    foundRows.sort();
                    EXPECT_EQ(foundRows, expectedRows);
                }
    EXPECT_GT(compared, 500); // the fixture finds something for most requests
}

} // namespace
