/*
 * Runs the built program's "refdb" job as a child process in a temporary working folder and checks
 * its exit code, its output and the reference database it writes. The first test builds that
 * database from the shared MARC folder and reads one record back by ISBN through
 * ReferenceDatabase. The second checks the exit codes for a call without files and for a missing
 * input file.
 */
#include "catalogue/ReferenceDatabase.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace zentar;

namespace {

// The default exitCode of -1 is what a timed-out or crashed run reports, so no test expecting 0, 1
// or 2 can pass by accident.
struct JobRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// "zentar refdb ..." as a cron job runs it: no display, the working folder from ZENTAR_HOME.
JobRun runZentar(const QString& home, const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTAR_HOME"), home);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZENTAR_EXECUTABLE), arguments);
    // After 120 s the child is killed and the default JobRun is returned, so a hanging job fails
    // the exit-code assertion instead of blocking the suite.
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished(5000);
        return {};
    }
    // An abnormal exit (a crash) is also turned into -1, so exitCode only holds the program's own
    // value after a normal return.
    return { program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardOutput()),
        QString::fromLocal8Bit(program.readAllStandardError()) };
}

} // namespace

TEST(ReferenceJob, BuildsTheReferenceDatabaseFromAFolderOfMarcFiles)
{
    const QString data = test::sharedDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Without zentar.sys the reference database goes beside the library database's default place.
    const JobRun run = runZentar(home.path(), { QStringLiteral("refdb"), data + QStringLiteral("/marc") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // No zentar.sys was written into home, so the job is expected to put ZENTARAB8.FDB in the
    // working folder and print that path.
    const QString path = home.filePath(QStringLiteral("ZENTARAB8.FDB"));
    EXPECT_TRUE(run.out.contains(path)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("uva_hungarian_3recs.mrc: 3 rekord, 1 ISBN-nel felvéve")))
        << run.out.toStdString();
    // The malformed files of marc/edge are in a subfolder, which is not read.
    EXPECT_FALSE(run.out.contains(QStringLiteral("edge"))) << run.out.toStdString();
    db::ConnectionSettings settings;
    settings.databasePath = path;
    catalogue::reference::ReferenceDatabase books(settings);
    // The hyphenated ISBN is expected to find the record of the Hungarian test file.
    const auto found = books.findByIsbn(QStringLiteral("963-13-1668-8"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->value(QStringLiteral("szerzo")).toString(), QStringLiteral("Mravik, László."));
}

TEST(ReferenceJob, WrongUsageEndsWithTwoAndAMissingFileWithOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const JobRun noFiles = runZentar(home.path(), { QStringLiteral("refdb") });
    EXPECT_EQ(noFiles.exitCode, 2);
    EXPECT_TRUE(noFiles.err.contains(QStringLiteral("zentar refdb"))) << noFiles.err.toStdString();
    // With "-o" naming the output and an input that does not exist, the job must end with 1 and
    // leave no R.FDB behind.
    const JobRun missing = runZentar(home.path(),
        { QStringLiteral("refdb"), QStringLiteral("-o"), home.filePath(QStringLiteral("R.FDB")),
            home.filePath(QStringLiteral("nincs.mrc")) });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Nincs ilyen fájl vagy mappa"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("R.FDB"))));
}
