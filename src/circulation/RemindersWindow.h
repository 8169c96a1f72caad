#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace zentar::platform {
class AppContext;
}

namespace zentar::circulation {

// "Felszólítók": collects the overdue readers, shows and prints the lists of the three reminder
// levels, e-mails the letters, raises the levels and lists the readers to hand over. The rich-text
// area with its status line on the left, the buttons on the right. The rules are in Reminders.h.
class RemindersWindow : public QWidget {
    Q_OBJECT
public:
    explicit RemindersWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTextEdit* text() const { return text_; }
    QLabel* statusLine() const { return status_; }
    QLabel* textStatusLine() const { return textStatus_; }
    QListWidget* badCodes() const { return badCodes_; }

    void collect(); // "Lista"
    void showLevel(int level); // "1." / "2." / "3." (level 0, 1, 2)
    void print(); // "Nyomtatás"
    void email(); // " E-mail"
    void saveToFile(); // "Mentés fájlba"
    void handOver(); // "Régi késedelmes"
    void record(); // "Bejegyzés"
    void help(); // "Súgó"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setLines(const QStringList& lines);
    // The panel's status line; repaints now and then while a long operation runs.
    void say(const QString& text);
    void keepPainting();
    void showBadCodes(const QStringList& codes);
    bool saveRtf(QString* path);
    QPushButton* addButton(
        const QString& caption, const QString& name, void (RemindersWindow::*slot)(), const QString& hint = {});

    // While an operation runs the buttons are disabled and the window cannot be closed.
    class Busy;

    platform::AppContext& ctx_;
    QTextEdit* text_ = nullptr;
    QLabel* textStatus_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* badLabel_ = nullptr;
    QListWidget* badCodes_ = nullptr;
    QWidget* panel_ = nullptr;
    QElapsedTimer lastPaint_;
    bool busy_ = false;
};

// Opens a new reminders window as a maximised child window.
RemindersWindow* openRemindersWindow(platform::AppContext& context);

} // namespace zentar::circulation
