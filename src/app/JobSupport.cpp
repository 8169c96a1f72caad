/*
 * Shared helpers for the command-line jobs. out and err print one line each and flush it at once.
 * ProgressLine redraws one line of stderr in place, but only on a terminal, and a caller must call
 * finish before printing anything else to stderr. parseOptions turns the argument list into flags,
 * values and words. openLibrary first asks configuredDatabase where the database is, then opens it
 * with a module registry that is filled once per process, and turns an engine error into a
 * Hungarian message.
 */
#include "app/JobSupport.h"

#include "app/Modules.h"
#include "app/Startup.h"
#include "db/Database.h"
#include "platform/ModuleRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
// The Windows runtime names these calls with a leading underscore, so both platforms reach them
// through these two macros.
#define ZENTAR_ISATTY _isatty
#define ZENTAR_FILENO _fileno
#else
#include <unistd.h>
#define ZENTAR_ISATTY isatty
#define ZENTAR_FILENO fileno
#endif

namespace zentar::app::jobs {

// The text is converted to the local 8-bit encoding and gets a newline. Flushing after each line
// keeps redirected output in order with stderr.
void out(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

void err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Whether stderr is a terminal is decided once, here. Redirecting stderr later does not change it.
ProgressLine::ProgressLine()
    : terminal_(ZENTAR_ISATTY(ZENTAR_FILENO(stderr)) != 0)
{
}

// Clears a line still on screen, so a job that returns early leaves no leftover progress text.
ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::show(const QString& text)
{
    if (!terminal_)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The first call after a construction or a finish always draws. After that, a text that comes
    // within 200 ms of the last drawn one is dropped, not kept for later.
    if (shown_ && now - lastShown_ < 200)
        return;
    lastShown_ = now;
    // Blanks over the end of a longer earlier text.
    const QString padded = text.leftJustified(width_);
    width_ = int(text.size());
    std::fprintf(stderr, "\r%s", padded.toLocal8Bit().constData());
    std::fflush(stderr);
    shown_ = true;
}

void ProgressLine::finish()
{
    if (!shown_)
        return;
    // Spaces over the whole drawn width, then a carriage return, so the cursor stays at the start
    // of an empty line.
    std::fprintf(stderr, "\r%s\r", QString(width_, QLatin1Char(' ')).toLocal8Bit().constData());
    std::fflush(stderr);
    shown_ = false;
    width_ = 0;
}

// Arguments are read from left to right. "-h" or "--help" anywhere sets help, "--" turns
// everything after it into words, and a lone "-" is a word. The first bad option returns at once
// with what has been parsed so far and `error` set.
Options parseOptions(const QStringList& arguments, const QStringList& knownFlags, const QStringList& valueOptions)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"-h" || argument == u"--help") {
            options.help = true;
        } else if (argument == u"--") {
            options.words << arguments.mid(i + 1);
            break;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            QString name = argument;
            QString value;
            bool hasValue = false;
            const qsizetype equals = argument.indexOf(u'=');
            // For "--keep=3", equals is 6, so the name is "--keep" and the value is "3". "--keep="
            // gives an empty value that still counts as given.
            if (equals > 0) {
                name = argument.left(equals);
                value = argument.mid(equals + 1);
                hasValue = true;
            }
            // A known flag written with "=value" is not accepted as a flag; unless it is also a
            // value option, it ends as "Ismeretlen kapcsoló".
            if (knownFlags.contains(name) && !hasValue) {
                options.flags << name;
            } else if (valueOptions.contains(name)) {
                if (!hasValue) {
                    if (i + 1 >= arguments.size()) {
                        options.error = QStringLiteral("A(z) %1 kapcsoló után meg kell adni egy értéket.").arg(name);
                        return options;
                    }
                    // The next argument is taken as it is, even if it starts with "-". For
                    // example, "--librarian --dry-run" makes "--dry-run" the librarian's name.
                    value = arguments.at(++i);
                }
                // QHash::insert replaces the earlier value, so when an option is repeated, the
                // last one wins.
                options.values.insert(name, value);
            } else {
                options.error = QStringLiteral("Ismeretlen kapcsoló: %1").arg(argument);
                return options;
            }
        } else {
            options.words << argument;
        }
    }
    return options;
}

int wrongUsage(const QString& problem, const QString& help)
{
    if (!problem.isEmpty())
        err(problem);
    err(help);
    return WrongUsage;
}

// A missing zentar.sys is an error here, not a first start, and a local database file that does
// not exist is an error too. A remote database is not checked. A DbError from resolveDatabase,
// such as an unreadable file or an empty first line, becomes the message.
std::optional<db::ConnectionSettings> configuredDatabase(const platform::Folders& folders, QString* error)
{
    try {
        const DatabaseChoice choice = resolveDatabase(folders);
        if (choice.firstStart) {
            *error = QStringLiteral("A munkamappában (%1) nincs zentar.sys, így nem tudni, melyik adatbázissal kell "
                                    "dolgozni. Indítsa el egyszer a programot ablakosan (az első indítás létrehozza "
                                    "az adatbázist), vagy állítsa be a ZENTAR_HOME változót a munkamappára.")
                         .arg(QDir::toNativeSeparators(folders.work));
            return std::nullopt;
        }
        if (!choice.settings.isRemote() && !QFileInfo::exists(choice.settings.databasePath)) {
            *error
                = QStringLiteral("Az adatbázis nem található: %1\nA(z) %2 fájl első sora ezt az adatbázist adja meg.")
                      .arg(QDir::toNativeSeparators(choice.settings.databasePath),
                          QDir::toNativeSeparators(folders.workFile(QStringLiteral("zentar.sys"))));
            return std::nullopt;
        }
        return choice.settings;
    } catch (const db::DbError& e) {
        *error = e.message();
        return std::nullopt;
    }
}

// Case-insensitive substring checks on the engine's text; a message with none of the three phrases
// counts as some other failure.
bool isInUseMessage(const QString& engineMessage)
{
    return engineMessage.contains(QLatin1String("already opened"), Qt::CaseInsensitive)
        || engineMessage.contains(QLatin1String("\"lock\" operation"), Qt::CaseInsensitive)
        || engineMessage.contains(QLatin1String("being used by another process"), Qt::CaseInsensitive);
}

QString inUseMessage(const QString& path)
{
    return QStringLiteral("Az adatbázist most egy másik program használja (például a Zentar ablakai ezen a gépen): %1\n"
                          "Zárja be a programot, és indítsa újra a feladatot. (Firebird kiszolgálón lévő adatbázison "
                          "a feladatok a program futása közben is elvégezhetők.)")
        .arg(QDir::toNativeSeparators(path));
}

bool openLibrary(db::Connection& connection, const platform::Folders& folders, QString* error)
{
    const std::optional<db::ConnectionSettings> settings = configuredDatabase(folders, error);
    if (!settings)
        return false;
    // The registry lives for the whole process. The static lambda fills it only on the first call,
    // so later calls do not register the modules a second time.
    static platform::ModuleRegistry modules;
    static const bool registered = [] {
        registerAllModules(modules);
        return true;
    }();
    Q_UNUSED(registered);
    try {
        // The windows' start passes firstStart as the last argument. Here it is false, because a
        // job never creates the database.
        db::openLibraryDatabase(connection, *settings, modules.schema, false);
        return true;
    } catch (const db::DbError& e) {
        *error = isInUseMessage(e.message()) ? inUseMessage(settings->databasePath)
                                             : QStringLiteral("Az adatbázis nem nyitható meg (%1):\n%2")
                                                   .arg(QDir::toNativeSeparators(settings->databasePath), e.message());
        return false;
    }
}

} // namespace zentar::app::jobs
