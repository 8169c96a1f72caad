#pragma once

#include "db/Connection.h"
#include "platform/AppContext.h"

#include <QString>

namespace zentar::platform {
struct ModuleRegistry;
}

namespace zentar::app {

// The working folder: $ZENTAR_HOME, else the platform's application-data folder
// (~/.local/share/Zentar on Linux, C:\ProgramData\Zentar on Windows).
QString defaultWorkFolder();

// The database to open and whether this is a true first start.
struct DatabaseChoice {
    db::ConnectionSettings settings;
    bool firstStart = false; // no "zentar.sys" yet: the database may be created
};

// The database to open: the first line of "zentar.sys" in the working folder. Without the file
// (a true first start) it is "ZENTAR3.FDB" in the working folder. An unreadable "zentar.sys" or
// one with an empty first line throws DbError with a Hungarian message naming it; the file is
// never rewritten. User and password come from ZENTAR_DB_USER and ZENTAR_DB_PASSWORD when set
// (for a server with other credentials).
DatabaseChoice resolveDatabase(const platform::Folders& folders);

// Opens the library database; only a true first start creates it (then "zentar.sys" is written
// naming it and `notice` says so for the status bar). A configured database that is not there,
// or any other failure, shows a Hungarian message naming the path (or the engine's message)
// through the dialogs facade and returns false.
bool openDatabase(db::Connection& connection, const platform::Folders& folders,
                  const platform::ModuleRegistry& modules, platform::Dialogs& dialogs,
                  QString* notice = nullptr);

// The whole program: opens the database, shows the main window, runs the event loop.
// Returns the process exit status (non-zero when the database cannot be opened).
int run(platform::Dialogs& dialogs, const QString& workFolder);

} // namespace zentar::app
