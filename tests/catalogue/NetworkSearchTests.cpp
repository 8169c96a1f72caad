/*
 * Tests the network catalogue search against local yaz-ztest servers run through ZtestServer,
 * along with the parts the search uses: the catalogue list parser, the ISBN and word query
 * builders for PQF and CQL, and the conversion from MARCXML to ISO 2709. Records are built with
 * the builder header or cut from shared data and served over both Z39.50 and SRU. Each hit's
 * record goes through hunmarc::apply, so the network text can be compared with what the import
 * makes of the same bytes. network::search takes targets, a query, an optional cancel flag and a
 * progress callback, and returns hits, per-target problem messages, the targets without hits and a
 * cancelled flag.
 */
#include "MarcRecordBuilder.h"
#include "ZtestServer.h"
#include "catalogue/HunmarcImport.h"
#include "catalogue/MarcReader.h"
#include "catalogue/NetworkSearch.h"
#include "catalogue/NetworkTargets.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zentar::catalogue;
using zentar::test::ZtestServer;
namespace build = zentar::test::marc;

namespace {

// A MARC-8 book with Hungarian letters written the ANSEL way (accent byte before its letter).
QByteArray hungarianBook()
{
    // Octal escapes: \356 double acute (0xEE), \342 acute (0xE2).
    return build::record({
        { "001", "zt-1" },
        { "020", "  $a963-11-2233-4$c2500 Ft" },
        { "041", "0 $ahun" },
        { "100", "1 $aSz\356ucs, L\342aszl\342o$d1950-" },
        { "245",
            "10$aM\356uvelts\342eg \342es hagyom\342any :$bn\342epi k\342ezm\356uvess\342eg /$cSz\356ucs "
            "L\342aszl\342o" },
        { "260", "  $aBudapest :$bGondolat,$c1998." },
        { "300", "  $a231 p. :$bill. ;$c24 cm" },
        { "650", " 4$aN\342eprajz$zMagyarorsz\342ag" },
    });
}

// A second book, plain ASCII.
QByteArray englishBook()
{
    // Has no 001 field and no non-ASCII bytes, so it reads the same whatever character set is
    // assumed.
    return build::record({
        { "020", "  $a0-8044-2957-X" },
        { "100", "1 $aOrwell, George" },
        { "245", "10$aAnimal farm" },
        { "260", "  $aLondon :$bSecker,$c1945." },
    });
}

// What the HUNMARC import makes of a record: its field table laid over an empty screen.
hunmarc::Values imported(const marc::Record& record)
{
    hunmarc::Values values;
    // apply fills the values from the record starting from an empty Values, so two equal results
    // mean equal imported text.
    hunmarc::apply(record, values);
    return values;
}

marc::Record readOne(const QByteArray& bytes)
{
    // A failed read is recorded by EXPECT_EQ, but the test continues with a default Record, so
    // later checks fail instead of calling front() on an empty list.
    const marc::ReadResult read = marc::readRecords(bytes, 1);
    EXPECT_EQ(read.records.size(), 1u);
    return read.records.empty() ? marc::Record {} : read.records.front();
}

// maxRecords and timeout default to 20 and 10 seconds; tests lower them to limit how many records
// a search fetches and how long it waits.
network::Target target(const QString& name, const QString& address, int maxRecords = 20, int timeout = 10)
{
    network::Target t;
    t.name = name;
    t.address = address;
    t.maxRecords = maxRecords;
    t.timeoutSeconds = timeout;
    return t;
}

// Fails the current test with the server's reason when yaz-ztest cannot start; FAIL() returns from
// the test body, and do/while(false) makes the macro a single statement.
#define START_OR_SKIP(server)                                                                                          \
    do {                                                                                                               \
        QString why;                                                                                                   \
        if (!(server).start(&why))                                                                                     \
            FAIL() << "yaz-ztest: " << why.toStdString();                                                              \
    } while (false)

} // namespace

TEST(NetworkTargets, TheExampleEntryDefaultsAndEveryUnusableLineIsNamed)
{
    const network::Configuration config = network::parse(QStringLiteral("# Hálózati katalógusok\n"
                                                                        "[Helyi próbaszerver]\n"
                                                                        "cim = 127.0.0.1:9999/Default\n"
                                                                        "formatum = MARC21\n"
                                                                        "karakterkeszlet = marc-8\n"
                                                                        "felhasznalo = konyvtar\n"
                                                                        "jelszo = titok = 1\n"
                                                                        "idokorlat = 5\n"
                                                                        "talalat = 30\n"
                                                                        "\n"
                                                                        "; SRU, the rest by default\n"
                                                                        "[Egyetemi könyvtár SRU]\n"
                                                                        "cim = https://sru.example.hu/katalogus\n"
                                                                        "sru-isbn = alma.isbn\n"
                                                                        "[Név nélküli cím]\n"
                                                                        "formatum = unimarc\n"
                                                                        "idokorlat = 0\n"
                                                                        "talalat = sok\n"
                                                                        "szín = kék\n"
                                                                        "sor egyenlőségjel nélkül\n"));
    ASSERT_EQ(config.targets.size(), 2u);
    const network::Target& local = config.targets[0];
    EXPECT_EQ(local.name, QStringLiteral("Helyi próbaszerver"));
    EXPECT_EQ(local.address, QStringLiteral("127.0.0.1:9999/Default"));
    EXPECT_FALSE(local.isSru());
    EXPECT_EQ(local.hostPort(), QStringLiteral("127.0.0.1:9999"));
    // formatum = MARC21 is stored as the syntax name usmarc.
    EXPECT_EQ(local.syntax, QStringLiteral("usmarc"));
    EXPECT_EQ(local.charset, QStringLiteral("marc-8"));
    EXPECT_EQ(local.user, QStringLiteral("konyvtar"));
    EXPECT_EQ(local.password, QStringLiteral("titok = 1")) << "only the first '=' separates";
    EXPECT_EQ(local.timeoutSeconds, 5);
    EXPECT_EQ(local.maxRecords, 30);

    const network::Target& sru = config.targets[1];
    EXPECT_TRUE(sru.isSru());
    // An https address without a port gets 443, and the settings left out take the defaults
    // checked below.
    EXPECT_EQ(sru.hostPort(), QStringLiteral("sru.example.hu:443"));
    EXPECT_EQ(sru.sruIsbnIndex, QStringLiteral("alma.isbn"));
    EXPECT_EQ(sru.sruTitleIndex, QStringLiteral("dc.title"));
    EXPECT_EQ(sru.charset, QStringLiteral("auto"));
    EXPECT_EQ(sru.timeoutSeconds, 15);
    EXPECT_EQ(sru.maxRecords, 20);

    // The third section has no address: it is left out, and each bad line is named with its number.
    const QString errors = config.errors.join(QLatin1Char('\n'));
    for (const char* part : { "16. sor (Név nélküli cím): a formátum", "17. sor (Név nélküli cím): az időkorlát",
             "18. sor (Név nélküli cím): a találatok", "19. sor (Név nélküli cím): ismeretlen beállítás: szín",
             "20. sor: „kulcs = érték”", "15. sor: a(z) „Név nélküli cím” katalógusnak nincs címe" })
        EXPECT_TRUE(errors.contains(QString::fromUtf8(part))) << part << "\n" << errors.toStdString();
    // Exactly these six errors appear, so no valid line produced one.
    EXPECT_EQ(config.errors.size(), 6);

    EXPECT_EQ(network::parse(QStringLiteral("cim = x:1/y\n")).errors.size(), 1) << "a setting before any [name]";
    // A missing file is not an error: it gives an empty configuration.
    EXPECT_TRUE(network::load(QStringLiteral("/nonexistent/katalogusok.ini")).targets.empty());
    EXPECT_TRUE(network::load(QStringLiteral("/nonexistent/katalogusok.ini")).errors.isEmpty());
}

TEST(NetworkQueries, TypedTextBecomesTheQueryOfEachProtocol)
{
    const struct {
        const char* typed;
        const char* term;
    } isbns[] = {
        { "963-11-2233-4", "9631122334" },
        { "ISBN 978 963 11 2233 5", "9789631122335" },
        { "0-8044-2957-x (pbk.)", "080442957X" },
        { "963-7475-47-4 fűzött : 2500 Ft", "9637475474" },
        { "kötött", "" },
        { "", "" },
    };
    // isbnTerm drops hyphens, spaces and an ISBN prefix, upper-cases a final x and stops at
    // trailing text, so the 2500 of the price is not appended; text with no ISBN digits gives an
    // empty term.
    for (const auto& c : isbns)
        EXPECT_EQ(network::isbnTerm(QString::fromUtf8(c.typed)), QString::fromLatin1(c.term)) << c.typed;

    network::Target sru = target(QStringLiteral("SRU"), QStringLiteral("http://x/y"));
    // Query members are the ISBN, author and title text in that order; when an ISBN is present the
    // title is left out of both queries.
    const network::Query byIsbn { QStringLiteral("963-11-2233-4"), QStringLiteral("ignored"), {} };
    // @attr 1=7 is the Bib-1 ISBN use attribute, and the term holds only the digits.
    EXPECT_EQ(network::pqfQuery(byIsbn), QByteArray("@attr 1=7 \"9631122334\""));
    EXPECT_EQ(network::cqlQuery(byIsbn, sru), QStringLiteral("bath.isbn=\"9631122334\""));

    // Every word is required; quotes and punctuation cannot break the query.
    const network::Query byWords { {}, QStringLiteral("Szűcs, László"), QStringLiteral("Műveltség \"és\"") };
    // Each word becomes its own term, authors under Bib-1 use 1003 and titles under 4, and n terms
    // are joined by n-1 leading @and operators, here 4 words and 3 @and; commas and quotes are
    // removed from the words.
    EXPECT_EQ(network::pqfQuery(byWords),
        QStringLiteral("@and @and @and @attr 1=1003 \"Szűcs\" @attr 1=1003 \"László\" @attr 1=4 \"Műveltség\" "
                       "@attr 1=4 \"és\"")
            .toUtf8());
    // CQL gives each word its own dc.creator or dc.title clause and joins them with and.
    EXPECT_EQ(network::cqlQuery(byWords, sru),
        QStringLiteral("dc.creator=\"Szűcs\" and dc.creator=\"László\" and dc.title=\"Műveltség\" and "
                       "dc.title=\"és\""));
    // A query is empty when its ISBN has no digits and neither author nor title has a word left
    // once punctuation and quotes are removed.
    EXPECT_TRUE((network::Query { QStringLiteral("kötött"), QStringLiteral(" , "), QStringLiteral("\"") }.isEmpty()));
}

// The same MARC-8 record served over Z39.50 (as MARC-8 ISO 2709) and over SRU (as MARCXML) gives
// exactly the text the HUNMARC import makes of the record's bytes.
TEST(NetworkSearch, AMarc8RecordOverZ3950AndSruGivesTheTextOfTheHunmarcImport)
{
    ZtestServer server({ hungarianBook() });
    START_OR_SKIP(server);
    // The expected values come from reading the same bytes locally; the two assertions fix the
    // import's author and title before the network results are compared with them.
    const hunmarc::Values expected = imported(readOne(hungarianBook()));
    ASSERT_EQ(expected.value(QStringLiteral("szerzo")), QStringLiteral("Szűcs, László (1950-)"));
    ASSERT_EQ(expected.value(QStringLiteral("fc")), QStringLiteral("Műveltség és hagyomány :"));

    // The same query runs once over Z39.50 and once over SRU against one server.
    for (const QString& address : { server.z3950Address(), server.sruAddress() }) {
        SCOPED_TRACE(address.toStdString());
        const network::Outcome outcome = network::search(
            { target(QStringLiteral("Próba"), address, 1) }, { QStringLiteral("963-11-2233-4"), {}, {} });
        EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(outcome.hits.size(), 1u);
        const network::Hit& hit = outcome.hits.front();
        EXPECT_EQ(hit.target, QStringLiteral("Próba"));
        // The whole imported value set must match, not only the summary fields.
        EXPECT_EQ(imported(hit.record), expected);
        EXPECT_EQ(hit.summary.author, QStringLiteral("Szűcs, László (1950-)"));
        EXPECT_EQ(hit.summary.year, QStringLiteral("1998."));
        EXPECT_EQ(hit.summary.isbn, QStringLiteral("963-11-2233-4"));
        // Only the Z39.50 hit is checked for the raw MARC-8 bytes, the double acute byte \356
        // before its u.
        if (!address.startsWith(QLatin1String("http"))) {
            EXPECT_TRUE(hit.bytes.contains("\356u")) << "Z39.50 delivered the record in MARC-8";
        }
    }
    // The server saw the ISBN as a Bib-1 ISBN search and as a CQL one.
    EXPECT_TRUE(server.log().contains(
        QStringLiteral("Search Default OK 9631122334 1 1+0 RPN @attrset Bib-1 @attr 1=7 9631122334")))
        << server.log().toStdString();
    EXPECT_TRUE(server.log().contains(QStringLiteral("cql: bath.isbn=\"9631122334\""))) << server.log().toStdString();
}

// The Hungarian records of the shared data, over Z39.50 in MARC-8, read as the HUNMARC import
// reads the file.
TEST(NetworkSearch, TheSharedHungarianRecordsReadAsTheirFile)
{
    const QString dir = zentar::test::sharedDataDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    QFile file(dir + QStringLiteral("/marc/uva_hungarian_3recs.mrc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const marc::ReadResult read = marc::readRecords(bytes);
    ASSERT_EQ(read.records.size(), 3u);
    QList<QByteArray> served;
    for (const marc::Record& record : read.records) {
        // Each record is served as exactly its own bytes: starting at its offset in the file, for
        // the length given by the first five leader characters.
        const qsizetype length = record.leader.left(5).toInt();
        served << bytes.mid(record.offset, length);
    }
    ZtestServer server(served);
    START_OR_SKIP(server);
    const network::Outcome outcome
        = network::search({ target(QStringLiteral("UVA"), server.z3950Address(), 3) }, { QStringLiteral("3"), {}, {} });
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(outcome.hits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Hits keep the server's order and carry 1-based positions.
        EXPECT_EQ(imported(outcome.hits[i].record), imported(read.records[i])) << i;
        EXPECT_EQ(outcome.hits[i].position, int(i) + 1);
    }
    EXPECT_TRUE(imported(outcome.hits[0].record).value(QStringLiteral("megj")).contains(QStringLiteral("Műveltség")));
}

// Author and title words go to the target as one query of required words over both protocols;
// a target without hits is named, a record the target cannot deliver is reported with its position
// while the readable ones are kept.
TEST(NetworkSearch, AuthorAndTitleWordsNoHitsAndAnUnreadableRecord)
{
    ZtestServer server({ englishBook(), hungarianBook() });
    START_OR_SKIP(server);
    // yaz-ztest counts 3 hits from the title word "3" but holds only two records.
    const network::Query query { {}, QStringLiteral("Orwell"), QStringLiteral("3 Animal") };
    for (const QString& address : { server.z3950Address(), server.sruAddress() }) {
        SCOPED_TRACE(address.toStdString());
        // maxRecords 3 makes the search ask for a third record, which the server does not hold.
        const network::Outcome outcome = network::search({ target(QStringLiteral("Próba"), address, 3) }, query);
        ASSERT_EQ(outcome.hits.size(), 2u);
        EXPECT_EQ(outcome.hits[0].summary.title, QStringLiteral("Animal farm"));
        EXPECT_EQ(outcome.hits[1].summary.author, QStringLiteral("Szűcs, László (1950-)"));
        // That third record becomes the only problem, named with the target and its 1-based
        // position, while the two readable hits are kept.
        ASSERT_EQ(outcome.problems.size(), 1);
        EXPECT_TRUE(outcome.problems[0].startsWith(QStringLiteral("Próba: a(z) 3. rekord nem olvasható: ")))
            << outcome.problems[0].toStdString();
    }
    // The Z39.50 search appears in the log exactly once across the whole loop.
    EXPECT_EQ(server.log().count(QStringLiteral("@and @and @attr 1=1003 Orwell @attr 1=4 3 @attr 1=4 Animal")), 1)
        << server.log().toStdString();
    // contains() matches only the start of the CQL query, so the remaining dc.title clause need
    // not be written out.
    EXPECT_TRUE(server.log().contains(QStringLiteral("cql: dc.creator=\"Orwell\" and dc.title=\"3\"")))
        << server.log().toStdString();

    // The term "0" gives no hits: no problem is reported, and the target is listed in empty
    // instead.
    const network::Outcome none
        = network::search({ target(QStringLiteral("Próba"), server.z3950Address()) }, { QStringLiteral("0"), {}, {} });
    EXPECT_TRUE(none.hits.empty());
    EXPECT_TRUE(none.problems.isEmpty());
    EXPECT_EQ(none.empty, QStringList { QStringLiteral("Próba") });
}

// A refused connection and a target that does not answer are named, each by its own message, and
// the answering target's hits are kept; the search ends when the silent target's time is up.
TEST(NetworkSearch, RefusedAndSilentTargetsAreNamedWhileTheOthersHitsAreKept)
{
    ZtestServer live({ englishBook() });
    ZtestServer silent({ englishBook() });
    START_OR_SKIP(live);
    START_OR_SKIP(silent);
    // After pause() the silent server does not answer, so its target can only end by timeout,
    // while the third target's connection to an unused port is refused.
    silent.pause();
    // All three targets share a 2-second timeout and fetch at most one record.
    const std::vector<network::Target> targets {
        target(QStringLiteral("Élő"), live.sruAddress(), 1, 2),
        target(QStringLiteral("Hallgatag"), silent.z3950Address(), 1, 2),
        target(QStringLiteral("Zárva"), QStringLiteral("127.0.0.1:%1/Default").arg(ZtestServer::unusedPort()), 1, 2),
    };
    QElapsedTimer timer;
    timer.start();
    QStringList progress;
    const network::Outcome outcome = network::search(
        targets, { QStringLiteral("1"), {}, {} }, nullptr, [&](const QString& text, int done, int total) {
            progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(text);
        });
    const qint64 elapsed = timer.elapsed();
    // The search must last at least about the silent target's 2 seconds and end well before twice
    // that.
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 4500) << "the timeout is 2 seconds (the rest: slack for a loaded machine)";
    ASSERT_EQ(outcome.hits.size(), 1u);
    EXPECT_EQ(outcome.hits[0].target, QStringLiteral("Élő"));
    // Problems follow target order, with the silent target's timeout message before the refused
    // target's message, and the live target's hit is kept.
    EXPECT_EQ(
        outcome.problems, (QStringList { network::timeoutMessage(targets[1]), network::refusedMessage(targets[2]) }));
    EXPECT_EQ(network::timeoutMessage(targets[1]),
        QStringLiteral("Hallgatag: nem válaszolt 2 másodpercen belül (127.0.0.1:%1).").arg(silent.port()));
    EXPECT_FALSE(outcome.cancelled);
    ASSERT_FALSE(progress.isEmpty());
    // The callback receives the text, the number of targets done and the total; the first report
    // is 0 of 3 and lists every target name, and the last must reach 3 of 3.
    EXPECT_EQ(progress.front(), QStringLiteral("0/3 Keresés: Élő, Hallgatag, Zárva"));
    EXPECT_TRUE(progress.back().startsWith(QStringLiteral("3/3"))) << progress.join(QLatin1Char('|')).toStdString();
}

TEST(NetworkSearch, CancellingEndsTheWaitAtOnce)
{
    ZtestServer silent({ englishBook() });
    START_OR_SKIP(silent);
    silent.pause();
    // The flag is atomic because the canceller thread writes it while search reads it.
    std::atomic_bool cancel { false };
    std::thread canceller([&] {
        // The flag goes up after 300 ms, well inside the 60-second timeout, so only cancellation
        // can end the search that early.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    QElapsedTimer timer;
    timer.start();
    const network::Outcome outcome
        = network::search({ target(QStringLiteral("Hallgatag"), silent.z3950Address(), 1, 60) },
            { QStringLiteral("1"), {}, {} }, &cancel);
    // The thread is joined before the checks so it never outlives the flag it captured.
    canceller.join();
    EXPECT_TRUE(outcome.cancelled);
    // 1500 ms leaves slack over the 300 ms delay; a search that ignored the flag would wait the
    // full 60 seconds.
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_TRUE(outcome.hits.empty());
}

TEST(NetworkSearch, MarcXmlBecomesAnIso2709RecordInUtf8)
{
    QString error;
    // The MARC record sits inside an SRU recordData element with a different namespace prefix, and
    // the text holds an escaped ampersand and an upper-case subfield code.
    const QByteArray xml = "<?xml version=\"1.0\"?><zs:recordData xmlns:zs=\"x\"><marc:record "
                           "xmlns:marc=\"http://www.loc.gov/MARC21/slim\"><marc:leader>00000nam  2200000   "
                           "4500</marc:leader><marc:controlfield tag=\"001\">42</marc:controlfield><marc:datafield "
                           "tag=\"245\" ind1=\"1\" ind2=\"0\"><marc:subfield code=\"a\">Műveltség &amp; "
                           "hagyomány</marc:subfield><marc:subfield code=\"A\">Culture</marc:subfield></"
                           "marc:datafield></marc:record></zs:recordData>";
    const QByteArray iso = network::marcXmlToIso2709(xml, &error);
    ASSERT_FALSE(iso.isEmpty()) << error.toStdString();
    // Position 9 becomes 'a' although the XML leader leaves it blank, so the output is flagged as
    // UTF-8.
    EXPECT_EQ(iso.at(9), 'a');
    // The reader must accept the result as one record, so the lengths and directory built from the
    // XML have to agree.
    const marc::Record record = readOne(iso);
    ASSERT_EQ(record.fields.size(), 2u);
    EXPECT_EQ(record.fields[1].ind1, '1');
    // &amp; is unescaped, and subfield codes a and A stay separate.
    EXPECT_EQ(record.fields[1].first('a'), QStringLiteral("Műveltség & hagyomány"));
    EXPECT_EQ(record.fields[1].first('A'), QStringLiteral("Culture"));

    // A diagnostics document without a record and a cut-off tag must both give empty bytes and an
    // error message.
    for (const QByteArray& bad :
        { QByteArray("<diagnostics><message>x</message></diagnostics>"), QByteArray("<record") }) {
        // The error is cleared each time so the check sees only this input's message.
        error.clear();
        EXPECT_TRUE(network::marcXmlToIso2709(bad, &error).isEmpty()) << bad.constData();
        EXPECT_FALSE(error.isEmpty());
    }
}
