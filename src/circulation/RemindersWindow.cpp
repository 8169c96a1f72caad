/*
 * Builds the reminders window: a text area for the lists on the left and a fixed-width button
 * panel on the right, each button calling one reminders function and showing its result. The long
 * actions (collect, email, handOver, record) run inside a Busy scope, which disables the enabled
 * buttons, shows the wait cursor and sets busy_ so closeEvent refuses to close. Progress callbacks
 * send status text through say, which throttles repaints through keepPainting. Printing and saving
 * first write the shown document to the work file through saveRtf. Each action catches its own
 * database errors and shows them in a dialog.
 */
#include "circulation/RemindersWindow.h"

#include "circulation/Reminders.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/Rtf.h"
#include "platform/Smtp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zentar::circulation {

namespace {

// Used both as the work file saveRtf writes and as the document name handed to the printer or the
// PDF export.
const QString kFileName = QStringLiteral("felszolito.rtf");

} // namespace

// Scope guard for a long action: the constructor disables every panel button that is enabled at
// that moment, and the destructor re-enables only those. Buttons that were already disabled
// therefore stay disabled afterwards, and the guard also runs its cleanup when the action returns
// early or throws.
class RemindersWindow::Busy {
public:
    explicit Busy(RemindersWindow& window)
        : window_(window)
    {
        window_.busy_ = true;
        for (QPushButton* button : window_.panel_->findChildren<QPushButton*>()) {
            if (button->isEnabled()) {
                button->setEnabled(false);
                disabled_ << button;
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Starting the timer here makes keepPainting skip its calls during the first 100 ms of the
        // action.
        window_.lastPaint_.start();
    }
    ~Busy()
    {
        // Pops the override cursor pushed in the constructor; Qt stacks override cursors, so each
        // set must be matched by one restore.
        QApplication::restoreOverrideCursor();
        for (QPushButton* button : disabled_)
            button->setEnabled(true);
        window_.busy_ = false;
    }

private:
    RemindersWindow& window_;
    QList<QPushButton*> disabled_;
};

RemindersWindow::RemindersWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("RemindersWindow"));
    setWindowTitle(QStringLiteral("Felszólítók"));
    // Closing the window deletes it, together with every child widget it owns.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("reminderText"));
    text_->setAcceptRichText(true);
    textStatus_ = new QLabel(this);
    textStatus_->setObjectName(QStringLiteral("reminderTextStatus"));
    textStatus_->setFrameShape(QFrame::StyledPanel);
    left->addWidget(text_, 1);
    left->addWidget(textStatus_);
    layout->addLayout(left, 1);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("reminderPanel"));
    panel_->setFixedWidth(230);
    auto* right = new QVBoxLayout(panel_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(new QLabel(QStringLiteral("1. Kigyűjtés:"), panel_));
    right->addWidget(addButton(QStringLiteral("Lista"), QStringLiteral("btnCollect"), &RemindersWindow::collect));
    counter_ = new QLabel(QStringLiteral("2. Felszólítók:"), panel_);
    counter_->setObjectName(QStringLiteral("reminderCount"));
    right->addWidget(counter_);
    auto* levels = new QHBoxLayout;
    // Each level button captures its 0-based level while its caption shows level + 1, so "1."
    // calls showLevel(0).
    for (int level = 0; level < 3; ++level) {
        auto* button = platform::makeButton(
            QStringLiteral("%1.").arg(level + 1), QStringLiteral("btnLevel%1").arg(level + 1), panel_);
        connect(button, &QPushButton::clicked, this, [this, level] { showLevel(level); });
        levels->addWidget(button);
    }
    right->addLayout(levels);
    right->addWidget(addButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrint"), &RemindersWindow::print));
    right->addWidget(addButton(QStringLiteral(" E-mail"), QStringLiteral("btnEmail"), &RemindersWindow::email,
        QStringLiteral("Felszólítók küldése e-mailben")));
    right->addWidget(
        addButton(QStringLiteral("Mentés fájlba"), QStringLiteral("btnSaveFile"), &RemindersWindow::saveToFile));
    right->addWidget(
        addButton(QStringLiteral("Régi késedelmes"), QStringLiteral("btnHandOver"), &RemindersWindow::handOver));
    right->addWidget(addButton(QStringLiteral("Bejegyzés"), QStringLiteral("btnRecord"), &RemindersWindow::record));
    right->addWidget(addButton(QStringLiteral("Súgó"), QStringLiteral("btnHelp"), &RemindersWindow::help));
    auto* daily = platform::makeButton(QStringLiteral("Naponta"), QStringLiteral("btnDaily"), panel_);
    daily->setEnabled(false);
    right->addWidget(daily);
    auto* close = platform::makeButton(QStringLiteral("Bezár"), QStringLiteral("btnClose"), panel_);
    connect(close, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    right->addWidget(close);

    status_ = new QLabel(panel_);
    status_->setObjectName(QStringLiteral("reminderStatus"));
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(48);
    right->addWidget(status_);
    badLabel_ = new QLabel(QStringLiteral("Hibás vonalkódok:"), panel_);
    badLabel_->setObjectName(QStringLiteral("badCodesLabel"));
    badCodes_ = new QListWidget(panel_);
    badCodes_->setObjectName(QStringLiteral("badCodes"));
    // The bad-code label and list stay hidden until showBadCodes receives a non-empty list.
    badLabel_->hide();
    badCodes_->hide();
    right->addWidget(badLabel_);
    right->addWidget(badCodes_, 1);
    right->addStretch();
    layout->addWidget(panel_);
}

// Creates a panel button and connects its click to a member function that takes no arguments. The
// level buttons are built separately because they need a lambda to pass their level.
QPushButton* RemindersWindow::addButton(
    const QString& caption, const QString& name, void (RemindersWindow::*slot)(), const QString& hint)
{
    auto* button = platform::makeButton(caption, name, panel_, hint);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void RemindersWindow::closeEvent(QCloseEvent* event)
{
    // An operation in progress (a collection, letters going out) is not cut off half-way.
    if (busy_)
        event->ignore();
    else
        event->accept();
}

// Lets pending events run at most once per 100 ms, so the status line and counter repaint during a
// long synchronous action. User input is excluded, so clicks and keys are not handled mid-action.
// Example: calls 30 ms and 90 ms after the last paint return at once; a call at 120 ms processes
// events and restarts the timer.
void RemindersWindow::keepPainting()
{
    if (lastPaint_.isValid() && lastPaint_.elapsed() < 100)
        return;
    lastPaint_.restart();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RemindersWindow::say(const QString& text)
{
    status_->setText(text);
    keepPainting();
}

// Replaces the whole text with the lines joined by newlines in 10-point type, as a single edit
// block, then moves the cursor back to the start. An empty list simply empties the area.
void RemindersWindow::setLines(const QStringList& lines)
{
    text_->clear();
    QTextCharFormat format;
    format.setFontPointSize(10);
    QTextCursor cursor(text_->document());
    cursor.beginEditBlock();
    cursor.setCharFormat(format);
    cursor.insertText(lines.join(QLatin1Char('\n')), format);
    cursor.endEditBlock();
    text_->moveCursor(QTextCursor::Start);
}

void RemindersWindow::showBadCodes(const QStringList& codes)
{
    // The list is replaced rather than appended to, and an empty list hides both the label and the
    // list.
    badCodes_->clear();
    badCodes_->addItems(codes);
    badLabel_->setVisible(!codes.isEmpty());
    badCodes_->setVisible(!codes.isEmpty());
}

void RemindersWindow::collect()
{
    Busy busy(*this);
    // The text is cleared first, so after a database error the area stays empty instead of showing
    // an old list.
    setLines({});
    textStatus_->clear();
    say(QStringLiteral("Kérem várjon!"));
    reminders::Progress progress;
    progress.status = [this](const QString& text) { say(text); };
    // The counter label is rewritten on every count callback during the collection.
    progress.count = [this](int n) { counter_->setText(QStringLiteral("Felszólítók: %1 db").arg(n)); };
    try {
        const reminders::Collection collection = reminders::collect(ctx_.db, ctx_.today(), progress);
        showBadCodes(collection.unknownCodes);
        say(QStringLiteral("Felszólítók kigyűjtése megtörtént."));
    } catch (const db::DbError& e) {
        status_->clear();
        ctx_.dialogs.showDbError(e);
    }
}

// Runs without Busy, so the buttons stay usable while it runs. If levelList throws, setLines is
// never reached and the previous text stays.
void RemindersWindow::showLevel(int level)
{
    try {
        setLines(reminders::levelList(ctx_.db, level));
        textStatus_->setText(reminders::levelListDone(level));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

// Always sets *path, even when the save fails, so path must not be null. On failure the error text
// from rtf::save is shown and false is returned.
bool RemindersWindow::saveRtf(QString* path)
{
    *path = ctx_.folders.workFile(kFileName);
    QString error;
    if (!platform::rtf::save(*text_->document(), *path, &error)) {
        ctx_.dialogs.error(error);
        return false;
    }
    return true;
}

void RemindersWindow::print()
{
    QString path;
    // Printing stops if the RTF could not be written.
    if (!saveRtf(&path))
        return;
    if (!ctx_.printer().hasPrinter()) {
        ctx_.printer().print(*text_->document(), kFileName); // a PDF in the working folder, with its path
        return;
    }
    // The print dialog opens on the system default printer, and nothing prints if the dialog is
    // cancelled.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setDocName(kFileName);
    text_->document()->print(&printer);
}

void RemindersWindow::saveToFile()
{
    QString path;
    if (saveRtf(&path))
        ctx_.dialogs.information(
            QStringLiteral("A lista a \"%1\" file-ba elmentve!").arg(QDir::toNativeSeparators(path)));
}

// The mail settings are read before Busy starts, so a missing setup costs only a warning. Inside
// the Busy block the client connects, the letter texts are read, and the letters are built, sent
// and disconnected.
void RemindersWindow::email()
{
    QString problem;
    std::optional<reminders::MailSettings> settings;
    try {
        settings = reminders::mailSettings(ctx_.db, ctx_.login.department(), &problem);
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
        return;
    }
    if (!settings) {
        ctx_.dialogs.warning(problem);
        return;
    }
    // The letters go out while the buttons wait; the closing message comes once they are back.
    std::optional<reminders::Mailing> mailing;
    QString failure;
    {
        Busy busy(*this);
        platform::smtp::Client client({ settings->url, settings->user, settings->password });
        // The client calls this while it waits on the server, so the window keeps repainting
        // during slow SMTP exchanges.
        client.setWaitHandler([this] { keepPainting(); });
        say(QStringLiteral("Csatlakozás: %1 ...").arg(settings->server));
        QString error;
        // When the connection fails, mailing stays empty and only failure is set, which selects
        // the first dialog branch after the block.
        if (!client.connect(&error)) {
            status_->clear();
            failure = QStringLiteral("Nem sikerült csatlakozni az SMTP szerverhez (%1).\n%2\n"
                                     "Egyetlen felszólító sem ment el.")
                          .arg(settings->server, error);
        } else {
            say(QStringLiteral("Csatlakozás rendben."));
            const reminders::LetterTexts texts
                = reminders::readLetterTexts(ctx_.folders.workFile(QStringLiteral("zentar.sys")));
            // A missing or damaged zentar.sys only triggers a warning; the letters are still built
            // and sent with empty level texts.
            if (!texts.ok)
                ctx_.dialogs.warning(QStringLiteral("Nincs meg a zentar.sys fájl, vagy sérült!"));
            try {
                const QList<reminders::Letter> letters = reminders::letters(ctx_.db, texts);
                reminders::Progress progress;
                progress.status = [this](const QString& text) { say(text); };
                progress.count = [this](int n) { counter_->setText(QStringLiteral("%1 db").arg(n)); };
                mailing = reminders::send(client, *settings, letters, progress);
            } catch (const db::DbError& e) {
                client.disconnect();
                status_->clear();
                ctx_.dialogs.showDbError(e);
                return;
            }
            client.disconnect();
            status_->clear();
        }
    }
    // The finished flag chooses between an information and an error dialog. Either way,
    // mailingMessage lists the letters that did go out.
    if (!mailing)
        ctx_.dialogs.error(failure);
    else if (mailing->finished)
        ctx_.dialogs.information(reminders::mailingMessage(*mailing));
    else
        ctx_.dialogs.error(reminders::mailingMessage(*mailing));
}

void RemindersWindow::handOver()
{
    Busy busy(*this);
    setLines({});
    textStatus_->clear();
    say(QStringLiteral("Olvasók kigyűjtése ...   Kérem várjon!"));
    try {
        reminders::Progress progress;
        // The count callback only keeps the window painting; unlike collect and email, this action
        // leaves the counter label alone.
        progress.count = [this](int) { keepPainting(); };
        setLines(reminders::handOverList(ctx_.db, progress));
        say(QStringLiteral("Végrehajtónak átadandók listája rendben."));
    } catch (const db::DbError& e) {
        status_->clear();
        ctx_.dialogs.showDbError(e);
    }
}

void RemindersWindow::record()
{
    // raise is set only when raiseLevels returns, so the dereferences below are reached only after
    // a success.
    std::optional<reminders::Raise> raise;
    {
        Busy busy(*this);
        try {
            reminders::Progress progress;
            progress.status = [this](const QString& text) { say(text); };
            raise = reminders::raiseLevels(ctx_.db, ctx_.today(), progress);
        } catch (const db::DbError& e) {
            status_->clear();
            ctx_.dialogs.showDbError(e);
            return;
        }
        showBadCodes(raise->unknownCodes);
        // The same message appears on the status line while Busy holds and again in a dialog once
        // the buttons are back.
        say(reminders::raiseMessage(*raise));
    }
    ctx_.dialogs.information(reminders::raiseMessage(*raise));
}

void RemindersWindow::help()
{
    ctx_.dialogs.information(QStringList { QStringLiteral("Lista: Felszólítók listája"),
        QStringLiteral("Régi: akik a 3. felszólításra sem hozták vissza"),
        QStringLiteral("Bejegyzés: Ezt a gombot a felszólítók kiküldése"),
        QStringLiteral("után mindig meg kell nyomni!"), QStringLiteral("(Mintha behelyezné a tasakba a színcsíkot)") }
                                 .join(QLatin1Char('\n')));
}

RemindersWindow* openRemindersWindow(platform::AppContext& context)
{
    auto* window = new RemindersWindow(context);
    context.host().showChild(window);
    // The window is maximised only when the host placed it in an MDI sub-window frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->showMaximized();
    return window;
}

} // namespace zentar::circulation
