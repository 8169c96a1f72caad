/*
 * Hosts the working windows in a multiple-document area and implements the WindowHost calls the
 * rest of the program uses. The constructor builds the menu bar from the mainMenu() entries,
 * binding each item to a registered opener or disabling it, and registers itself as the context's
 * host. Login, logout and start-up switch top menus on and off by object name through
 * setMenuVisible(). Closing the program, logging out and a new login all go through
 * closeWorkingWindows(), which stops at the first window that refuses to close.
 */
#include "shell/MainWindow.h"

#include "db/DbError.h"
#include "platform/MenuActions.h"
#include "shell/MainMenu.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

namespace zentar::shell {

namespace {

// The client area: the product name and a few words about the program behind the windows.
class ClientArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    // The base class paints the background first, so the text is drawn over it. With an 800×600
    // viewport the inset area is 720×520 at (40,40); the 60-high title box has its top at 40 +
    // 520/3 − 60 = 153 and its bottom at 212, so the body text starts at 228.
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        const QRect area = viewport()->rect().adjusted(40, 40, -40, -40);
        QFont title = font();
        title.setPointSize(28);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(QColor(0xF0, 0xF0, 0xF0));
        const QRect titleRect(area.left(), area.top() + area.height() / 3 - 60, area.width(), 60);
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Zentar"));
        QFont body = font();
        body.setPointSize(12);
        painter.setFont(body);
        const QRect textRect(area.left(), titleRect.bottom() + 16, area.width(), area.height());
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
            QStringLiteral("Integrált Könyvtári Rendszer\n\n"
                           "Katalógus és példányok, leltárkönyvek, olvasók, kölcsönzés, "
                           "előjegyzés, felszólítók, időszaki kiadványok, régi könyvek, "
                           "szerzeményezés, könyvtárközi kölcsönzés és statisztikák "
                           "egy könyvtár számára.\n\n"
                           "Bejelentkezés: Zentar menü, Bejelentkezés."));
    }
};

} // namespace

MainWindow::MainWindow(platform::AppContext& context, const platform::WindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent)
    , context_(context)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(caption());
    mdi_ = new ClientArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(0x3A, 0x55, 0x7A));
    setCentralWidget(mdi_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(status_, 1);
    loginInfo_ = new QLabel(this);
    loginInfo_->setObjectName(QStringLiteral("loginInfo"));
    statusBar()->addPermanentWidget(loginInfo_);
    statusBar()->setSizeGripEnabled(true);

    buildMenu(windows);
    // From here on context_.host() reaches this window.
    context_.setHost(this);
    resize(1280, 860);
}

MainWindow::~MainWindow()
{
    // Unregisters only while still the registered host, so a host set later is not cleared.
    if (context_.hasHost() && &context_.host() == this)
        context_.setHost(nullptr);
}

// The entries form a flat script read in order: TopMenu starts a menu bar entry, SubMenu nests a
// menu under it until EndSubMenu, and Separator and Item go into the current menu, so the list
// must begin with a TopMenu.
void MainWindow::buildMenu(const platform::WindowRegistry& windows)
{
    using K = MenuEntry::Kind;
    QMenu* top = nullptr;
    QMenu* current = nullptr;
    for (const MenuEntry& entry : mainMenu()) {
        switch (entry.kind) {
        case K::TopMenu:
            top = menuBar()->addMenu(QString::fromUtf8(entry.caption));
            top->setObjectName(QString::fromLatin1(entry.objectName));
            top->menuAction()->setObjectName(QString::fromLatin1(entry.objectName) + QStringLiteral("Action"));
            current = top;
            break;
        case K::SubMenu:
            current = top->addMenu(QString::fromUtf8(entry.caption));
            current->setObjectName(QString::fromLatin1(entry.objectName));
            break;
        case K::EndSubMenu:
            current = top;
            break;
        case K::Separator:
            current->addSeparator();
            break;
        case K::Item: {
            QAction* action = current->addAction(QString::fromUtf8(entry.caption));
            const QString name = QString::fromLatin1(entry.objectName);
            action->setObjectName(name);
            if (entry.hint) {
                action->setStatusTip(QString::fromUtf8(entry.hint));
                action->setToolTip(QString::fromUtf8(entry.hint));
            }
            // Logout and Exit are handled by this window itself rather than through the registry.
            if (name == QLatin1String(menu::Logout)) {
                connect(action, &QAction::triggered, this, &MainWindow::logout);
            } else if (name == QLatin1String(menu::Exit)) {
                connect(action, &QAction::triggered, this, &QWidget::close);
            } else if (const auto* opener = windows.find(name)) {
                // The lambda captures its own copy of the opener, so it does not depend on the
                // registry entry the pointer came from.
                const platform::WindowRegistry::Opener copy = *opener;
                connect(action, &QAction::triggered, this, [this, copy] { open(copy); });
            } else {
                // Not available (yet): shown, but cannot be chosen.
                action->setEnabled(false);
            }
            break;
        }
        }
    }
    if (top)
        top->menuAction()->setVisible(true);
}

void MainWindow::open(const platform::WindowRegistry::Opener& opener)
{
    // A database error thrown while opening a window is shown in the error dialog instead of
    // escaping the slot.
    try {
        opener(context_);
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
}

void MainWindow::logout()
{
    // The working windows close first (nothing stays usable under the previous librarian's
    // name); a window that keeps its unsaved changes stops the logout. The login-state values
    // stay until the next login overwrites them.
    if (!closeWorkingWindows())
        return;
    hideRightsMenus();
    context_.login.setLoggedIn(false);
    setLoginInfo(QString());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closeWorkingWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::closeWorkingWindows(QWidget* except)
{
    // The first subwindow that refuses returns false; the ones before it are already closed, it
    // and the rest stay open. The except widget's own subwindow, or one containing it, is skipped.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (except && (sub == except || sub->isAncestorOf(except)))
            continue;
        if (!sub->close())
            return false;
    }
    // Top-level working windows (card editor, password window, previews) are the main window's
    // children of their own.
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only visible top-level children count; MDI subwindows are not direct children of this
        // window, so they are not asked twice.
        if (!window->isWindow() || !window->isVisible() || window == except || (except && window->isAncestorOf(except)))
            continue;
        if (!window->close())
            return false;
    }
    return true;
}

bool MainWindow::activateExisting(const QString& objectName)
{
    // Matches the object name of the widget inside each subwindow and restores it from minimized
    // before activating it; false tells the caller to create a new window.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == objectName) {
            if (sub->isMinimized())
                sub->showNormal();
            mdi_->setActiveSubWindow(sub);
            sub->raise();
            return true;
        }
    }
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (window->isWindow() && window->isVisible() && window->objectName() == objectName) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
            return true;
        }
    }
    return false;
}

QAction* MainWindow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

QMenu* MainWindow::topMenu(const QString& objectName) const
{
    return findChild<QMenu*>(objectName);
}

bool MainWindow::isMenuVisible(const QString& objectName) const
{
    const QMenu* menu = topMenu(objectName);
    return menu && menu->menuAction()->isVisible();
}

void MainWindow::setMenuVisible(const char* objectName, bool visible)
{
    if (QMenu* menu = topMenu(QString::fromLatin1(objectName)))
        menu->menuAction()->setVisible(visible);
}

void MainWindow::applyStartVisibility()
{
    for (const char* name : menu::RightsMenus)
        setMenuVisible(name, false);
    setMenuVisible(menu::MenuOther, true);
}

void MainWindow::applyRights(const QString& rights)
{
    // Character i of the rights string controls RightsMenus[i]: '1' shows it, anything else or a
    // missing position hides it. For example, "1010" shows the first and third menus and hides the
    // other eight.
    for (int i = 0; i < 10; ++i)
        setMenuVisible(menu::RightsMenus[i], i < rights.size() && rights.at(i) == QLatin1Char('1'));
    // MenuOther is shown regardless of the rights string.
    setMenuVisible(menu::MenuOther, true);
}

void MainWindow::showMaintenanceOnly()
{
    // Only the maintenance menu stays visible, and MenuOther is hidden as well, unlike at
    // start-up.
    for (const char* name : menu::RightsMenus)
        setMenuVisible(name, QLatin1String(name) == QLatin1String(menu::MenuMaintenance));
    setMenuVisible(menu::MenuOther, false);
}

void MainWindow::hideRightsMenus()
{
    // Unlike applyStartVisibility(), this also hides MenuOther, so no rights-controlled menu
    // remains after a failed login or a logout.
    for (const char* name : menu::RightsMenus)
        setMenuVisible(name, false);
    setMenuVisible(menu::MenuOther, false);
}

void MainWindow::showChild(QWidget* window)
{
    // Both the widget and its frame are deleted on close, so activateExisting() no longer finds a
    // closed window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A window that set its own size (resize() in its constructor) opens at that size: the
    // frame takes the size hint otherwise, and most windows then open too small for their grids.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize wanted = window->size();
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    window->show();
    if (sized && !sub->isMaximized()) {
        // At most the work area, moved back inside it where the cascade put it partly outside.
        const QSize area = mdi_->viewport()->size();
        // The frame's extra size is the subwindow size minus the widget size. For example, a
        // 900×700 widget with a 10×30 frame needs 910×730; a 1200×650 viewport cuts it to 910×650,
        // and a cascade position of (400, 20) moves to (290, 0).
        const QSize size = (wanted + (sub->size() - window->size())).boundedTo(area);
        sub->resize(size);
        QPoint at = sub->pos();
        at.setX(qMax(0, qMin(at.x(), area.width() - size.width())));
        at.setY(qMax(0, qMin(at.y(), area.height() - size.height())));
        sub->move(at);
    }
}

void MainWindow::showWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Reparenting with Qt::Window keeps it a separate top-level window owned by this one, which is
    // what the second loops of closeWorkingWindows() and activateExisting() look for.
    window->setParent(this, Qt::Window);
    window->show();
}

int MainWindow::showModal(QDialog* dialog)
{
    // A dialog that already has a parent keeps it; exec() blocks until the dialog closes and
    // returns its result code.
    if (!dialog->parent())
        dialog->setParent(this, Qt::Dialog);
    return dialog->exec();
}

void MainWindow::setStatusText(const QString& text)
{
    status_->setText(text);
}

QString MainWindow::statusText() const
{
    return status_->text();
}

void MainWindow::setLoginInfo(const QString& text)
{
    loginInfo_->setText(text);
}

QString MainWindow::loginInfo() const
{
    return loginInfo_->text();
}

} // namespace zentar::shell
