/*
 * Builds the cataloguing window of one mode: one BookShared, holding the session and the record
 * set, is handed to four tabs inside a CatalogueFrame. The record set gets the konyv statements
 * and is opened on an always-empty query, and its row and state signals refresh the key the frame
 * shows. Switching tabs closes the copies or analytics tab being left and activates the one
 * entered. Closing asks about the record, copies and analytics tabs in that order.
 */
#include "catalogue/BookWindow.h"

#include "catalogue/BookAnalyticsTab.h"
#include "catalogue/BookCopiesTab.h"
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookShared.h"
#include "platform/UnsavedChanges.h"

#include <QCloseEvent>
#include <QTabWidget>

namespace zentar::catalogue::book {

// shared_ is created in the initializer list because every tab constructed below receives
// *shared_.
BookWindow::BookWindow(platform::AppContext& context, const Mode& mode, QWidget* parent)
    : QWidget(parent)
    , shared_(std::make_unique<BookShared>(context, mode, this))
{
    setObjectName(QStringLiteral("bookWindow"));
    setWindowTitle(mode.caption);
    setRecordStatements(shared_->records);

    frame_ = CatalogueFrame::build(this, context, QStringLiteral("Bejelentkezve:"), kWheelStep);
    frame_.content->setObjectName(QStringLiteral("bookContent"));
    tabs_ = frame_.tabs;
    scroll_ = frame_.scroll;
    functionKeys_ = frame_.functionKeys;
    wheel_ = frame_.wheel;
    recordTab_ = new BookRecordTab(*shared_, tabs_);
    copiesTab_ = new BookCopiesTab(*shared_, tabs_);
    analyticsTab_ = new BookAnalyticsTab(*shared_, tabs_);
    listsTab_ = new BookListsTab(*shared_, tabs_);
    tabs_->addTab(recordTab_, QStringLiteral("Bibliográfia"));
    tabs_->addTab(copiesTab_, QStringLiteral("Pédányadatok"));
    tabs_->addTab(analyticsTab_, QStringLiteral("Analitikus"));
    tabs_->addTab(listsTab_, QStringLiteral("Tárgyszó, kiadó"));
    // Index 2 is the analytics tab, the third one added. It stays hidden unless the mode asks for
    // it.
    tabs_->setTabVisible(2, mode.analyticTab);
    frame_.installInput();

    connect(tabs_, &QTabWidget::currentChanged, this, &BookWindow::tabChanged);
    connect(&shared_->records, &db::RowSet::currentChanged, this, &BookWindow::showKey);
    connect(&shared_->records, &db::RowSet::stateChanged, this, &BookWindow::showKey);
    connect(recordTab_, &BookRecordTab::recordStarted, copiesTab_, &BookCopiesTab::close);
    connect(recordTab_, &BookRecordTab::scrollTop, this, [this] { frame_.scrollToTop(); });

    // A database error is shown but does not stop construction, so the window still opens with
    // whatever the session and record set hold.
    try {
        shared_->session.ownLibraryCode = readOwnLibraryCode(context.db);
        shared_->records.setSelect(QStringLiteral("select * from konyv where 1 = 0"));
        shared_->records.open(); // empty: the form starts as a new record
    } catch (const db::DbError& e) {
        context.dialogs.showDbError(e);
    }
    resize(1280, 860);
}

BookWindow::~BookWindow() = default;

const Mode& BookWindow::mode() const
{
    return shared_->mode;
}

int BookWindow::currentRecordId() const
{
    return shared_->recordId();
}

void BookWindow::closeEvent(QCloseEvent* event)
{
    auto& dialogs = shared_->ctx.dialogs;
    // The && chain stops at the first check that returns false. Later tabs are then not asked, and
    // the close is ignored.
    const bool mayClose
        = platform::keepChanges(dialogs, recordTab_->form().isModified(), [this] { return recordTab_->save(); })
        && platform::keepChanges(dialogs, copiesTab_->form().isModified(), [this] { return copiesTab_->saveCopy(); })
        && platform::keepChanges(
            dialogs, analyticsTab_->form().isModified(), [this] { return analyticsTab_->saveAnalytic(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void BookWindow::showKey()
{
    // recordId() is 0 while the record set is in Insert state, so a new, unsaved record shows key
    // 0.
    frame_.showKey(shared_->recordId());
}

void BookWindow::tabChanged(int index)
{
    // Leaving tab 2 closes the analytics tab, whichever tab is entered. Entering the record tab
    // also closes the copies tab.
    const int previous = currentTab_;
    currentTab_ = index;
    if (previous == 2)
        analyticsTab_->close();
    QWidget* page = tabs_->widget(index);
    if (page == recordTab_) {
        copiesTab_->close();
        frame_.scrollToTop();
        recordTab_->reenter();
    } else if (page == copiesTab_) {
        copiesTab_->activate();
    } else if (page == analyticsTab_) {
        analyticsTab_->activate();
    } else if (page == listsTab_) {
        listsTab_->activate();
    }
}

BookWindow* openBookWindow(platform::AppContext& context, const Mode& mode)
{
    // The document type is set on the login state before the window is built.
    context.login.setDocumentType(mode.docType);
    auto* window = new BookWindow(context, mode);
    showMaximisedChild(context, window);
    return window;
}

} // namespace zentar::catalogue::book
