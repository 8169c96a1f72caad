#include "app/Startup.h"
#include "platform/Application.h"

int main(int argc, char* argv[])
{
    zentar::platform::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentar"));
    QApplication::setOrganizationName(QStringLiteral("Zentar"));
    zentar::platform::Application::installQtTranslations();
    zentar::platform::QtDialogs dialogs;
    return zentar::app::run(dialogs, zentar::app::defaultWorkFolder());
}
