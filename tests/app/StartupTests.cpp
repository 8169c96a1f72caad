/*
 * Tests how the program starts and stops. app::openDatabase is tried with no zentar.sys, with a
 * zentar.sys naming a database, and with broken cases, with ScriptedDialogs recording every
 * message it shows. app::run is tried on a database that cannot be opened. The built executable is
 * started and stopped by SIGTERM and SIGINT, and Qt's Hungarian translations are installed. Each
 * test works in its own QTemporaryDir, so no state is shared between tests.
 */
#include "app/Startup.h"
#include "db/Database.h"
#include "platform/TextFile.h"
#include "support/TestDatabase.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <unistd.h>

using namespace zentar;

namespace {

TEST(Startup, FirstStartCreatesTheDatabaseAndZentarSysThenReopensIt)
{
    QTemporaryDir home;
    // Both folders point at the temporary directory, so workFile puts zentar.sys and ZENTAR3.FDB
    // there.
    platform::Folders folders{home.path(), home.path()};
    test::ScriptedDialogs dialogs;
    {
        db::Connection connection;
        ASSERT_TRUE(app::openDatabase(connection, folders, test::modules(), dialogs));
        // A first start writes zentar.sys with exactly one line, the path of the database it
        // created.
        EXPECT_EQ(platform::readTextFile(folders.workFile("zentar.sys")),
                  QStringList{folders.workFile("ZENTAR3.FDB")});
        EXPECT_TRUE(QFileInfo::exists(folders.workFile("ZENTAR3.FDB")));
        connection.exec("insert into lhely (lhely) values (?)", {"Raktár"});
    }
    db::Connection again;
    ASSERT_TRUE(app::openDatabase(again, folders, test::modules(), dialogs));
    EXPECT_EQ(again.scalar("select count(*) from lhely").toInt(), 1);
    // Neither the creating start nor the reopening start may show any message.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(Startup, ZentarSysNamesTheDatabaseToOpen)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    platform::Folders folders{home.path(), home.path()};
    const QString path = test::copyTemplateTo(elsewhere.path());
    // Later lines (reminder texts) are kept as they are.
    const QStringList sys{path, "", "", "", "", "", "", "Első levél"};
    ASSERT_TRUE(platform::writeTextFile(folders.workFile("zentar.sys"), sys));
    test::ScriptedDialogs dialogs;
    db::Connection connection;
    // The notice starts non-empty, so the check proves that openDatabase clears it on a plain
    // start rather than leaving it as it was.
    QString notice = "x";
    ASSERT_TRUE(app::openDatabase(connection, folders, test::modules(), dialogs, &notice));
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folders.workFile("ZENTAR3.FDB")));
    EXPECT_EQ(platform::readTextFile(folders.workFile("zentar.sys")), sys);
}

// Only a true first start (no zentar.sys) creates a database; otherwise a missing or unknown
// database stops the start with a Hungarian message naming the path, and zentar.sys stays as it was.
struct MissingCase {
    const char* name;
    const char* sysKind; // "path": zentar.sys names `database`; "folder": zentar.sys cannot be read; "empty"
    const char* database;
    const char* named; // what the message names
};

class MissingDatabaseTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingDatabaseTest, StopsWithAMessageAndCreatesNothing)
{
    const MissingCase& c = GetParam();
    QTemporaryDir home;
    platform::Folders folders{home.path(), home.path()};
    const QString sysFile = folders.workFile("zentar.sys");
    // "HOME" in a case's strings stands for the temporary folder, so "HOME/ZENTAR33.FDB" becomes
    // "<temp>/ZENTAR33.FDB".
    const QString database = QString::fromUtf8(c.database).replace("HOME", home.path());
    const QString kind = QString::fromLatin1(c.sysKind);
    const QStringList sys{database, "", "", "Első levél"};
    // A directory at zentar.sys's path exists but cannot be read as a text file.
    if (kind == "folder")
        ASSERT_TRUE(QDir().mkpath(sysFile));
    else if (kind == "empty")
        ASSERT_TRUE(platform::writeTextFile(sysFile, {"", "Első levél"}));
    else
        ASSERT_TRUE(platform::writeTextFile(sysFile, sys));
    test::ScriptedDialogs dialogs;
    db::Connection connection;
    EXPECT_FALSE(app::openDatabase(connection, folders, test::modules(), dialogs));
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    const QString named = QString::fromUtf8(c.named).replace("HOME", home.path());
    // In the server case named is empty, which every text contains, so that case only checks that
    // there is exactly one error.
    EXPECT_TRUE(dialogs.texts("error").first().contains(named)) << dialogs.texts("error").first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folders.workFile("ZENTAR3.FDB")));
    if (kind == "path") {
        EXPECT_FALSE(QFileInfo::exists(database));
        EXPECT_EQ(platform::readTextFile(sysFile), sys);
    } else {
        // Only the file's kind is checked here: the directory must still exist, and an
        // empty-first-line zentar.sys must not have become a directory.
        EXPECT_TRUE(QFileInfo(sysFile).isDir() == (kind == "folder"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingDatabaseTest,
    ::testing::Values(MissingCase{"UnmountedDrive", "path", "/media/nincs/ZENTAR3.FDB", "/media/nincs/ZENTAR3.FDB"},
                      MissingCase{"TypoInTheWorkingFolder", "path", "HOME/ZENTAR33.FDB", "HOME/ZENTAR33.FDB"},
                      MissingCase{"ServerWithoutTheDatabase", "path", "127.0.0.1/3999:/srv/nincs/ZENTAR3.FDB",
                                  ""},
                      MissingCase{"UnreadableZentarSys", "folder", "", "HOME/zentar.sys"},
                      MissingCase{"EmptyFirstLine", "empty", "", "HOME/zentar.sys"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, TrueFirstStartSaysSoInTheStatusBar)
{
    QTemporaryDir home;
    platform::Folders folders{home.path(), home.path()};
    test::ScriptedDialogs dialogs;
    db::Connection connection;
    QString notice;
    ASSERT_TRUE(app::openDatabase(connection, folders, test::modules(), dialogs, &notice));
    // The notice on a true first start names the full path of the new database.
    EXPECT_EQ(notice, "Első indítás: új, üres adatbázis létrehozva: " + folders.workFile("ZENTAR3.FDB"));
    connection.close();
    // The next start opens it without a word.
    ASSERT_TRUE(app::openDatabase(connection, folders, test::modules(), dialogs, &notice));
    EXPECT_TRUE(notice.isEmpty());
}

TEST(Startup, UnopenableDatabaseEndsTheProgramWithTheEnginesMessage)
{
    QTemporaryDir home;
    ASSERT_TRUE(platform::writeTextFile(home.filePath("zentar.sys"), {"/nincs/ilyen/mappa/ZENTAR3.FDB"}));
    test::ScriptedDialogs dialogs;
    // app::run must return nonzero and show exactly one error naming the path from zentar.sys.
    EXPECT_NE(app::run(dialogs, home.path()), 0);
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_TRUE(dialogs.texts("error").first().contains("/nincs/ilyen/mappa/ZENTAR3.FDB"))
        << dialogs.texts("error").first().toStdString();
}

// SIGTERM and SIGINT close the running program as its close box does: exit status 0 within 2 s.
class StopSignalTest : public ::testing::TestWithParam<int> {};

// The program is ready for the signal once its own handler is in place: the socket pair its
// handler writes into is open (the engine's handler, installed earlier, has no socket).
bool hasStopSocket(qint64 pid)
{
    // Each entry under /proc/<pid>/fd is a symlink whose target starts with "socket:" when the
    // descriptor is a socket.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    int sockets = 0;
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[256] = {};
        // readlink does not add a terminator, so only the n bytes it returned are used, and one
        // byte of the buffer is kept spare.
        const ssize_t n = ::readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        if (n > 0 && QByteArray(target, int(n)).startsWith("socket:"))
            ++sockets;
    }
    return sockets >= 2; // both ends of the pair
}

TEST_P(StopSignalTest, EndsTheProgramCleanly)
{
    QTemporaryDir home;
    const QString database = test::copyTemplateTo(home.path());
    ASSERT_TRUE(platform::writeTextFile(QDir(home.path()).filePath("zentar.sys"), {database}));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTAR_HOME", home.path());
    // The offscreen platform lets the GUI program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZENTAR_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QElapsedTimer started;
    started.start();
    // Polls every 50 ms for up to 120 s while the program starts and opens its database.
    while (!hasStopSocket(program.processId()) && started.elapsed() < 120000)
        QThread::msleep(50);
    ASSERT_TRUE(hasStopSocket(program.processId()));
    QThread::msleep(3000); // the database open and the event loop running
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), GetParam());
    // If the program has not ended within 2 s, it is killed so no child outlives the test, and the
    // EXPECT below then reports the failure.
    const bool ended = program.waitForFinished(2000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_TRUE(ended);
    // A normal exit with code 0 shows the program handled the signal itself; being ended by the
    // signal's default action would not be a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "Term" : "Int"); });

// Qt's own dialogs and buttons speak Hungarian.
TEST(Startup, QtsStandardDialogsAreHungarian)
{
    // The translators returned here are taken over by the test, which removes and deletes each one
    // after the lookups.
    const QList<QTranslator*> installed = platform::Application::installQtTranslations();
    ASSERT_FALSE(installed.isEmpty());
    // Both strings are translated before the translators are removed, and compared only
    // afterwards, so a failed expectation still leaves Qt untranslated for the later tests.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString open = QCoreApplication::translate("QFileDialog", "Open");
    for (QTranslator* translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(cancel, QStringLiteral("Mégse"));
    EXPECT_EQ(open, QStringLiteral("Megnyitás"));
}

} // namespace
