// Reminders without widgets: collecting, the lists, raising the levels and the letters sent to a
// real SMTP server on 127.0.0.1.
#include "circulation/ReminderFixture.h"
#include "circulation/Reminders.h"
#include "platform/Smtp.h"
#include "platform/TextFile.h"
#include "support/SmtpServer.h"

#include <QFile>

using namespace zentar;
namespace rem = circulation::reminders;

namespace {

// The tests in this file share the fixture's readers, loans and clock; this class only gives them
// a suite name of their own.
class RemindersTest : public test::ReminderTest { };

// Reads back the reader rows written by collect, ordered by their sequence number so that index 0
// is reader number 1.
QList<QVariantMap> readers(db::Connection& db)
{
    return db.rows("select sorszam, nev, cim, felsz, email from felszolito1 order by sorszam");
}
// Orders by reader number, then by document id, so each reader's documents sit together; as the
// checks below show, ids restart at 1 for every reader.
QList<QVariantMap> documents(db::Connection& db)
{
    return db.rows("select sorszam, id, szerzo, cim, doktipus, lejardatum from felszolito2 order by sorszam, id");
}

// Two late documents of one reader: one reader row, the documents numbered 1 and 2 in author
// order; a loan due today is not late; a reader who gets no reminders (fkap 'n') is not
// collected; an unset or negative level counts as 0; a loan whose reader is gone is reported.
TEST_F(RemindersTest, CollectsEachOverdueReaderWithTheLateDocumentsNumbered)
{
    // Of reader A1's three loans, K3 is due today (daysLate 0), so it is not late; only K1 and K2
    // count.
    addReader({ 1, "Kiss Anna", "A1", 1, "anna@pelda.hu" });
    addLoan("A1", "K1", "Zsolnai Tibor", "Őszi versek", 3);
    addLoan("A1", "K2", "Ady Endre", "Új versek", 40);
    addLoan("A1", "K3", "Arany János", "Toldi", 0);
    // B2 has a 30-day late loan but fkap "n", so it is counted among the reader codes but gets no
    // reader row.
    addReader({ 2, "Nagy Béla", "B2", 2, {}, "n" });
    addLoan("B2", "K4", "Jókai Mór", "A kőszívű ember fiai", 30);
    // A null level, stored as SQL NULL, is expected to come out as 0 in felsz.
    addReader({ 3, "Szabó Éva", "C3", QVariant() });
    addLoan("C3", "K5", "", "Névtelen krónika", 1);
    // A negative level is also expected to come out as 0.
    addReader({ 4, "Tóth Ödön", "D4", -2 });
    addLoan("D4", "K6", "Petőfi Sándor", "János vitéz", 2);
    // X9 has no row in olvaso, so it can only be reported, never collected.
    addLoan("X9", "K7", "Móricz Zsigmond", "Légy jó mindhalálig", 5);

    QList<int> counted;
    rem::Progress progress;
    // count is called once, with the number of distinct reader codes that have late loans: A1, B2,
    // C3, D4 and X9 make 5.
    progress.count = [&](int n) { counted << n; };
    const rem::Collection collection = rem::collect(db, clock.today(), progress);

    EXPECT_EQ(counted, QList<int>({ 5 }));
    // readerCodes keeps the filtered B2 and the missing X9; readers keeps only A1, C3 and D4;
    // documents are K1, K2, K5 and K6.
    EXPECT_EQ(collection.readerCodes, 5);
    EXPECT_EQ(collection.readers, 3);
    EXPECT_EQ(collection.documents, 4);
    EXPECT_EQ(collection.unknownCodes, QStringList({ "X9" }));

    const auto r = readers(db);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].value("sorszam").toInt(), 1);
    EXPECT_EQ(r[0].value("nev").toString(), "Kiss Anna");
    // The address joins the fixture's postcode, town and street as "postcode town, street".
    EXPECT_EQ(r[0].value("cim").toString(), "1111 Budapest, Fő utca 1.");
    EXPECT_EQ(r[0].value("felsz").toInt(), 1);
    EXPECT_EQ(r[0].value("email").toString(), "anna@pelda.hu");
    EXPECT_EQ(r[1].value("nev").toString(), "Szabó Éva");
    EXPECT_EQ(r[1].value("felsz").toInt(), 0);
    // The fixture stores an empty e-mail as NULL, and collect keeps it NULL.
    EXPECT_TRUE(r[1].value("email").isNull());
    EXPECT_EQ(r[2].value("nev").toString(), "Tóth Ödön");
    EXPECT_EQ(r[2].value("felsz").toInt(), 0);

    const auto d = documents(db);
    ASSERT_EQ(d.size(), 4);
    // Within A1, Ady (40 days late) gets id 1 before Zsolnai (3 days late), so ids follow author
    // order, not lateness.
    EXPECT_EQ(d[0].value("sorszam").toInt(), 1);
    EXPECT_EQ(d[0].value("id").toInt(), 1);
    EXPECT_EQ(d[0].value("szerzo").toString(), "Ady Endre");
    EXPECT_EQ(d[0].value("doktipus").toString(), "Könyv");
    // 40 days before 2024-03-15 is 2024-02-04, counting 29 February of the leap year.
    EXPECT_EQ(d[0].value("lejardatum").toDate(), QDate(2024, 2, 4));
    EXPECT_EQ(d[1].value("sorszam").toInt(), 1);
    EXPECT_EQ(d[1].value("id").toInt(), 2);
    EXPECT_EQ(d[1].value("szerzo").toString(), "Zsolnai Tibor");
    // C3's single document and D4's single document each start again at id 1, under reader numbers
    // 2 and 3.
    EXPECT_EQ(d[2].value("sorszam").toInt(), 2);
    EXPECT_EQ(d[2].value("id").toInt(), 1);
    EXPECT_EQ(d[3].value("sorszam").toInt(), 3);
}

// A second collection replaces the first entirely: the returned document and its reader are
// gone, the keys start again from 1.
TEST_F(RemindersTest, CollectingTwiceLeavesOnlyTheSecondCollection)
{
    // Fixture defaults: level 0, no e-mail, fkap "i", so both readers are collected.
    addReader({ 1, "Kiss Anna", "A1" });
    addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
    addReader({ 2, "Nagy Béla", "B2" });
    addLoan("B2", "K2", "Jókai Mór", "Az arany ember", 3);
    addLoan("B2", "K3", "Jókai Mór", "Egy magyar nábob", 3);
    rem::collect(db, clock.today());
    ASSERT_EQ(readers(db).size(), 2);

    // After these deletes only B2's K2 is still out.
    db.exec("delete from kolcson where olvkod = 'A1'");
    db.exec("delete from kolcson where vonalkod = 'K3'");
    const rem::Collection second = rem::collect(db, clock.today());
    EXPECT_EQ(second.readers, 1);
    const auto r = readers(db);
    ASSERT_EQ(r.size(), 1);
    // B2 was reader 2 in the first collection and is number 1 now, so the earlier rows were
    // removed rather than kept beside the new ones.
    EXPECT_EQ(r[0].value("sorszam").toInt(), 1);
    EXPECT_EQ(r[0].value("nev").toString(), "Nagy Béla");
    const auto d = documents(db);
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].value("cim").toString(), "Az arany ember");
}

TEST_F(RemindersTest, TheListsOfTheThreeLevelsAndTheReadersToHandOver)
{
    // Readers at levels 0, 1 and 3; C3's loans carry inventory numbers, which only the hand-over
    // list prints.
    addReader({ 1, "Kiss Anna", "A1", 0 });
    addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
    addLoan("A1", "K2", "", "Névtelen krónika", 3);
    addReader({ 2, "Nagy Béla", "B2", 1 });
    addLoan("B2", "K3", "Jókai Mór", "Az arany ember", 30);
    addReader({ 3, "Vég Ede", "C3", 3 });
    addLoan("C3", "K4", "Gárdonyi Géza", "Egri csillagok", 90, "K 120");
    addLoan("C3", "K5", "Arany János", "Toldi", 90, "K 7");
    rem::collect(db, clock.today());

    // Level index 0 gives the heading "1. Felszólítók:". The reader line is name, three spaces,
    // address. A document without an author prints just its title, and here it comes before Ady.
    EXPECT_EQ(rem::levelList(db, 0),
        QStringList({ "1. Felszólítók:", " ", "Kiss Anna   1111 Budapest, Fő utca 1.", "   Névtelen krónika",
            "   Ady Endre: Új versek" }));
    // Level 1 lists only B2, under the heading number 2.
    EXPECT_EQ(rem::levelList(db, 1),
        QStringList(
            { "2. Felszólítók:", " ", "Nagy Béla   1111 Budapest, Fő utca 2.", "   Jókai Mór: Az arany ember" }));
    // A reader past the third reminder is on no letter list.
    EXPECT_EQ(rem::levelList(db, 2), QStringList({ "3. Felszólítók:" }));
    // levelListDone only needs the level index and names it as an ordinal word: 0 gives the first
    // list, 2 the third.
    EXPECT_EQ(rem::levelListDone(0), "Első felszólítók listája rendben.");
    EXPECT_EQ(rem::levelListDone(2), "Harmadik felszólítók listája rendben.");

    // The reader goes to the hand-over list at level 3. The address is reordered to name, town,
    // street, postcode. Each document line is author, title and inventory number. The list ends
    // with a single-space line, and K4 comes before K5, not in author order.
    EXPECT_EQ(rem::handOverList(db),
        QStringList({ "Végrehajtónak átadandók listája", "Vég Ede Budapest Fő utca 3. 1111",
            "Gárdonyi Géza Egri csillagok K 120", "Arany János Toldi K 7", " " }));
}

// One nextLevel case: the stored level (which may be null or negative), the days late of the due
// date passed in, and the level expected after one raise.
struct LevelCase {
    QVariant level;
    int daysLate;
    int expected;
};

// As the cases show, null, negative and 0 all become 1 after any lateness. Level 1 rises to 2 only
// beyond 28 days: 28 stays and 29 rises. Level 2 rises to 3 only beyond 56 days: 56 stays and 57
// rises. Level 3 never moves.
TEST(ReminderLevels, RaisedOneStepOnlyWhenLateEnough)
{
    // This test needs no database, so it builds the same today as the fixture's clock by hand.
    const QDate today(2024, 3, 15);
    const LevelCase cases[] = {
        { QVariant(), 1, 1 },
        { -3, 1, 1 },
        { 0, 1, 1 },
        { 1, 20, 1 },
        { 1, 28, 1 },
        { 1, 29, 2 },
        { 2, 56, 2 },
        { 2, 57, 3 },
        { 2, 40, 2 },
        { 3, 400, 3 },
    };
    // The streamed level and day count name the failing row, since all cases share one assertion.
    for (const LevelCase& c : cases)
        EXPECT_EQ(rem::nextLevel(c.level, today.addDays(-c.daysLate), today), c.expected)
            << c.level.toString().toStdString() << " " << c.daysLate;
}

// "Bejegyzés" raises 0 → 1, 1 → 2 past 28 days (the oldest late document decides), 2 → 3 past
// 56 days, never above 3; a second press the same day raises nobody; a loan without its reader
// is listed and counted.
TEST_F(RemindersTest, RecordingRaisesEachReaderOnceADay)
{
    // Expected after one raise: A1 0→1, B2 1→2 (its 29-day loan decides, not the 5-day one), C3
    // stays 1 at 20 days, D4 2→3 at 60, E5 stays 3, and F6 null→1. That makes 4 changed.
    addReader({ 1, "Kiss Anna", "A1", 0 });
    addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
    addReader({ 2, "Nagy Béla", "B2", 1 });
    addLoan("B2", "K2", "Jókai Mór", "Az arany ember", 5);
    addLoan("B2", "K3", "Jókai Mór", "Egy magyar nábob", 29);
    addReader({ 3, "Szabó Éva", "C3", 1 });
    addLoan("C3", "K4", "Arany János", "Toldi", 20);
    addReader({ 4, "Tóth Ödön", "D4", 2 });
    addLoan("D4", "K5", "Petőfi Sándor", "János vitéz", 60);
    addReader({ 5, "Vég Ede", "E5", 3 });
    addLoan("E5", "K6", "Gárdonyi Géza", "Egri csillagok", 400);
    addReader({ 6, "Üres Ida", "F6", QVariant() });
    addLoan("F6", "K7", "Móra Ferenc", "Kincskereső kisködmön", 1);
    addLoan("X9", "K8", "Móricz Zsigmond", "Légy jó mindhalálig", 5);

    QStringList statuses;
    rem::Progress progress;
    progress.status = [&](const QString& s) { statuses << s; };
    const rem::Raise first = rem::raiseLevels(db, clock.today(), progress);
    EXPECT_EQ(first.changed, 4);
    EXPECT_EQ(first.unknownCodes, QStringList({ "X9" }));
    // The message puts the changed count (4) first, then the number of unknown codes (1, for X9).
    EXPECT_EQ(rem::raiseMessage(first), "4 db késedelmi kód bejegyzése megtörtént.  1 db hibás adat javításra került.");
    // Each reader processed reports its barcode and sequence number through the status callback.
    EXPECT_TRUE(statuses.contains("Vonalkód: B2   Sorszám: 2"));
    EXPECT_EQ(level("A1"), 1);
    EXPECT_EQ(level("B2"), 2);
    EXPECT_EQ(level("C3"), 1);
    EXPECT_EQ(level("D4"), 3);
    EXPECT_EQ(level("E5"), 3);
    EXPECT_EQ(level("F6"), 1);

    // Levels are the same as after the first press, and the count of changed readers is 0.
    const rem::Raise again = rem::raiseLevels(db, clock.today());
    EXPECT_EQ(again.changed, 0);
    EXPECT_EQ(level("A1"), 1);
    EXPECT_EQ(level("B2"), 2);

    // Thirty days later the next round raises those whose documents are still out.
    const rem::Raise later = rem::raiseLevels(db, clock.today().addDays(30));
    EXPECT_EQ(level("A1"), 2); // 33 days late by then
    EXPECT_EQ(level("B2"), 3); // 59
    EXPECT_EQ(level("C3"), 2); // 50
    EXPECT_EQ(level("E5"), 3);
    EXPECT_EQ(later.changed, 4);
}

TEST_F(RemindersTest, LetterTextsAreLinesEightToTenOfTheSysFile)
{
    // The file does not exist yet, so the first read must fail.
    const QString path = context().folders.workFile("zentar.sys");
    EXPECT_FALSE(rem::readLetterTexts(path).ok);
    // A single line holds no reminder text, which still counts as a failure.
    ASSERT_TRUE(platform::writeTextFile(path, { "/adat/ZENTAR3.FDB" }));
    EXPECT_FALSE(rem::readLetterTexts(path).ok); // no reminder text at all
    // Ten lines: texts[0..2] are taken from the eighth, ninth and tenth lines, and the first seven
    // are ignored here.
    ASSERT_TRUE(platform::writeTextFile(path,
        { "/adat/ZENTAR3.FDB", "2", "3", "4", "5", "6", "7", "Kérjük, hozza vissza a könyvtár dokumentumait!",
            "Második felszólítás: sürgősen hozza vissza!", "Harmadik, utolsó felszólítás." }));
    const rem::LetterTexts texts = rem::readLetterTexts(path);
    EXPECT_TRUE(texts.ok);
    EXPECT_EQ(texts.texts[0], "Kérjük, hozza vissza a könyvtár dokumentumait!");
    EXPECT_EQ(texts.texts[1], "Második felszólítás: sürgősen hozza vissza!");
    EXPECT_EQ(texts.texts[2], "Harmadik, utolsó felszólítás.");
}

TEST(SmtpAddresses, ServerAndMailAddressForms)
{
    const std::pair<const char*, const char*> servers[] = {
        { "mail.pelda.hu", "smtp://mail.pelda.hu:25" },
        { " mail.pelda.hu:587 ", "smtp://mail.pelda.hu:587" },
        { "smtp://mail.pelda.hu:2525", "smtp://mail.pelda.hu:2525" },
        { "SMTPS://mail.pelda.hu", "smtps://mail.pelda.hu" },
        { "smtps://mail.pelda.hu:465", "smtps://mail.pelda.hu:465" },
        { "", nullptr },
        { "http://mail.pelda.hu", nullptr },
        { "mail.pelda.hu:abc", nullptr },
        { "user:jelszo@mail.pelda.hu", nullptr },
    };
    for (const auto& [text, url] : servers) {
        QString error;
        const auto result = platform::smtp::serverUrl(QString::fromUtf8(text), &error);
        // A refusal must leave the result empty and also fill in the error text.
        if (url)
            EXPECT_EQ(result.value_or("-"), QString::fromUtf8(url)) << text;
        else
            EXPECT_TRUE(!result && !error.isEmpty()) << text;
    }
    for (const char* good : { "anna@pelda.hu", "kiss.anna+konyvtar@iskola.pelda.hu",
             "egy.nagyon.hosszu.nevu.olvaso.cime@egy-hosszu-tartomanynev.pelda.hu" })
        EXPECT_TRUE(platform::smtp::isMailAddress(QString::fromUtf8(good))) << good;
    // Rejected forms: no @, a domain without a dot, a doubled @, a space, two addresses, a
    // display-name form, a CR LF followed by another header, a leading dot, and non-ASCII letters.
    for (const char* bad : { "", "anna", "anna@pelda", "anna@@pelda.hu", "anna pelda@x.hu", "a@x.hu; b@y.hu",
             "Kiss Anna <anna@pelda.hu>", "anna@pelda.hu\r\nBcc: x@y.hu", ".anna@pelda.hu", "árvíztűrő@pelda.hu" })
        EXPECT_FALSE(platform::smtp::isMailAddress(QString::fromUtf8(bad))) << bad;
}

// The server and sender: the login department's, else the first department that has a server;
// without them a message says where to set them.
TEST_F(RemindersTest, MailSettingsComeFromTheDepartments)
{
    // With no department having a server, the problem text says so and names the menu path where
    // it is set.
    QString problem;
    EXPECT_FALSE(rem::mailSettings(db, "Felnőtt", &problem));
    EXPECT_TRUE(problem.contains("Nincs megadva SMTP szerver")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("Karbantartás → Könytár adatai → Részleg/Lelőhely")) << problem.toStdString();

    setMailServer("Gyerek", "smtp.iskola.hu:587", "konyvtar@iskola.hu");
    auto settings = rem::mailSettings(db, "Felnőtt", &problem);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->department, "Gyerek");
    EXPECT_EQ(settings->url, "smtp://smtp.iskola.hu:587");
    EXPECT_EQ(settings->sender, "konyvtar@iskola.hu");

    // Once "Felnőtt" has a server, it is preferred even though its sender is empty. That gives an
    // error naming the department instead of falling back to "Gyerek".
    setMailServer("Felnőtt", "felnott.iskola.hu", "");
    EXPECT_FALSE(rem::mailSettings(db, "Felnőtt", &problem));
    EXPECT_TRUE(problem.contains("\"Felnőtt\" részlegnek nincs megadva e-mail címe")) << problem.toStdString();
    setMailServer("Felnőtt", "felnott.iskola.hu", "felnott@iskola.hu");
    settings = rem::mailSettings(db, "Felnőtt", &problem);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->department, "Felnőtt");
    EXPECT_EQ(settings->sender, "felnott@iskola.hu");
}

// Sends letters to a local test server. SetUp supplies the library name and fixed letter texts, so
// the sys file is not read.
class ReminderMailTest : public test::ReminderTest {
protected:
    void SetUp() override
    {
        ReminderTest::SetUp();
        // The library name becomes the display name in the From header (see the From check below).
        db.exec("update konyvtar set kvtnev = 'Petőfi Sándor Gimnázium Könyvtára'");
        // texts[i] is the body text for readers at level i.
        texts.ok = true;
        texts.texts = { "Kérjük, hozza vissza a kölcsönzött dokumentumokat!", "Második felszólítás: sürgősen!",
            "Harmadik, utolsó felszólítás." };
    }
    // Points the "Felnőtt" department at the test server. It uses EXPECT rather than ASSERT
    // because gtest ASSERT macros cannot return a value, and it falls back to empty settings.
    rem::MailSettings settingsFor(const test::SmtpServer& server)
    {
        setMailServer("Felnőtt", server.address(), "konyvtar@iskola.hu");
        QString problem;
        auto settings = rem::mailSettings(db, "Felnőtt", &problem);
        EXPECT_TRUE(settings) << problem.toStdString();
        return settings.value_or(rem::MailSettings {});
    }
    // A failed connect returns an empty Mailing and hands the error to the caller if asked.
    // Otherwise the letters built from the collected tables are sent over the one connection.
    rem::Mailing sendAll(const rem::MailSettings& settings, QString* connectError = nullptr)
    {
        platform::smtp::Client client({ settings.url, settings.user, settings.password, 20 });
        QString error;
        if (!client.connect(&error)) {
            if (connectError)
                *connectError = error;
            return {};
        }
        return rem::send(client, settings, rem::letters(db, texts));
    }
    rem::LetterTexts texts;
};

// One letter per addressed reader of each level, with the level's subject and text, the reader's
// late documents and Hungarian letters intact; the whole address is used, a text that is no
// address is skipped and named.
TEST_F(ReminderMailTest, EachAddressedReaderGetsTheLetterOfTheLevel)
{
    test::SmtpServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();

    const QString longAddress = "egy.nagyon.hosszu.nevu.olvaso.cime@iskola.pelda.hu";
    // A1 (level 0) gets letter 1, B2 (level 1) letter 2, and E5 (level 2) letter 3. C3 has no
    // address and is silently left out. D4's "nem cím" is skipped and named, giving 3 sent.
    addReader({ 1, "Kiss Anna", "A1", 0, longAddress });
    addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
    addLoan("A1", "K2", "Zrínyi Miklós", "Szigeti veszedelem", 10);
    addReader({ 2, "Őri Ürmös Ödön", "B2", 1, "odon@pelda.hu" });
    addLoan("B2", "K3", "Jókai Mór", "A kőszívű ember fiai", 30);
    addReader({ 3, "Nincs Címe", "C3", 0 });
    addLoan("C3", "K4", "Arany János", "Toldi", 3);
    addReader({ 4, "Hibás Cím", "D4", 2, "nem cím" });
    addLoan("D4", "K5", "Petőfi Sándor", "János vitéz", 60);
    addReader({ 5, "Harmadik Hedvig", "E5", 2, "hedvig@pelda.hu" });
    addLoan("E5", "K6", "Gárdonyi Géza", "Egri csillagok", 60);
    rem::collect(db, clock.today());

    const rem::Mailing mailing = sendAll(settingsFor(server));
    EXPECT_TRUE(mailing.finished) << mailing.error.toStdString();
    EXPECT_EQ(mailing.sent, 3);
    // Skipped entries read "name: address"; the reader without any address does not appear.
    EXPECT_EQ(mailing.skipped, QStringList({ "Hibás Cím: nem cím" }));

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].rcptTo, QStringList({ longAddress }));
    EXPECT_EQ(received[0].mailFrom, "konyvtar@iskola.hu");
    EXPECT_EQ(received[0].subject, "1. Felszólító");
    EXPECT_EQ(received[0].to, "Kiss Anna <" + longAddress + ">");
    EXPECT_EQ(received[0].from, "Petőfi Sándor Gimnázium Könyvtára <konyvtar@iskola.hu>");
    EXPECT_EQ(received[0].contentType, "text/plain");
    EXPECT_EQ(received[0].charset, "utf-8");
    // The body is the level's text, three newlines, then one line per document: "author: title,
    // lejárati idő: yyyy.MM.dd.". 3 and 10 days before 03.15 give 03.12 and 03.05.
    EXPECT_EQ(received[0].body,
        "Kérjük, hozza vissza a kölcsönzött dokumentumokat!\n\n\n"
        "Ady Endre: Új versek, lejárati idő: 2024.03.12.\n"
        "Zrínyi Miklós: Szigeti veszedelem, lejárati idő: 2024.03.05.\n");
    EXPECT_EQ(received[1].rcptTo, QStringList({ "odon@pelda.hu" }));
    EXPECT_EQ(received[1].subject, "2. Felszólító");
    EXPECT_EQ(received[1].to, "Őri Ürmös Ödön <odon@pelda.hu>");
    EXPECT_TRUE(received[1].body.startsWith("Második felszólítás: sürgősen!\n\n\nJókai Mór: A kőszívű ember fiai"));
    EXPECT_EQ(received[2].subject, "3. Felszólító");
    EXPECT_EQ(received[2].rcptTo, QStringList({ "hedvig@pelda.hu" }));
    // Nothing but ASCII travels: the headers and body are encoded.
    for (const auto& message : received) {
        for (const QChar c : message.raw)
            ASSERT_LT(c.unicode(), 128) << message.raw.toStdString();
    }

    const QString message = rem::mailingMessage(mailing);
    EXPECT_TRUE(message.startsWith("Felszólítók elküldése sikeresen megtörtént!\nElküldve: 3 db."))
        << message.toStdString();
    EXPECT_TRUE(message.contains("Nem e-mail cím, ezért nem ment felszólító:\nHibás Cím: nem cím"))
        << message.toStdString();
}

// A server that refuses the third letter: the two that went out are named, the failure too,
// and nothing is reported as sent that was not.
TEST_F(ReminderMailTest, AServerRefusingPartWayLeavesAnAccountOfWhatWentOut)
{
    // Configured with 2 and no login. The checks below expect two letters accepted and the third
    // refused.
    test::SmtpServer server({ 2, {}, {} });
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    // Four readers, each with one level-0 letter, so the third refusal leaves R4 untried.
    for (int i = 1; i <= 4; ++i) {
        const QString code = QStringLiteral("R%1").arg(i);
        addReader({ i, QStringLiteral("Olvasó %1").arg(i), code, 0, QStringLiteral("olvaso%1@pelda.hu").arg(i) });
        addLoan(code, QStringLiteral("K%1").arg(i), "Ady Endre", "Új versek", 3);
    }
    rem::collect(db, clock.today());

    const rem::Mailing mailing = sendAll(settingsFor(server));
    // Not finished, two sent, and failedTo holds the third address. The fourth address must not
    // appear in the summary.
    EXPECT_FALSE(mailing.finished);
    EXPECT_EQ(mailing.sent, 2);
    EXPECT_EQ(mailing.failedTo, "olvaso3@pelda.hu");
    EXPECT_EQ(server.messages().size(), 2);
    const QString message = rem::mailingMessage(mailing);
    EXPECT_TRUE(
        message.startsWith("A felszólítók küldése megszakadt: a(z) olvaso3@pelda.hu címre nem sikerült elküldeni."))
        << message.toStdString();
    // The summary carries the server's reply code.
    EXPECT_TRUE(message.contains("554")) << message.toStdString();
    EXPECT_TRUE(message.contains("Elküldve előtte: 2 db:\nOlvasó 1 <olvaso1@pelda.hu>\nOlvasó 2 <olvaso2@pelda.hu>"))
        << message.toStdString();
    EXPECT_FALSE(message.contains("olvaso4")) << message.toStdString();
}

// A server that wants a login gets the one configured in the environment; a wrong password is
// refused at the connection, before any letter.
TEST_F(ReminderMailTest, TheLoginComesFromTheEnvironment)
{
    test::SmtpServer server({ -1, "konyvtaros", "titok-ő" });
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    addReader({ 1, "Kiss Anna", "A1", 0, "anna@pelda.hu" });
    addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
    rem::collect(db, clock.today());

    // The destructor clears both variables however the test ends, even through an ASSERT return,
    // so no later test inherits the login.
    struct Restore {
        ~Restore()
        {
            qunsetenv("ZENTAR_SMTP_USER");
            qunsetenv("ZENTAR_SMTP_PASSWORD");
        }
    } restore;
    // The variables are set before settingsFor, so the settings it builds carry this user and
    // password.
    qputenv("ZENTAR_SMTP_USER", "konyvtaros");
    qputenv("ZENTAR_SMTP_PASSWORD", "rossz");
    QString connectError;
    // The wrong password fails at connect, and no message reaches the server.
    sendAll(settingsFor(server), &connectError);
    EXPECT_FALSE(connectError.isEmpty());
    EXPECT_EQ(server.messages().size(), 0);

    // The password has a non-ASCII letter, so it is put into the environment as UTF-8 bytes.
    qputenv("ZENTAR_SMTP_PASSWORD", QString("titok-ő").toUtf8());
    connectError.clear();
    const rem::Mailing mailing = sendAll(settingsFor(server), &connectError);
    EXPECT_TRUE(connectError.isEmpty()) << connectError.toStdString();
    EXPECT_EQ(mailing.sent, 1);
    EXPECT_EQ(server.messages().size(), 1);
}

TEST_F(ReminderMailTest, NoServerListeningIsAClearFailure)
{
    // The server is started and destroyed in an inner scope, so the port was in use a moment ago
    // and is now closed.
    int port = 0;
    {
        test::SmtpServer gone;
        QString error;
        ASSERT_TRUE(gone.start(&error)) << error.toStdString();
        port = gone.port();
    }
    // The timeout here is 5, against 20 in sendAll.
    platform::smtp::Client client({ QStringLiteral("smtp://127.0.0.1:%1").arg(port), {}, {}, 5 });
    QString error;
    EXPECT_FALSE(client.connect(&error));
    EXPECT_FALSE(error.isEmpty());
    platform::smtp::Message message { "a@pelda.hu", {}, "b@pelda.hu", {}, "x", "y" };
    // Sending on a client whose connect failed must also fail.
    EXPECT_FALSE(client.send(message, &error));
}

} // namespace
