#include "app/Startup.h"

#include "app/Modules.h"
#include "db/Database.h"
#include "platform/Application.h"
#include "platform/ModuleRegistry.h"
#include "platform/StopSignals.h"
#include "platform/TextFile.h"
#include "shell/DeleteConfirmDialog.h"
#include "shell/InfoWindows.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace zentar::app {

QString defaultWorkFolder()
{
    const QString home = qEnvironmentVariable("ZENTAR_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
#ifdef Q_OS_WIN
    const QString programData = qEnvironmentVariable("ProgramData", QStringLiteral("C:\\ProgramData"));
    return QDir(programData).filePath(QStringLiteral("Zentar"));
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Zentar"));
#endif
}

namespace {

QString sysFileName() { return QStringLiteral("zentar.sys"); }

void takeCredentialsFromEnvironment(db::ConnectionSettings& settings)
{
    if (qEnvironmentVariableIsSet("ZENTAR_DB_USER"))
        settings.user = qEnvironmentVariable("ZENTAR_DB_USER");
    if (qEnvironmentVariableIsSet("ZENTAR_DB_PASSWORD"))
        settings.password = qEnvironmentVariable("ZENTAR_DB_PASSWORD");
}

} // namespace

DatabaseChoice resolveDatabase(const platform::Folders& folders)
{
    DatabaseChoice choice;
    const QString sysFile = folders.workFile(sysFileName());
    if (!QFileInfo::exists(sysFile)) {
        choice.firstStart = true;
        choice.settings.databasePath = folders.workFile(QStringLiteral("ZENTAR3.FDB"));
    } else {
        // An existing zentar.sys is never rewritten here: its later lines are the reminder texts.
        bool ok = false;
        const QStringList lines = platform::readTextFile(sysFile, &ok);
        if (!ok)
            throw db::DbError(QStringLiteral("A(z) %1 fájl nem olvasható, ezért nem tudni, melyik adatbázist kell "
                                             "megnyitni. A program leáll.")
                                  .arg(QDir::toNativeSeparators(sysFile)));
        if (lines.isEmpty() || lines.first().trimmed().isEmpty())
            throw db::DbError(QStringLiteral("A(z) %1 fájl első sora üres: nem adja meg az adatbázis útvonalát. "
                                             "A program leáll.")
                                  .arg(QDir::toNativeSeparators(sysFile)));
        choice.settings.databasePath = lines.first().trimmed();
    }
    takeCredentialsFromEnvironment(choice.settings);
    return choice;
}

bool openDatabase(db::Connection& connection, const platform::Folders& folders,
                  const platform::ModuleRegistry& modules, platform::Dialogs& dialogs, QString* notice)
{
    try {
        QDir().mkpath(folders.work);
        const DatabaseChoice choice = resolveDatabase(folders);
        const QString path = choice.settings.databasePath;
        if (!choice.firstStart && !choice.settings.isRemote() && !QFileInfo::exists(path)) {
            // An unmounted drive or a mistyped path is not an empty library.
            throw db::DbError(QStringLiteral("Az adatbázis nem található: %1\n"
                                             "A(z) %2 fájl első sora ezt az adatbázist adja meg. Ellenőrizze, "
                                             "hogy a meghajtó elérhető-e és az útvonal helyes-e. A program leáll.")
                                  .arg(QDir::toNativeSeparators(path),
                                       QDir::toNativeSeparators(folders.workFile(sysFileName()))));
        }
        const bool created = db::openLibraryDatabase(connection, choice.settings, modules.schema, choice.firstStart);
        if (choice.firstStart) {
            // Written only once the database is there and complete, so that an interrupted first
            // start is a first start again.
            QString error;
            if (!platform::writeTextFile(folders.workFile(sysFileName()), {path}, &error))
                dialogs.warning(error);
        }
        if (notice)
            *notice = created ? QStringLiteral("Első indítás: új, üres adatbázis létrehozva: %1")
                                    .arg(QDir::toNativeSeparators(path))
                              : QString();
        return true;
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
        dialogs.error(error.message());
        return false;
    }
}

int run(platform::Dialogs& dialogs, const QString& workFolder)
{
    platform::ModuleRegistry modules;
    registerAllModules(modules);

    platform::Folders folders{workFolder, workFolder};
    db::Connection connection;
    // 1. The main window opens the connection as it loads; without a database nothing can start.
    QString notice;
    if (!openDatabase(connection, folders, modules, dialogs, &notice))
        return 1;

    // The licence text the Súgó menu shows, written on first start.
    shell::ensureLicenceFile(folders);
    platform::Clock clock;
    platform::AppContext context(connection, clock, dialogs, folders);
    shell::MainWindow window(context, modules.windows);
    // 2. The rights-controlled menus hidden, Egyéb shown.
    window.applyStartVisibility();
    // 3. The connection is open.
    const QString connected = QStringLiteral("Adatbázis kapcsolat rendben.");
    window.setStatusText(notice.isEmpty() ? connected : connected + QLatin1Char(' ') + notice);
    // 4. The shared delete confirmation, reused by every window.
    shell::DeleteConfirmDialog deleteConfirmation(&window);
    if (auto* qtDialogs = dynamic_cast<platform::QtDialogs*>(&dialogs)) {
        qtDialogs->setParent(&window);
        qtDialogs->setDeleteConfirmer([&deleteConfirmation] { return deleteConfirmation.ask(); });
    }
    // Errors escaping a handler are shown over the main window, and the program goes on.
    auto* application = platform::Application::instance();
    if (application)
        application->setDialogs(&dialogs);
    window.showMaximized();
    // SIGTERM / SIGINT (blocked and waited for since main() began) close the program as the
    // close box does.
    platform::StopSignals stopSignals([&window] {
        if (window.close())
            QApplication::quit();
    });
    // 5. Until the main window closes.
    const int status = QApplication::exec();
    if (application)
        application->setDialogs(nullptr);
    if (auto* qtDialogs = dynamic_cast<platform::QtDialogs*>(&dialogs)) {
        qtDialogs->setDeleteConfirmer({});
        qtDialogs->setParent(nullptr);
    }
    return status;
}

} // namespace zentar::app
