/*
 * Turns exceptions that escape event dispatch into a report instead of ending the program. notify
 * catches them, errorText picks the text, and report writes it to stderr and, when a Dialogs
 * facade is set, shows it in an error dialog; reporting_ keeps a second error raised while that
 * dialog is open from opening another. installQtTranslations is independent of the rest and loads
 * Qt's Hungarian catalogues.
 */
#include "platform/Application.h"

#include "db/DbError.h"
#include "platform/Dialogs.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>

namespace zentar::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application* Application::instance()
{
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

QList<QTranslator*> Application::installQtTranslations()
{
    QList<QTranslator*> installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_hu" gathers the modules' files where the package ships it; "qtbase_hu" holds the
    // dialogs and buttons.
    for (const char* name : {"qtbase", "qt"}) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QString::fromLatin1(name),
                             QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            installed << translator;
            if (QLatin1String(name) == QLatin1String("qtbase"))
                break;
        } else {
            delete translator;
        }
    }
    return installed;
}

QString Application::errorText(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return dbError->message();
    return QStringLiteral("A művelet váratlan hiba miatt leállt: %1").arg(QString::fromUtf8(error.what()));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(errorText(error));
    } catch (...) {
        report(QStringLiteral("A művelet ismeretlen hiba miatt leállt."));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

void Application::report(const QString& text)
{
    // Every report goes to stderr, even one that is also shown in a dialog.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // A second error while the first is on the screen goes to stderr only.
    if (!dialogs_ || reporting_)
        return;
    reporting_ = true;
    // An exception from the dialog itself is dropped so reporting_ is reset and nothing escapes
    // notify.
    try {
        dialogs_->error(text);
    } catch (...) {
    }
    reporting_ = false;
}

} // namespace zentar::platform
