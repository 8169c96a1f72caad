// "zentar backup" and "zentar restore" run as processes on a fixture database.
#include "app/JobProcess.h"
#include "shell/DatabaseBackup.h"

#include <QDir>
#include <QFile>

using namespace zentar;

namespace {

class BackupJobTest : public test::JobTest {
protected:
    void SetUp() override
    {
        // Backup and restore work on the database file of this machine, and only the embedded
        // engine keeps a job from opening a database the windows hold: against a server the jobs
        // refuse the database or run beside the windows, as documented.
        if (!test::testServer().isEmpty())
            GTEST_SKIP() << "backup and restore work on the database file of this machine";
        test::JobTest::SetUp();
    }
    void addReader(int id, const QString& name)
    {
        db.exec("insert into olvaso (id, nev, vonalkod) values (?, ?, ?)", { id, name, QStringLiteral("R%1").arg(id) });
    }
    QStringList readerNames(db::Connection& connection)
    {
        QStringList names;
        for (const QVariantMap& row : connection.rows("select nev from olvaso order by id"))
            names << row.value("nev").toString();
        return names;
    }
    QString targetFolder()
    {
        home().mkpath("mentesek");
        return home().filePath("mentesek");
    }
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("régi");
    }
};

} // namespace

// The archive beside the database verifies; the copy in the target folder carries the date and
// time; --keep 2 leaves the newest two dated archives and never touches another file.
TEST_F(BackupJobTest, BackupVerifiesAndKeepsTheNewestArchivesOfTheTargetFolder)
{
    addReader(1, "Kiss Anna");
    const QString folder = targetFolder();
    touch(folder + "/zentar3fdb-20200101-080000.zip");
    touch(folder + "/zentar3fdb-20210101-080000.zip");
    touch(folder + "/zentar3fdb-20220101-080000.zip");
    touch(folder + "/sajat.zip");

    const test::JobRun run = job({ "backup", folder, "--keep", "2" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString archive = QFileInfo(databasePath).absoluteDir().filePath("zentar3fdb.zip");
    EXPECT_TRUE(run.out.contains("A mentés elkészült: " + QDir::toNativeSeparators(archive))) << run.out.toStdString();
    const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(left.size(), 3) << left.join(", ").toStdString();
    EXPECT_EQ(left.at(0), "sajat.zip");
    EXPECT_EQ(left.at(1), "zentar3fdb-20220101-080000.zip");
    EXPECT_TRUE(QRegularExpression("^zentar3fdb-\\d{8}-\\d{6}\\.zip$").match(left.at(2)).hasMatch())
        << left.at(2).toStdString();

    // The copy is the verified archive: it unpacks, opens and holds the reader.
    const shell::backup::Verification verification = shell::backup::verifyArchive(QDir(folder).filePath(left.at(2)));
    EXPECT_EQ(verification.rowCounts.value("OLVASO"), 1);
    EXPECT_EQ(verification.entryName, "ZENTAR3.FDB");
}

// Restore after rows were added: the archived rows are back, the newer database stays beside it
// under a dated name, and the program's database opens.
TEST_F(BackupJobTest, RestorePutsTheArchivedRowsBackAndKeepsTheNewerDatabase)
{
    addReader(1, "Kiss Anna");
    const QString copy = home().filePath("mentes.zip");
    const test::JobRun backup = job({ "backup", copy });
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    ASSERT_TRUE(QFile::exists(copy));
    addReader(2, "Nagy Béla");

    const test::JobRun restore = job({ "restore", copy });
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_EQ(readerNames(db), QStringList({ "Kiss Anna" }));

    const QStringList kept = QFileInfo(databasePath).absoluteDir().entryList({ "ZENTAR3-*.FDB" }, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << restore.out.toStdString();
    EXPECT_TRUE(QRegularExpression("^ZENTAR3-\\d{8}-\\d{6}\\.FDB$").match(kept.first()).hasMatch());
    EXPECT_TRUE(restore.out.contains("A korábbi adatbázis megmaradt:")) << restore.out.toStdString();
    db::Connection newer;
    db::ConnectionSettings settings;
    settings.databasePath = QFileInfo(databasePath).absoluteDir().filePath(kept.first());
    newer.open(settings);
    EXPECT_EQ(readerNames(newer), QStringList({ "Kiss Anna", "Nagy Béla" }));
}

// An archive that is no backup of this program's database, or no archive at all, is refused
// before anything changes: the database keeps its rows and nothing is left beside it.
TEST_F(BackupJobTest, RestoreRefusesABrokenOrForeignArchive)
{
    addReader(1, "Kiss Anna");
    const QString garbage = home().filePath("rossz.zip");
    touch(garbage);
    // A valid archive of another database: a reference database has none of the library's tables.
    const QString foreignDb = home().filePath("IDEGEN.FDB");
    db::ConnectionSettings foreignSettings;
    foreignSettings.databasePath = foreignDb;
    db::Connection::createDatabase(foreignSettings);
    {
        db::Connection foreign;
        foreign.open(foreignSettings);
        foreign.exec("create table valami (a integer)");
    }
    db::Connection foreign;
    foreign.open(foreignSettings);
    const QString foreignArchive = shell::backup::makeArchive(foreign, foreignDb);
    foreign.close();

    for (const QString& archive : { garbage, foreignArchive, home().filePath("nincs.zip") }) {
        SCOPED_TRACE(archive.toStdString());
        const test::JobRun run = job({ "restore", archive });
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(readerNames(db), QStringList({ "Kiss Anna" }));
        EXPECT_TRUE(QFileInfo(databasePath).absoluteDir().entryList({ "ZENTAR3-*" }).isEmpty());
    }
}

// While another program (here: this test, as the windows would) has the embedded database open,
// every job that needs it stops with status 1 and says so; a restore changes nothing.
TEST_F(BackupJobTest, JobsAreRefusedWhileAnotherProgramHasTheDatabaseOpen)
{
    addReader(1, "Kiss Anna");
    const QString copy = home().filePath("mentes.zip");
    ASSERT_EQ(job({ "backup", copy }).exitCode, 0);
    addReader(2, "Nagy Béla");

    const QString marc = home().filePath("ures.mrc");
    touch(marc);
    const QList<QStringList> jobs { { "backup" }, { "restore", copy }, { "reminders" }, { "export" },
        { "import", marc } };
    for (const QStringList& arguments : jobs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The test's connection stays open during the run.
        const test::JobRun run = test::runZentar(home().path(), arguments);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("másik program")) << run.err.toStdString();
    }
    EXPECT_EQ(readerNames(db), QStringList({ "Kiss Anna", "Nagy Béla" }));
    EXPECT_TRUE(QFileInfo(databasePath).absoluteDir().entryList({ "ZENTAR3-*" }).isEmpty());
}

// Wrong usage ends with 2 and the job's help on stderr; --help with 0 and the help on stdout.
TEST_F(BackupJobTest, WrongUsageEndsWithTwoAndTheHelp)
{
    struct Case {
        QStringList arguments;
        QString helpHas;
    };
    const QList<Case> cases {
        { { "backup", "--keep", "0", home().path() }, "zentar backup" },
        { { "backup", "--keep", "2" }, "zentar backup" },
        { { "backup", "a.zip", "b.zip" }, "zentar backup" },
        { { "restore" }, "zentar restore" },
        { { "reminders", "--kuld" }, "zentar reminders" },
        { { "import" }, "zentar import" },
        { { "export", "a", "b" }, "zentar export" },
        { { "refdb" }, "zentar refdb" },
        { { "mentes" }, "zentar <feladat>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const test::JobRun run = job(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.helpHas)) << run.err.toStdString();
    }
    const test::JobRun help = job({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    for (const char* name : { "backup", "restore", "reminders", "import", "export", "refdb" })
        EXPECT_TRUE(help.out.contains(QStringLiteral("  %1 ").arg(name))) << help.out.toStdString();
    const test::JobRun jobHelp = job({ "import", "--help" });
    EXPECT_EQ(jobHelp.exitCode, 0);
    EXPECT_TRUE(jobHelp.out.contains("--allow-duplicates")) << jobHelp.out.toStdString();
}
