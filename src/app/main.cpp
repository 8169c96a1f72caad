#include "app/Startup.h"
#include "platform/Application.h"
#include "platform/StopSignals.h"

int main(int argc, char* argv[])
{
    // Before any thread starts, so no thread but the one that waits for them sees SIGTERM / SIGINT.
    zentar::platform::StopSignals::blockEarly();
    zentar::platform::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentar"));
    QApplication::setOrganizationName(QStringLiteral("Zentar"));
    zentar::platform::Application::installQtTranslations();
    zentar::platform::QtDialogs dialogs;
    return zentar::app::run(dialogs, zentar::app::defaultWorkFolder());
}
