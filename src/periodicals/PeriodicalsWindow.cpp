/*
 * Builds the periodicals working window: a header with the librarian and the current title's key,
 * and eight tabs sharing one Shared object, all inside a scroll area with function-key input
 * installed on the content. tabChanged is the centre: it lets the tab being left settle its
 * changes and puts that tab back if they are kept, closes the rows the left tab used, activates
 * the new tab, scrolls to the top and emits tabEntered. The title rows in Shared drive the key
 * field. When another MDI subwindow is activated, focusLost returns to the bibliography tab unless
 * the shown tab has unsaved changes.
 */
#include "periodicals/PeriodicalsWindow.h"

#include "periodicals/ArticlesTab.h"
#include "periodicals/CardexSheetTab.h"
#include "periodicals/CardexTab.h"
#include "periodicals/InvoicesTab.h"
#include "periodicals/ListsTab.h"
#include "periodicals/Shared.h"
#include "periodicals/SubscriptionsTab.h"
#include "periodicals/TitleTab.h"
#include "platform/CloseWindow.h"
#include "platform/FunctionKeyInput.h"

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

namespace zentar::periodicals {

namespace {

// The captions of the eight tabs, in order.
const char* const kTabCaptions[] = { "&Bibliográfia", "&Előfiz. adatok", "&Cardexlap", "Carde&x", "&Kiadás elsz.",
    "&Lista", "&Cikkek", "Mikrofilm" };

} // namespace

// Shared is built first because every tab takes it by reference; the title statements are set
// before the tabs are created.
PeriodicalsWindow::PeriodicalsWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , shared_(std::make_unique<Shared>(context, this))
{
    setObjectName(QStringLiteral("periodicalsWindow"));
    setWindowTitle(caption());
    Titles::setStatements(shared_->titles);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("periodicalsContent"));
    // The librarian's name is read once from the login and is not editable.
    auto* librarian = new QLineEdit(context.login.librarianName(), content);
    librarian->setObjectName(QStringLiteral("librarian"));
    librarian->setReadOnly(true);
    librarian->setMaximumWidth(260);
    // Filled only by showKey, from the title rows.
    key_ = new QLineEdit(content);
    key_->setObjectName(QStringLiteral("titleKey"));
    key_->setReadOnly(true);
    key_->setMaximumWidth(100);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Könyvtáros:"), content));
    header->addWidget(librarian);
    header->addSpacing(30);
    header->addWidget(new QLabel(QStringLiteral("Sorszám:"), content));
    header->addWidget(key_);
    header->addStretch();

    tabs_ = new QTabWidget(content);
    tabs_->setObjectName(QStringLiteral("tabs"));
    titleTab_ = new TitleTab(*shared_, tabs_);
    subscriptionsTab_ = new SubscriptionsTab(*shared_, tabs_);
    articlesTab_ = new ArticlesTab(*shared_, tabs_);
    cardexSheetTab_ = new CardexSheetTab(*shared_, tabs_);
    cardexTab_ = new CardexTab(*shared_, tabs_);
    invoicesTab_ = new InvoicesTab(*shared_, tabs_);
    listsTab_ = new ListsTab(*shared_, tabs_);
    // Microfilms have no page of their own: the last tab stays empty and disabled.
    auto* microfilm = new QWidget(tabs_);
    microfilm->setObjectName(QStringLiteral("microfilmTab"));
    // Both this array and kTabCaptions are indexed by the tab numbers from Bibliography to
    // Microfilm, so their orders must match. For example, the articles tab is built third but
    // placed seventh.
    QWidget* const pages[] = { titleTab_, subscriptionsTab_, cardexSheetTab_, cardexTab_, invoicesTab_, listsTab_,
        articlesTab_, microfilm };
    for (int tab = Bibliography; tab <= Microfilm; ++tab)
        tabs_->addTab(pages[tab], QString::fromUtf8(kTabCaptions[tab]));
    tabs_->setTabEnabled(Microfilm, false);

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(header);
    contentLayout->addWidget(tabs_, 1);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setWidgetResizable(true);
    // With a resizable widget the content fills the scroll area, and the area scrolls only when
    // the window is smaller than the content.
    scroll_->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);

    functionKeys_ = new platform::FunctionKeyInput(platform::FunctionKeyInput::textsFor(context), this);
    // Installed on the content widget, which holds the header and all the tabs.
    functionKeys_->install(content);

    connect(tabs_, &QTabWidget::currentChanged, this, &PeriodicalsWindow::tabChanged);
    // Both a move and a state change refresh the key, so the field follows a new or reloaded title
    // as well as browsing.
    connect(&shared_->titles, &db::RowSet::currentChanged, this, &PeriodicalsWindow::showKey);
    connect(&shared_->titles, &db::RowSet::stateChanged, this, &PeriodicalsWindow::showKey);
    connect(titleTab_, &TitleTab::scrollTop, this, &PeriodicalsWindow::scrollToTop);
    connect(titleTab_, &TitleTab::exitRequested, this, [this] { platform::closeWindow(this); });

    try {
        closeRows(shared_->titles, QStringLiteral("periodika")); // no title yet: the form stands ready for a new one
    } catch (const db::DbError& e) {
        context.dialogs.showDbError(e);
    }
    // Nothing is listed yet, so the count starts at 0.
    titleTab_->countLabel()->setText(countText(0));
    resize(1280, 860);
}

PeriodicalsWindow::~PeriodicalsWindow() = default;

int PeriodicalsWindow::currentTitleId() const
{
    return shared_->titleId();
}

void PeriodicalsWindow::showKey()
{
    const int id = shared_->titleId();
    // A title without a positive key, for example one not saved yet, shows an empty field rather
    // than "0".
    key_->setText(id > 0 ? QString::number(id) : QString());
}

void PeriodicalsWindow::scrollToTop()
{
    scroll_->verticalScrollBar()->setValue(0);
}

bool PeriodicalsWindow::settleChanges(int tab)
{
    // Only these five tabs can hold unsaved changes; Cardex, Lists and Microfilm always let the
    // window move on.
    switch (tab) {
    case Bibliography:
        return titleTab_->settleChanges();
    case Subscriptions:
        return subscriptionsTab_->settleChanges();
    case CardexSheet:
        return cardexSheetTab_->settleChanges();
    case Invoices:
        return invoicesTab_->settleChanges();
    case Articles:
        return articlesTab_->settleChanges();
    default:
        return true;
    }
}

bool PeriodicalsWindow::hasChanges(int tab)
{
    // The bibliography tab reports no changes here, so focusLost never stays on another tab
    // because of it.
    switch (tab) {
    case Subscriptions:
        return subscriptionsTab_->form().isModified();
    case CardexSheet:
        return cardexSheetTab_->isModified();
    case Invoices:
        return invoicesTab_->isModified();
    case Articles:
        return articlesTab_->form().isModified();
    default:
        return false;
    }
}

void PeriodicalsWindow::tabChanged(int index)
{
    const int previous = currentTab_;
    // Leaving a tab closes its rows: typed changes there are asked about first, and the tab stays
    // when the librarian keeps them.
    // (The title's own changes stay in its form while other tabs are shown.)
    if (previous != Bibliography && !settleChanges(previous)) {
        // The signal is blocked so that putting back the previous tab does not run tabChanged
        // again; currentTab_ stays unchanged.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(previous);
        return;
    }
    currentTab_ = index;
    // The cleanup of the tab being left runs only after its changes are settled, and only when the
    // index really differs.
    if (previous == Articles && index != Articles)
        articlesTab_->deactivate();
    if (previous == CardexSheet && index != CardexSheet)
        cardexSheetTab_->close(); // leaving for another tab closes the issue rows
    switch (index) {
    case Bibliography:
        // Returning to the bibliography closes the subscription rows and refills the form's lists
        // before ensureTitle runs.
        subscriptionsTab_->close();
        titleTab_->fillLists();
        titleTab_->ensureTitle();
        break;
    case Subscriptions:
        subscriptionsTab_->activate();
        break;
    case CardexSheet:
        cardexSheetTab_->activate();
        break;
    case Cardex:
        cardexTab_->activate();
        break;
    case Invoices:
        invoicesTab_->activate();
        break;
    case Lists:
        titleTab_->closeTitle();
        break;
    case Articles:
        articlesTab_->activate();
        break;
    default:
        break;
    }
    // Every accepted tab change starts at the top of the scroll area.
    scrollToTop();
    // Listeners get both the new and the previous tab.
    emit tabEntered(index, previous);
}

void PeriodicalsWindow::focusLost()
{
    // The bibliography tab is where a lost focus leads, so there is nothing to do.
    if (currentTab_ == Bibliography)
        return;
    // Unsaved changes on the tab shown stay where they are.
    if (hasChanges(currentTab_))
        return;
    // This runs tabChanged, so the tab being left is settled and cleaned up as after a click.
    tabs_->setCurrentIndex(Bibliography);
}

void PeriodicalsWindow::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    // The tabs are asked in order, and the loop stops at the first one that keeps its changes;
    // tabs without changes answer true.
    for (int tab = Bibliography; tab <= Microfilm && mayClose; ++tab)
        mayClose = settleChanges(tab);
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void PeriodicalsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // showEvent runs on every show; remembering frame_ connects each frame's MDI area only once.
    if (!frame || frame == frame_)
        return;
    frame_ = frame;
    if (QMdiArea* area = frame->mdiArea()) {
        // Another working window activated: the focus left this screen. (No window at all means
        // another program or a message box took the focus, which is not leaving the screen.)
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* activated) {
            if (activated && activated != frame_)
                focusLost();
        });
    }
}

PeriodicalsWindow* openPeriodicalsWindow(platform::AppContext& context)
{
    // Created without a parent; when the host puts it into an MDI subwindow, that frame is
    // maximized.
    auto* window = new PeriodicalsWindow(context);
    context.host().showChild(window);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->showMaximized();
    // The window opens with the cursor in the title search field.
    window->titleTab()->searchText()->setFocus();
    return window;
}

} // namespace zentar::periodicals
