#include "app/Jobs.h"
#include "app/Startup.h"
#include "platform/Application.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    // "zentar <job> ...": one job without a display, then the program ends.
    if (zentar::app::isJob(argc, argv)) {
        QCoreApplication core(argc, argv);
        return zentar::app::runJob(QCoreApplication::arguments(), zentar::app::defaultWorkFolder());
    }
    // Before any thread starts, so no thread but the one that waits for them sees SIGTERM / SIGINT.
    zentar::platform::StopSignals::blockEarly();
    zentar::platform::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentar"));
    QApplication::setOrganizationName(QStringLiteral("Zentar"));
    zentar::platform::Application::installQtTranslations();
    zentar::platform::QtDialogs dialogs;
    return zentar::app::run(dialogs, zentar::app::defaultWorkFolder());
}
