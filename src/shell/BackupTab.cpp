/*
 * Runs the backup tab's two actions on the GUI thread. backUp finds the database file and has
 * backup::makeArchive copy, zip and verify it. It then offers a save dialog for copying the
 * archive elsewhere and closes the window on success. upload sends zentar.ini through ftp::upload.
 * Both actions disable the two buttons while they run and feed progress through showProgress,
 * which lets paint events through but blocks input. Both report failures in the status line and in
 * an error dialog.
 */
#include "shell/BackupTab.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "shell/DatabaseBackup.h"
#include "shell/FtpUpload.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::shell {

namespace {

// The busy cursor for as long as it lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { restore(); }
    void restore()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    // Override cursors stack, so this flag makes sure each set is undone once: an early restore()
    // in a catch handler keeps the destructor from popping a second cursor.
    bool active_ = true;
};

} // namespace

BackupTab::BackupTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    setObjectName(QStringLiteral("tabBackup"));
    auto* advice = new QLabel(
        QStringLiteral("A mentést a szervertől legtávolabbi teremben lévő kliens gépre javasoljuk elvégezni."), this);
    advice->setObjectName(QStringLiteral("backupAdvice"));
    advice->setWordWrap(true);
    backupButton_ = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnBackup"), this,
        QStringLiteral("Az adatbázis mentése tömörített (zip) fájlba"));
    uploadButton_ = platform::makeButton(QStringLiteral("Feltöltés szerverre"), QStringLiteral("btnUpload"), this,
        QStringLiteral("A funkcióbillentyűk (zentar.ini) feltöltése a szerverre"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backupButton_);
    buttons->addWidget(uploadButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(advice);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addStretch();

    // The bool results of backUp and upload are dropped here; they matter only to direct callers.
    connect(backupButton_, &QPushButton::clicked, this, [this] { backUp(); });
    connect(uploadButton_, &QPushButton::clicked, this, [this] { upload(); });
}

void BackupTab::setBusy(bool busy)
{
    backupButton_->setEnabled(!busy);
    uploadButton_->setEnabled(!busy);
}

void BackupTab::showProgress(int percent, const QString& status)
{
    progress_->setValue(percent);
    // An empty status keeps the current text; upload passes one, so "A feltöltés elkezdődött"
    // stays visible while the bar moves.
    if (!status.isEmpty())
        status_->setText(status);
    // The work runs in this thread: let the bar and the status line paint, but take no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool BackupTab::backUp()
{
    setBusy(true);
    status_->setText(QStringLiteral("Kérem várjon"));
    progress_->setValue(0);
    QString archive;
    {
        BusyCursor busy;
        // A single pass of events, so "Kérem várjon", the zeroed bar and the wait cursor appear
        // before the long synchronous work starts.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            const QString database = backup::databaseFile(context_.folders, context_.db);
            archive = backup::makeArchive(
                context_.db, database, [this](int percent, const QString& status) { showProgress(percent, status); });
        } catch (const backup::BackupError& e) {
            // The wait cursor is dropped before the modal error dialog; otherwise the dialog would
            // show with the wait cursor until the block ends.
            busy.restore();
            progress_->setValue(0);
            status_->setText(QStringLiteral("A mentés nem sikerült."));
            setBusy(false);
            context_.dialogs.error(e.message(), QStringLiteral("Mentés"));
            return false;
        }
    }
    status_->setText(QStringLiteral("A mentés elkészült és ellenőrizve: %1").arg(QDir::toNativeSeparators(archive)));

    // The dialog suggests the archive's own folder and name. Cancelling gives an empty target: the
    // archive stays where it was made, and done names that path.
    QString target = context_.dialogs.saveFileName(QStringLiteral("Mentés"),
        QFileInfo(archive).absoluteDir().filePath(backup::archiveName()), QStringLiteral("zip (*.zip)"));
    QString done = QStringLiteral("A mentés elkészült: %1").arg(QDir::toNativeSeparators(archive));
    if (!target.isEmpty()) {
        // Only a name without any suffix gets ".zip", so "mentes" becomes "mentes.zip" and
        // "mentes.bak" stays as typed.
        if (QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".zip");
        try {
            // Scoped to the try block, so the cursor is restored during unwinding before the catch
            // shows its dialog.
            BusyCursor busy;
            backup::copyArchive(archive, target);
        } catch (const backup::BackupError& e) {
            progress_->setValue(0);
            status_->setText(e.message());
            setBusy(false);
            // The archive itself was made and verified, so the error tells where it can still be
            // found.
            context_.dialogs.error(e.message()
                    + QStringLiteral("\nA mentés a(z) %1 fájlban megtalálható.").arg(QDir::toNativeSeparators(archive)),
                QStringLiteral("Mentés"));
            return false;
        }
        done = QStringLiteral("A mentés elkészült: %1").arg(QDir::toNativeSeparators(target));
    }
    QApplication::beep();
    progress_->setValue(0);
    setBusy(false);
    // Without a host window, the final message goes only to the status line, which the window
    // closing below also takes away.
    if (context_.hasHost())
        context_.host().setStatusText(done);
    // Only the success path closes the window; every failure returns with the tab still open.
    platform::closeWindow(this);
    return true;
}

bool BackupTab::upload()
{
    setBusy(true);
    progress_->setValue(0);
    try {
        const ftp::Settings settings = ftp::readSettings(context_.folders);
        status_->setText(QStringLiteral("A feltöltés elkezdődött. Kérem várjon!"));
        // Constructed inside the try, so an UploadError unwinds it before the error dialog
        // appears.
        BusyCursor busy;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Integer percent: 512 of 2048 bytes sent gives 25; a total of 0 gives 0 instead of a
        // division by zero.
        ftp::upload(settings, context_.folders.workFile(QStringLiteral("zentar.ini")),
            [this](qint64 sent, qint64 total) { showProgress(total > 0 ? int(100 * sent / total) : 0, {}); });
    } catch (const ftp::UploadError& e) {
        progress_->setValue(0);
        status_->setText(QStringLiteral("A feltöltés nem sikerült."));
        setBusy(false);
        context_.dialogs.error(e.message(), QStringLiteral("Feltöltés szerverre"));
        return false;
    }
    status_->setText(QStringLiteral("A feltöltés befejeződött."));
    progress_->setValue(0);
    setBusy(false);
    return true;
}

} // namespace zentar::shell
