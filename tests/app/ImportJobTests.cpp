// "zentar import" run as a process on a fixture database with the shared MARC files.
#include "app/JobProcess.h"
#include "retrieval/CatalogueQuery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace zentar;

namespace {

class ImportJobTest : public test::JobTest {
protected:
    void SetUp() override
    {
        test::JobTest::SetUp();
        data = test::sharedDataDir();
    }
    QString marc(const QString& name) const { return data + "/marc/" + name; }
    int count(const QString& sql) { return db.scalar(sql).toInt(); }

    QString data;
};

// The summary line "Összesen: <read> rekord beolvasva, <n> felvéve, <k> kihagyva."
struct Summary {
    int read = -1;
    int imported = -1;
    int skipped = -1;
};
Summary summaryOf(const QString& text)
{
    const QRegularExpression line(
        "Összesen: (\\d+) rekord beolvasva, (\\d+) (?:felvéve|felvehető), (\\d+) kihagyva\\.");
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch())
        return {};
    return { m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt() };
}

} // namespace

// The 2,000 records of the throughput file: every one either saved as a "Könyv" record with its
// shelf mark and author and title index rows, or named on stderr with its position and reason;
// the search finds the records by author once they have copies. Importing the file again skips
// every record whose ISBN the catalogue now holds, unless duplicates are allowed.
TEST_F(ImportJobTest, LoadsTheRecordsOfAFileAndSkipsDuplicateIsbns)
{
    if (data.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    const int before = count("select count(*) from konyv");

    const test::JobRun run = job({ "import", marc("uva_001_2000.mrc") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const Summary summary = summaryOf(run.out);
    EXPECT_EQ(summary.read, 2000) << run.out.toStdString();
    EXPECT_EQ(summary.imported + summary.skipped, 2000);
    // Each skipped record is named with its position and reason.
    const QRegularExpression skippedLine(
        "^uva_001_2000\\.mrc: (\\d+)\\. rekord \\((\\d+)\\. bájt\\): (?!a\\(z\\) \\S+ mező legfeljebb)",
        QRegularExpression::MultilineOption);
    EXPECT_EQ(run.err.count(skippedLine), summary.skipped) << run.err.toStdString();
    EXPECT_GT(summary.imported, 1990);

    EXPECT_EQ(count("select count(*) from konyv") - before, summary.imported);
    EXPECT_EQ(count("select count(*) from konyv where doktipus = 'Könyv' and kvtaros1 = 'Import' and rdatum is not null"
                    " and fc is not null"),
        summary.imported);
    // Index rows for every record with an author, and a title row for every record.
    EXPECT_EQ(count("select count(*) from konyv k where szerzo is not null and not exists "
                    "(select 1 from kszerzo s where s.id = k.id)"),
        0);
    EXPECT_EQ(count("select count(*) from konyv k where not exists (select 1 from kcim c where c.id = k.id)"), 0);
    EXPECT_GT(count("select count(*) from konyv where raktj is not null"), summary.imported / 2);
    // The titles' collation keys are written, so the first language search does not write them.
    EXPECT_EQ(count("select count(*) from konyv_sorrend where fc_kulcs is null"), 0);

    // The catalogue search lists records with copies: give each imported record one.
    db.exec("insert into kpld (sorszam, id, vonalkod, doktipus, statusz, lhely) "
            "select id, id, 'V' || id, 'Könyv', '3 hét', 'Felnőtt' from konyv");
    const QVariantMap sample
        = db.rows("select first 1 id, szerzo from konyv where char_length(szerzo) > 12 order by id desc").value(0);
    ASSERT_FALSE(sample.isEmpty());
    retrieval::SearchRequest request;
    request.criterion = retrieval::Criterion::Author;
    request.text = sample.value("szerzo").toString().left(12);
    request.match = retrieval::MatchType::Prefix;
    const retrieval::HitList hits = retrieval::search(db, request);
    bool found = false;
    for (int row = 0; row < hits.count(); ++row)
        found = found || hits.recordId(row) == sample.value("id").toInt();
    EXPECT_TRUE(found) << request.text.toStdString();
    db.exec("delete from kpld");

    // Again: the records with an ISBN are skipped as duplicates.
    const int withIsbn = count("select count(*) from konyv where isbn similar to '%[0-9]%'");
    const test::JobRun again = job({ "import", marc("uva_001_2000.mrc") });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_GE(again.err.count("már szerepel a katalógusban"), withIsbn);
    EXPECT_EQ(summaryOf(again.out).imported, summary.imported - withIsbn) << again.out.toStdString();
}

// The HUNMARC field rules and the Hungarian letters reach the stored record.
TEST_F(ImportJobTest, HungarianRecordsKeepTheirLetters)
{
    if (data.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    const test::JobRun run = job({ "import", "--librarian", "Kovács Éva", marc("uva_hungarian_3recs.mrc") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(summaryOf(run.out).imported, 3) << run.out.toStdString();
    const QVariantMap book = db.rows("select * from konyv where szerzo = 'Mravik, László.'").value(0);
    ASSERT_FALSE(book.isEmpty());
    EXPECT_EQ(book.value("kvtaros1").toString(), "Kovács Éva");
    EXPECT_EQ(book.value("isbn").toString(), "9631316688");
    EXPECT_EQ(book.value("nyelv").toString(), "eng"); // 041 $a other than "hun" stays as it is
    EXPECT_EQ(book.value("doktipus").toString(), "Könyv");
    EXPECT_FALSE(book.value("raktj").toString().isEmpty());
    EXPECT_EQ(count("select count(*) from konyv where sc1 = 'Műveltség és hagyomány.'"), 1);
}

// Every malformed file ends with 0 and its skipped records named, or with 1 and a message —
// never a crash or a hang; nothing half-written: the catalogue holds exactly the records counted.
TEST_F(ImportJobTest, MalformedFilesAreReportedNeverACrash)
{
    if (data.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    QStringList files = QDir(data + "/marc/edge").entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    int imported = 0;
    const int before = count("select count(*) from konyv");
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const test::JobRun run = job({ "import", "--allow-duplicates", data + "/marc/edge/" + name });
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode;
        const Summary summary = summaryOf(run.out);
        if (run.exitCode == 1) {
            EXPECT_FALSE(run.err.trimmed().isEmpty());
        } else {
            ASSERT_GE(summary.read, 1) << run.out.toStdString();
            EXPECT_EQ(run.err.count(QRegularExpression("^" + QRegularExpression::escape(name)
                              + ": \\d+\\. rekord \\(\\d+\\. bájt\\): (?!a\\(z\\) \\S+ mező legfeljebb)",
                          QRegularExpression::MultilineOption)),
                summary.skipped)
                << run.err.toStdString();
        }
        if (summary.imported > 0)
            imported += summary.imported;
    }
    EXPECT_EQ(count("select count(*) from konyv") - before, imported);
}

// A dry run writes nothing and prints each record as "yaz-marcdump -o line" does: the same lines
// once both are in composed Unicode (yaz-marcdump writes accents as separate combining letters).
// Fields 880 in other scripts (Chinese, Cyrillic escape sets) are left out of the comparison: the
// reader passes those through undecoded.
TEST_F(ImportJobTest, DryRunPrintsTheLinesYazMarcdumpPrints)
{
    if (data.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    const QString yaz = QStandardPaths::findExecutable("yaz-marcdump");
    if (yaz.isEmpty())
        GTEST_SKIP() << "yaz-marcdump is not installed (Debian package yaz)";
    const int before = count("select count(*) from konyv");
    for (const char* name : { "uva_001_2000.mrc", "marc4j_brkrtest_marc8.mrc", "uva_hungarian_3recs.mrc" }) {
        SCOPED_TRACE(name);
        const test::JobRun run = job({ "import", "--dry-run", marc(name) });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QProcess dump;
        dump.start(yaz, { "-f", "MARC-8", "-t", "UTF-8", "-o", "line", marc(name) });
        ASSERT_TRUE(dump.waitForFinished(60000));
        const QStringList expected
            = QString::fromUtf8(dump.readAllStandardOutput()).normalized(QString::NormalizationForm_C).split('\n');
        const QStringList ours = run.out.normalized(QString::NormalizationForm_C).split('\n');
        ASSERT_EQ(ours.size(), expected.size());
        int compared = 0;
        for (qsizetype i = 0; i < ours.size(); ++i) {
            if (expected.at(i).startsWith("880 "))
                continue;
            ASSERT_EQ(ours.at(i).toStdString(), expected.at(i).toStdString()) << "line " << i + 1;
            ++compared;
        }
        EXPECT_GT(compared, ours.size() * 9 / 10);
        EXPECT_GT(summaryOf(run.err).read, 0) << run.err.toStdString();
    }
    EXPECT_EQ(count("select count(*) from konyv"), before);
}
