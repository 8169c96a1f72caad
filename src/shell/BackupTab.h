#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zentar::platform {
class AppContext;
}

namespace zentar::shell {

// The "Mentés" tab of "A könyvtár adatai": the database backed up into a verified zip archive
// and copied where the librarian chooses; the function-key file uploaded to the library's FTP server.
class BackupTab : public QWidget {
    Q_OBJECT
public:
    explicit BackupTab(platform::AppContext& context, QWidget* parent = nullptr);

    // "Mentés": true when the archive was made (and copied, when a target was chosen); the window
    // is then closed.
    bool backUp();
    // "Feltöltés szerverre": true when "zentar.ini" reached the server.
    bool upload();

    QProgressBar* progressBar() const { return progress_; }
    QLabel* statusLine() const { return status_; }

private:
    void setBusy(bool busy);
    void showProgress(int percent, const QString& status);

    platform::AppContext& context_;
    QPushButton* backupButton_ = nullptr;
    QPushButton* uploadButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace zentar::shell
