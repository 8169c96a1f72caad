#pragma once

#include <QString>
#include <QStringList>

// Jobs run from the command line without a display ("zentar <job> ..."), each a thin shell over
// the plain classes the windows use. Exit status: 0 done, 1 failed (message on stderr), 2 wrong
// usage.
namespace zentar::app {

// True when the first argument names a job (the program then starts no window).
bool isJob(int argc, char** argv);

// Runs the job named by arguments[1] (arguments[0] is the program). `workFolder` is the working
// folder, where "zentar.sys" names the databases.
int runJob(const QStringList& arguments, const QString& workFolder);

} // namespace zentar::app
