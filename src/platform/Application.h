#pragma once

#include <QApplication>
#include <QList>

class QTranslator;

namespace zentar::platform {

class Dialogs;

// The program's QApplication. An exception that escapes an event handler (a button's handler
// hitting a database error, the password hashing or the file code failing) is caught here, once
// for the whole program: the error is shown through the dialogs facade and the program keeps
// running, so no open window loses its work.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Where escaped errors are shown; without one they go to stderr only.
    void setDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Dialogs* dialogs() const { return dialogs_; }

    // The running Application, or nullptr when the QApplication is of another kind.
    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // Loads Qt's own Hungarian translations (Debian package qt6-translations-l10n), so the
    // standard dialogs (file open and save, print, colour, font) and buttons speak Hungarian.
    // Returns the translators installed (none when the files are missing).
    static QList<QTranslator*> installQtTranslations();

    // The text shown for an exception that escaped a handler.
    static QString errorText(const std::exception& error);

private:
    void report(const QString& text);

    Dialogs* dialogs_ = nullptr;
    bool reporting_ = false;
};

} // namespace zentar::platform
