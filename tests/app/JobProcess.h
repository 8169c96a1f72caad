#pragma once

#include "platform/TextFile.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zentar::test {

// What a job run left: its exit status (-1 when it crashed or hung), stdout and stderr.
struct JobRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// "zentar <job> ..." as cron runs it: no display, the working folder from ZENTAR_HOME.
inline JobRun runZentar(
    const QString& home, const QStringList& arguments, int timeoutMs = 300000, const QProcessEnvironment& extra = {})
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZENTAR_HOME"), home);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(extra);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZENTAR_EXECUTABLE), arguments);
    if (!program.waitForFinished(timeoutMs)) {
        program.kill();
        program.waitForFinished(5000);
        return {};
    }
    return { program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
        QString::fromLocal8Bit(program.readAllStandardOutput()),
        QString::fromLocal8Bit(program.readAllStandardError()) };
}

// A test whose fresh database is the one "zentar.sys" of its working folder names, so that a job
// started as a process works on it. The embedded engine gives the file to one program at a time:
// job() closes the test's connection for the run and opens it again afterwards.
template <typename Base> class JobTestOf : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        databasePath = this->db.settings().databasePath;
        writeSysFile();
    }

    // zentar.sys: the database path, then `more` lines (the reminder texts are lines 8 to 10).
    void writeSysFile(const QStringList& more = {})
    {
        QStringList lines { databasePath };
        lines << more;
        ASSERT_TRUE(platform::writeTextFile(home().filePath(QStringLiteral("zentar.sys")), lines));
    }

    QDir home() const { return QDir(this->workDir.path()); }

    JobRun job(const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        const db::ConnectionSettings settings = this->db.settings();
        this->db.close();
        const JobRun run = runZentar(this->workDir.path(), arguments, 300000, extra);
        this->db.open(settings);
        return run;
    }

    // Starts a helper process (a mail server) while the database is closed: a child started
    // while this process has the file open inherits the engine's lock on it.
    template <typename Start> void startBesideClosedDatabase(Start start)
    {
        const db::ConnectionSettings settings = this->db.settings();
        this->db.close();
        start();
        this->db.open(settings);
    }

    QString databasePath;
};

using JobTest = JobTestOf<DbTest>;

} // namespace zentar::test
