/*
 * Checks the bibliographic rules for periodical titles, subscriptions and articles: how name and
 * title pieces are cut and trimmed for the index, which index rows a title or article writes, how
 * both are searched and stepped through, and when a subscription may be saved or removed. Saving a
 * title or article rewrites its rows in the author and title index tables, numbering them after
 * the highest sorszam already there. The fixture binds the title and article statements to two row
 * sets, and newTitle and newArticle append, fill and save a row through them, expecting an empty
 * message back.
 */
#include "db/RowSet.h"
#include "periodicals/Articles.h"
#include "periodicals/PeriodicalIndex.h"
#include "periodicals/Subscriptions.h"
#include "periodicals/Titles.h"
#include "support/TestDatabase.h"

using namespace zentar;
using namespace zentar::periodicals;
using zentar::test::DbTest;

namespace {

// First column of every result row as text, in the order the query returns.
QStringList column(db::Connection& db, const QString& sql, const db::Params& params = {})
{
    QStringList out;
    for (const QVariantMap& row : db.rows(sql, params))
        out << row.first().toString();
    return out;
}

// First column of every result row as an int.
QList<int> numbers(db::Connection& db, const QString& sql, const db::Params& params = {})
{
    QList<int> out;
    for (const QVariantMap& row : db.rows(sql, params))
        out << row.first().toInt();
    return out;
}

TEST(PeriodicalPieces, TitlePiecesAreCutTrimmedAndAtLeastTwoCharacters)
{
    // A leading "[" and surrounding spaces are dropped; what is left must have at least two
    // characters ("Ab" stays, "K" and "  K" give nothing). The 52-character name keeps its first
    // 30 characters.
    const std::pair<const char*, const char*> cases[] = {
        { "Kovács Anna", "Kovács Anna" },
        { " Kovács Anna ", "Kovács Anna" },
        { "[Kovács Anna", "Kovács Anna" },
        { "K", "" },
        { " ", "" },
        { "   ", "" },
        { "  K", "" },
        { "Ab", "Ab" },
        // Cut to 30 characters before anything else.
        { "Magyar Tudományos Akadémia Irodalomtudományi Intézet", "Magyar Tudományos Akadémia Iro" },
    };
    for (const auto& [piece, form] : cases)
        EXPECT_EQ(titlePiece(QString::fromUtf8(piece)), QString::fromUtf8(form)) << piece;
}

TEST(PeriodicalPieces, PseudonymAddsTheTextInItsBracketsAndNothingWhenShort)
{
    // The text of the last bracket pair is used, so two pairs give the second name; without a
    // closing bracket the text stays as typed. Two characters ("Kp", trimmed " Kp ") or empty
    // brackets give nothing, unlike titlePiece, which keeps "Ab".
    const std::pair<const char*, const char*> cases[] = {
        { "[Kis Pál]", "Kis Pál" },
        { "Írta: [Kis Pál] és [Nagy Ede]", "Nagy Ede" },
        { "K. P.", "K. P." },
        { "Kp", "" },
        { " Kp ", "" },
        { "[]", "" },
        { "[Kis Pál", "[Kis Pál" },
        { "Egy igen hosszú álnév, amely harminc betűnél hosszabb", "Egy igen hosszú álnév, amely h" },
    };
    for (const auto& [pseudonym, form] : cases)
        EXPECT_EQ(pseudonymForm(QString::fromUtf8(pseudonym)), QString::fromUtf8(form)) << pseudonym;
}

TEST(PeriodicalIndexForms, TitleIndexFollowsTheFieldOrderWithoutRepeats)
{
    // Names come from szer then szerk, split at "#"; " ", "K" and " X" are too short and the
    // second "Kovács Anna" and the szerk "Nagy Béla" are repeats.
    const QVariantMap title {
        { "szer", "Kovács Anna#Nagy Béla# #K#Kovács Anna" },
        { "szerk", "[Magyar Írószövetség#Nagy Béla" },
        { "fc", "Élet és Irodalom" },
        { "ac", "irodalmi és politikai hetilap" },
        { "melleklap", "ÉS Könyvhét# X#ÉS Könyvhét" },
        { "elozmeny", "Irodalmi Újság" },
        { "folyt", "#" },
        { "pc", "" },
        { "pac", "Life and Literature" },
    };
    // Only the first occurrence of a name is kept, and empty fields such as pc or a lone "#" in
    // folyt add no title.
    const IndexRows index = titleIndex(title);
    EXPECT_EQ(index.names, (QStringList { "Kovács Anna", "Nagy Béla", "Magyar Írószövetség" }));
    EXPECT_EQ(index.titles,
        (QStringList { "Élet és Irodalom", "irodalmi és politikai hetilap", "ÉS Könyvhét", "Irodalmi Újság",
            "Life and Literature" }));
}

class PeriodicalTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Titles::setStatements(titles);
        closeRows(titles, QStringLiteral("periodika"));
        Articles::setStatements(articles);
        // Starts the article row set with no rows so newArticle can append to it.
        Articles::openEmpty(articles);
    }

    // Enters a new title with the given values and saves it; returns its key.
    int newTitle(const QVariantMap& values)
    {
        titles.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            titles.setValue(it.key(), it.value());
        // An empty message means the save went through; any other text is the reason it was
        // refused.
        EXPECT_EQ(Titles(db).save(titles, stamp), QString());
        // After the save the row holds the key the database gave it.
        return titles.value("id").toInt();
    }

    int newArticle(const QVariantMap& values)
    {
        articles.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            articles.setValue(it.key(), it.value());
        EXPECT_EQ(Articles(db).save(articles, stamp), QString());
        return articles.value("id").toInt();
    }

    db::RowSet titles { db };
    db::RowSet articles { db };
    Stamp stamp { QStringLiteral("Kiss Anna"), QDate(2024, 3, 15) };
};

TEST_F(PeriodicalTest, SavingATitleWritesItsIndexWithConsecutiveNumbersAndReplacesItOnTheNextSave)
{
    // An index row of another title with sorszam 7; the new title's rows must be numbered after
    // it.
    db.exec("insert into pszerzo (sorszam, id, doktipus, szerzo) values (7, 99, 'Periodika', 'Más Lap')");
    db.exec("insert into periodika (id, fc) values (4, 'Régi lap')");
    const int id = newTitle({ { "fc", "Élet és Irodalom" }, { "szer", "Kovács Anna#Nagy Béla#Kovács Anna# #X" },
        { "szerk", "Magyar Írószövetség" }, { "melleklap", "ÉS Könyvhét" } });
    // Title 4 already exists, so the new title gets key 5.
    EXPECT_EQ(id, 5);
    const QVariantMap stored = db.rows("select * from periodika where id = 5").value(0);
    // A new title gets the librarian and date in kvtaros1 and rdatum; kvtaros2 is only set when it
    // is changed later.
    EXPECT_EQ(stored["kvtaros1"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(stored["rdatum"].toDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(stored["kvtaros2"].isNull());

    // Three names survive the split of szer and szerk ("Kovács Anna" once, the blank and "X"
    // dropped), numbered 8 to 10 after the other title's 7.
    EXPECT_EQ(numbers(db, "select sorszam from pszerzo where id = 5 order by sorszam"), (QList<int> { 8, 9, 10 }));
    EXPECT_EQ(column(db, "select szerzo from pszerzo where id = 5 order by sorszam"),
        (QStringList { "Kovács Anna", "Nagy Béla", "Magyar Írószövetség" }));
    EXPECT_EQ(column(db, "select distinct doktipus from pszerzo where id = 5"), QStringList { "Periodika" });
    EXPECT_EQ(column(db, "select cim from pcim where id = 5 order by sorszam"),
        (QStringList { "Élet és Irodalom", "ÉS Könyvhét" }));

    // Saving again: the index is replaced, never added to; another title's rows stay.
    stamp.today = QDate(2024, 4, 2);
    titles.setValue("szer", "Nagy Béla");
    ASSERT_EQ(Titles(db).save(titles, stamp), QString());
    EXPECT_EQ(column(db, "select szerzo from pszerzo where id = 5 order by sorszam"),
        (QStringList { "Nagy Béla", "Magyar Írószövetség" }));
    // The old rows were deleted, yet the new ones continue after the highest number ever stored
    // (10), not from 8.
    EXPECT_EQ(numbers(db, "select sorszam from pszerzo where id = 5 order by sorszam"), (QList<int> { 11, 12 }));
    EXPECT_EQ(db.scalar("select count(*) from pcim where id = 5").toInt(), 2);
    // Only title 5's index rows are replaced.
    EXPECT_EQ(db.scalar("select count(*) from pszerzo where id = 99").toInt(), 1);
    const QVariantMap changed = db.rows("select * from periodika where id = 5").value(0);
    EXPECT_EQ(changed["kvtaros2"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(changed["mdatum"].toDate(), QDate(2024, 4, 2));
    EXPECT_EQ(db.scalar("select count(*) from periodika").toInt(), 2);
}

TEST_F(PeriodicalTest, ATitleIsStoredTogetherWithItsIndexOrNotAtAll)
{
    // Without a title proper nothing is written.
    titles.append();
    titles.setValue("szer", "Kovács Anna");
    // Without fc the save is refused with a message and writes no title row.
    EXPECT_EQ(Titles(db).save(titles, stamp), Titles::titleRequiredMessage());
    EXPECT_EQ(db.scalar("select count(*) from periodika").toInt(), 0);

    // The index cannot be written: the title is not stored either, and what was typed stays.
    db.exec("drop table pcim");
    titles.setValue("fc", "Népszabadság");
    // The error propagates as db::DbError, and neither periodika nor pszerzo keeps a row, so title
    // and index are written as one unit.
    EXPECT_THROW(Titles(db).save(titles, stamp), db::DbError);
    EXPECT_EQ(db.scalar("select count(*) from periodika").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from pszerzo").toInt(), 0);
    // The row set stays in Insert with what was typed, so the librarian can save again once the
    // cause is gone.
    EXPECT_EQ(titles.state(), db::RowSet::State::Insert);
    EXPECT_EQ(titles.value("fc").toString(), QStringLiteral("Népszabadság"));
    EXPECT_EQ(titles.value("szer").toString(), QStringLiteral("Kovács Anna"));
}

TEST_F(PeriodicalTest, TitleSearchFindsTitlesThatBeginWithTheWordInAnyCase)
{
    for (const char* fc : { "Élet és Irodalom", "ÉLETMÓD", "Az élet", "Szabad Föld", "Sas", "Csodák világa",
             "Gyógyszerész", "Élő Bolygó" })
        newTitle({ { "fc", QString::fromUtf8(fc) } });
    Titles search(db);
    db::RowSet found(db);
    auto titlesFound = [&](const char* text) {
        EXPECT_EQ(search.search(Titles::Criterion::Title, QString::fromUtf8(text), found).message, QString());
        QStringList out;
        for (int i = 0; i < found.count(); ++i)
            out << found.valueAt(i, "fc").toString();
        return out;
    };
    // The search text is trimmed and matched case-insensitively against the start of fc only, so
    // "Az élet" is never found by "élet".
    EXPECT_EQ(titlesFound("ÉLET"), (QStringList { "Élet és Irodalom", "ÉLETMÓD" }));
    EXPECT_EQ(titlesFound("élet"), (QStringList { "Élet és Irodalom", "ÉLETMÓD" }));
    EXPECT_EQ(titlesFound("  éLEt "), (QStringList { "Élet és Irodalom", "ÉLETMÓD" }));
    EXPECT_EQ(titlesFound("ÉL"), (QStringList { "Élet és Irodalom", "ÉLETMÓD", "Élő Bolygó" }));
    // The text may end inside a two-letter Hungarian letter (Sz, Cs, Gy).
    EXPECT_EQ(titlesFound("s"), (QStringList { "Sas", "Szabad Föld" }));
    EXPECT_EQ(titlesFound("C"), QStringList { "Csodák világa" });
    EXPECT_EQ(titlesFound("g"), QStringList { "Gyógyszerész" });
    // "föld" appears inside "Szabad Föld" but not at its start.
    EXPECT_EQ(titlesFound("föld"), QStringList {});
    // Only the first 29 typed characters count.
    newTitle({ { "fc", QStringLiteral("Magyar Tudományos Akadémia Értesítője") } });
    EXPECT_EQ(
        titlesFound("MAGYAR TUDOMÁNYOS AKADÉMIA ÉRTEKEZÉSEI"), QStringList { "Magyar Tudományos Akadémia Értesítője" });
    newTitle({ { "fc", QStringLiteral("Ősi Úti Ütközet Űrhajó") } });
    // Accented capitals such as Ő, Ú, Ü and Ű match their lower-case forms.
    EXPECT_EQ(titlesFound("ŐSI ÚTI ÜTKÖZET ŰR"), QStringList { "Ősi Úti Ütközet Űrhajó" });

    // Numbers: a text that is not a whole number gives a message, not a database error.
    EXPECT_EQ(search.search(Titles::Criterion::Key, QStringLiteral("abc"), found).message,
        Titles::numberRequiredMessage(Titles::Criterion::Key));
    EXPECT_EQ(search.search(Titles::Criterion::RegistrationNumber, QStringLiteral("12a"), found).message,
        Titles::numberRequiredMessage(Titles::Criterion::RegistrationNumber));
    EXPECT_EQ(search.search(Titles::Criterion::Key, QStringLiteral("99999999999"), found).message,
        Titles::numberRequiredMessage(Titles::Criterion::Key));
    // Spaces around the number are trimmed; key 3 is the third title stored above.
    EXPECT_EQ(search.search(Titles::Criterion::Key, QStringLiteral(" 3 "), found).count, 1);
    EXPECT_EQ(found.value("fc").toString(), QStringLiteral("Az élet"));
}

TEST_F(PeriodicalTest, SteppingByKeyAndRegistrationNumberReachesTheEndsAndSkipsGaps)
{
    // Keys and registration numbers both have gaps, and their orders differ: by registration
    // number the keys run 1, 4, 2, 7.
    const std::pair<int, int> stored[] = { { 1, 10 }, { 2, 12 }, { 4, 11 }, { 7, 15 } }; // id, nyilvszam
    for (const auto& [id, number] : stored)
        db.exec("insert into periodika (id, nyilvszam, fc) values (?, ?, ?)",
            { id, number, QStringLiteral("Lap %1").arg(id) });
    Titles titlesOf(db);
    db::RowSet rows(db);
    ASSERT_EQ(titlesOf.search(Titles::Criterion::Key, QStringLiteral("1"), rows).count, 1);
    auto walk = [&](Titles::Criterion criterion, bool forward, const char* column) {
        QList<int> visited;
        // step moves to the next higher or lower value of the criterion and returns false at the
        // end, leaving the row set on the last row reached.
        while (titlesOf.step(criterion, forward, rows))
            visited << rows.value(QString::fromLatin1(column)).toInt();
        return visited;
    };
    EXPECT_EQ(walk(Titles::Criterion::Key, true, "id"), (QList<int> { 2, 4, 7 }));
    EXPECT_EQ(rows.value("id").toInt(), 7); // the highest key
    EXPECT_EQ(walk(Titles::Criterion::Key, false, "id"), (QList<int> { 4, 2, 1 }));
    EXPECT_EQ(rows.value("id").toInt(), 1); // stops at 1
    // The walk starts from key 1, whose registration number is 10.
    EXPECT_EQ(walk(Titles::Criterion::RegistrationNumber, true, "nyilvszam"), (QList<int> { 11, 12, 15 }));
    EXPECT_EQ(walk(Titles::Criterion::RegistrationNumber, false, "nyilvszam"), (QList<int> { 12, 11, 10 }));

    // By title: the rows of the result.
    ASSERT_EQ(titlesOf.search(Titles::Criterion::Title, QStringLiteral("lap"), rows).count, 4);
    EXPECT_TRUE(titlesOf.step(Titles::Criterion::Title, true, rows));
    EXPECT_EQ(rows.value("id").toInt(), 2);
}

TEST_F(PeriodicalTest, SubscriptionsBelongToAStoredTitleAndKeepTheirReceivedIssues)
{
    // An existing subscription with key 3, so new ones get 4 and 5.
    db.exec("insert into pelofiz (id, ujsagid, lhely) values (3, 9, 'Raktár')");
    db::RowSet rows(db);
    Subscriptions::setStatements(rows);
    Subscriptions subscriptions(db);
    subscriptions.open(rows, 0);
    rows.append();
    rows.setValue("lhely", "Olvasóterem");
    // A subscription without a stored title (key 0) is refused and nothing is written.
    EXPECT_EQ(subscriptions.save(rows, 0), Subscriptions::titleRequiredMessage());
    EXPECT_EQ(db.scalar("select count(*) from pelofiz").toInt(), 1);

    const int title = newTitle({ { "fc", "Nők Lapja" } });
    subscriptions.open(rows, title);
    for (const char* status : { "Nem kölcsönözhető", "1 hét" }) {
        rows.append();
        rows.setValue("lhely", "Olvasóterem");
        rows.setValue("statusz", QString::fromUtf8(status));
        rows.setValue("orzdatum", QDate(2025, 6, 30));
        ASSERT_EQ(subscriptions.save(rows, title), QString());
    }
    EXPECT_EQ(numbers(db, "select id from pelofiz where ujsagid = ? order by id", { title }), (QList<int> { 4, 5 }));
    subscriptions.open(rows, title);
    EXPECT_EQ(rows.count(), 2);

    // A subscription with a received issue is kept; one without goes.
    db.exec("insert into pcardex (id, ujsagid, elofizid, ev, szam1) values (1, ?, 4, 2024, 1)", { title });
    rows.first();
    // A subscription with issues is kept and the message says why; the one without issues is
    // deleted.
    EXPECT_EQ(subscriptions.remove(rows), Subscriptions::hasIssuesMessage());
    rows.last();
    EXPECT_EQ(subscriptions.remove(rows), QString());
    EXPECT_EQ(numbers(db, "select id from pelofiz where ujsagid = ?", { title }), QList<int> { 4 });
}

TEST_F(PeriodicalTest, AnArticleGetsItsKeyBeforeItsIndexAndKeepsOneSetOfIndexRows)
{
    // An existing article with key 6 and an index row with sorszam 20, so the new article gets key
    // 7 and index numbers from 21.
    db.exec("insert into cikk (id, ccim) values (6, 'Régi cikk')");
    db.exec("insert into cszerzo (sorszam, id, szerzo) values (20, 6, 'Régi Szerző')");
    const int id = newArticle(
        { { "szerzo", "Kovács Anna" }, { "alnev", "[Kis Pál]" }, { "tft", "Nagy Béla#Nagy Béla# Tóth Ede##" },
            { "ccim", "A hetilap száz éve" }, { "cac", "visszatekintés" }, { "ujsagcim", "Élet és Irodalom" } });
    EXPECT_EQ(id, 7);
    EXPECT_EQ(db.scalar("select kvtaros1 from cikk where id = 7").toString(), QStringLiteral("Kiss Anna"));
    // Names run author, the pseudonym's bracket text, then tft split at "#" with repeats and
    // empties dropped and " Tóth Ede" trimmed; titles run ujsagcim, ccim, cac.
    const QStringList names { "Kovács Anna", "Kis Pál", "Nagy Béla", "Tóth Ede" };
    const QStringList titlesOfArticle { "Élet és Irodalom", "A hetilap száz éve", "visszatekintés" };
    EXPECT_EQ(column(db, "select szerzo from cszerzo where id = 7 order by sorszam"), names);
    EXPECT_EQ(
        numbers(db, "select sorszam from cszerzo where id = 7 order by sorszam"), (QList<int> { 21, 22, 23, 24 }));
    EXPECT_EQ(column(db, "select cim from ccim where id = 7 order by sorszam"), titlesOfArticle);

    // Saved again (nothing changed, then a short pseudonym): one set of rows.
    ASSERT_EQ(Articles(db).save(articles, stamp), QString());
    EXPECT_EQ(column(db, "select szerzo from cszerzo where id = 7 order by sorszam"), names);
    EXPECT_EQ(column(db, "select cim from ccim where id = 7 order by sorszam"), titlesOfArticle);
    // "KP" has two characters, so the pseudonym gives no name and its row goes on the next save.
    articles.setValue("alnev", "KP");
    ASSERT_EQ(Articles(db).save(articles, stamp), QString());
    EXPECT_EQ(column(db, "select szerzo from cszerzo where id = 7 order by sorszam"),
        (QStringList { "Kovács Anna", "Nagy Béla", "Tóth Ede" }));
    // Changing a stored article sets the librarian in kvtaros2.
    EXPECT_EQ(db.scalar("select kvtaros2 from cikk where id = 7").toString(), QStringLiteral("Kiss Anna"));
    // Only this article's index rows are replaced; article 6's row stays.
    EXPECT_EQ(db.scalar("select count(*) from cszerzo where id = 6").toInt(), 1);

    // Deleting takes the article and its index rows.
    Articles(db).remove(articles);
    EXPECT_EQ(db.scalar("select count(*) from cikk where id = 7").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from cszerzo where id = 7").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from ccim where id = 7").toInt(), 0);
    // Only article 6 remains after the delete.
    EXPECT_EQ(db.scalar("select count(*) from cikk").toInt(), 1);
}

TEST_F(PeriodicalTest, ArticleSearchIsATrimmedPrefixSearchAndSteppingByKeySkipsDeletedArticles)
{
    newArticle({ { "szerzo", "Szabó Éva" }, { "ccim", "Olvasás a családban" } });
    newArticle({ { "szerzo", "Kovács Anna" }, { "ccim", "Az olvasás öröme" } });
    newArticle({ { "szerzo", "Sárközi Márta" }, { "ccim", "Olvasótábor" } });
    Articles search(db);
    db::RowSet rows(db);
    auto found = [&](Articles::Criterion criterion, const char* text) {
        EXPECT_EQ(search.search(criterion, QString::fromUtf8(text), rows).message, QString());
        QList<int> ids;
        for (int i = 0; i < rows.count(); ++i)
            ids << rows.valueAt(i, "id").toInt();
        return ids;
    };
    // Title search is trimmed and case-insensitive and matches ccim from its start, so "Az olvasás
    // öröme" (2) is left out.
    EXPECT_EQ(found(Articles::Criterion::Title, "  OLVAS "), (QList<int> { 1, 3 }));
    // " s" also finds the "Sz" name; Sárközi comes before Szabó, so the keys are 3 then 1.
    EXPECT_EQ(found(Articles::Criterion::Author, " s"), (QList<int> { 3, 1 }));
    EXPECT_EQ(found(Articles::Criterion::Author, "kovács"), QList<int> { 2 });
    // A word inside the author's name does not match; only the start does.
    EXPECT_EQ(found(Articles::Criterion::Author, "anna"), QList<int> {});
    EXPECT_EQ(search.search(Articles::Criterion::Key, QStringLiteral("második"), rows).message,
        Articles::keyRequiredMessage());

    // Leaves keys 1 and 3, so stepping by key must jump over the missing 2.
    db.exec("delete from cikk where id = 2");
    ASSERT_EQ(found(Articles::Criterion::Key, " 1 "), QList<int> { 1 });
    EXPECT_TRUE(search.step(Articles::Criterion::Key, true, rows));
    EXPECT_EQ(rows.value("id").toInt(), 3);
    // No key above 3, so step fails and the row set stays on 3; going back stops at 1 the same
    // way.
    EXPECT_FALSE(search.step(Articles::Criterion::Key, true, rows));
    EXPECT_TRUE(search.step(Articles::Criterion::Key, false, rows));
    EXPECT_EQ(rows.value("id").toInt(), 1);
    EXPECT_FALSE(search.step(Articles::Criterion::Key, false, rows));
}

} // namespace
