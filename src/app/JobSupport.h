#pragma once

#include "db/Connection.h"
#include "platform/AppContext.h"

#include <QString>
#include <QStringList>

#include <optional>

// What every command-line job shares: its arguments, output on stdout and stderr, a progress line
// when stderr is a terminal, and opening the library database named by "zentar.sys".
namespace zentar::app::jobs {

// Exit statuses of a job.
enum Status { Done = 0, Failed = 1, WrongUsage = 2 };

struct JobArguments {
    QStringList arguments; // after the job's name
    QString workFolder;

    platform::Folders folders() const { return { workFolder, workFolder }; }
};

// A line on stdout (flushed at once, so a log keeps up with the job).
void out(const QString& text);
// A line on stderr.
void err(const QString& text);

// Progress on stderr, one line rewritten in place, only when stderr is a terminal (a cron log
// gets the results, not hundreds of progress lines). Rewritten at most a few times a second.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();
    void show(const QString& text);
    // Ends the line so that the next message starts on a line of its own.
    void finish();

private:
    bool terminal_ = false;
    bool shown_ = false;
    qint64 lastShown_ = 0;
    int width_ = 0;
};

// Parsed options: flags ("--send"), options with a value ("--keep 3" or "--keep=3") and the
// remaining words. `error` names the first unknown option or a missing value.
struct Options {
    QStringList flags;
    QHash<QString, QString> values;
    QStringList words;
    bool help = false;
    QString error;

    bool has(const QString& flag) const { return flags.contains(flag); }
};
Options parseOptions(const QStringList& arguments, const QStringList& knownFlags, const QStringList& valueOptions);

// Prints the usage error (on stderr, with the job's help) and returns WrongUsage.
int wrongUsage(const QString& problem, const QString& help);

// The library database a job works on: the first line of "zentar.sys" in the working folder.
// Unlike the windows' first start, a job never creates a database. Returns the settings or puts
// a Hungarian message into `error`.
std::optional<db::ConnectionSettings> configuredDatabase(const platform::Folders& folders, QString* error);

// Opens the configured library database as the windows do (adding what a newer version has and
// the file lacks). When another program holds it (the windows of Zentar on this machine: the
// embedded engine opens the file for one program at a time) the message says so and what to do.
// Returns false with the message in `error`.
bool openLibrary(db::Connection& connection, const platform::Folders& folders, QString* error);

// True when the engine's message says that another program has the database file open.
bool isInUseMessage(const QString& engineMessage);
// The message a job gives when the database is in use elsewhere.
QString inUseMessage(const QString& path);

} // namespace zentar::app::jobs
