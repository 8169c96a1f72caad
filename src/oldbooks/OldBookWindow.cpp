/*
 * Builds the old-book cataloguing window: a header with the shown record's key and the librarian's
 * name above two tabs, all inside a scroll area. Both tabs share one OldBookShared owned here, and
 * its record set drives the key field. Every tab switch goes through tabChanged, which asks the
 * tab being left whether it may go and switches back if not. Closing asks the shown tab the same
 * way. openOldBookWindow shows the window as a maximised child and, inside an MDI area, sends it
 * back to the record tab when another sub-window is activated.
 */
#include "oldbooks/OldBookWindow.h"

#include "oldbooks/OldBookCopiesTab.h"
#include "oldbooks/OldBookRecordTab.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::oldbooks {

OldBookWindow::OldBookWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , shared_(std::make_unique<OldBookShared>(context, this))
{
    setObjectName(QStringLiteral("oldBookWindow"));
    setWindowTitle(caption());
    setRecordStatements(shared_->records);
    // Lets code holding the shared state reach this window.
    shared_->window = this;

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("oldBookContent"));
    key_ = new QLineEdit(content);
    key_->setObjectName(QStringLiteral("recordKey"));
    key_->setReadOnly(true);
    key_->setMaximumWidth(100);
    // The librarian's name is read once here and is not updated afterwards.
    auto* librarian = new QLineEdit(context.login.librarianName(), content);
    librarian->setObjectName(QStringLiteral("librarian"));
    librarian->setReadOnly(true);
    librarian->setMaximumWidth(260);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Sorszám:"), content));
    header->addWidget(key_);
    header->addStretch();
    header->addWidget(librarian);

    tabs_ = new QTabWidget(content);
    tabs_->setObjectName(QStringLiteral("tabs"));
    recordTab_ = new OldBookRecordTab(*shared_, tabs_);
    copiesTab_ = new OldBookCopiesTab(*shared_, tabs_);
    tabs_->addTab(recordTab_, QStringLiteral("Bibliográfia"));
    tabs_->addTab(copiesTab_, QStringLiteral("Példányadatok"));

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(header);
    contentLayout->addWidget(tabs_, 1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    // The content follows the window's size and scrolls when the window is smaller than the
    // content.
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    connect(tabs_, &QTabWidget::currentChanged, this, &OldBookWindow::tabChanged);
    // The key is refreshed on a row change and also on a state change, so starting a new record
    // (key 0) clears the field.
    connect(&shared_->records, &db::RowSet::currentChanged, this, &OldBookWindow::showKey);
    connect(&shared_->records, &db::RowSet::stateChanged, this, &OldBookWindow::showKey);
    connect(recordTab_, &OldBookRecordTab::scrollTop, this, [this] { scroll_->verticalScrollBar()->setValue(0); });

    // If the first open fails, the error is reported and the window is still built and sized.
    try {
        OldBookSearch::openNothing(shared_->records);
        recordTab_->readyForNewIfEmpty();
    } catch (const db::DbError& e) {
        context.dialogs.showDbError(e);
    }
    resize(1280, 860);
}

OldBookWindow::~OldBookWindow() = default;

void OldBookWindow::showKey()
{
    const int id = shared_->recordId();
    key_->setText(id > 0 ? QString::number(id) : QString());
}

void OldBookWindow::returnToRecord()
{
    // Unsaved work on "Példányadatok" keeps the tab where it is.
    if (tabs_->currentWidget() == copiesTab_ && !copiesTab_->hasUnsavedChanges())
        tabs_->setCurrentWidget(recordTab_);
}

void OldBookWindow::closeEvent(QCloseEvent* event)
{
    // Closing ("Kilépés", the close box) asks about the typed changes of the tab shown.
    const bool mayClose = tabs_->currentWidget() == copiesTab_ ? copiesTab_->mayClose() : recordTab_->mayLeaveRecord();
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void OldBookWindow::tabChanged(int index)
{
    // setCurrentIndex below emits currentChanged again; without this guard, switching back would
    // run the leave question a second time.
    if (switchingBack_)
        return;
    // currentChanged carries only the new index, so the tab being left is taken from shownTab_.
    const int previous = shownTab_;
    shownTab_ = index;
    // Typed changes on the tab left are saved or dropped as the librarian says, or the tab stays.
    const bool mayLeave = tabs_->widget(previous) == copiesTab_ ? copiesTab_->mayClose() : recordTab_->mayLeaveRecord();
    if (!mayLeave) {
        switchingBack_ = true;
        tabs_->setCurrentIndex(previous);
        shownTab_ = previous;
        switchingBack_ = false;
        return;
    }
    if (tabs_->widget(index) == copiesTab_) {
        // Entering "Példányadatok" activates it; going back closes it, re-enters the record and
        // scrolls to the top.
        copiesTab_->activate();
    } else {
        copiesTab_->close();
        recordTab_->reenter();
        scroll_->verticalScrollBar()->setValue(0);
    }
}

OldBookWindow* openOldBookWindow(platform::AppContext& context)
{
    auto* window = new OldBookWindow(context);
    context.host().showChild(window);
    // qobject_cast gives null when showChild did not put the window into a QMdiSubWindow, and then
    // there is no maximising and no activation hook.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->showMaximized();
        // Another working window taking over brings this one back to "Bibliográfia", so the
        // record is shown afresh when the librarian returns (message boxes do not count).
        if (QMdiArea* area = frame->mdiArea()) {
            QObject::connect(area, &QMdiArea::subWindowActivated, window, [window, frame](QMdiSubWindow* active) {
                // A null sub-window (none active) and this window's own frame are ignored; with
                // window as the connection context, the connection is dropped when the window is
                // destroyed.
                if (active && active != frame)
                    window->returnToRecord();
            });
        }
    }
    return window;
}

} // namespace zentar::oldbooks
