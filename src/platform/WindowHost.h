#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace zentar::platform {

// What the main window offers the working windows: a place to show them, the status bar and the
// menu visibility that login drives. Tests use a host of their own.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // A child window inside the main frame; it frees itself when closed.
    virtual void showChild(QWidget* window) = 0;
    // An ordinary top-level window owned by the program; frees itself when closed.
    virtual void showWindow(QWidget* window) = 0;
    // A modal dialog; returns its result. The caller owns the dialog.
    virtual int showModal(QDialog* dialog) = 0;

    // Brings the open window whose objectName is `objectName` (a window that is open only once,
    // such as the login window) to the front. False when none is open.
    virtual bool activateExisting(const QString& objectName) = 0;
    // Closes every working window (child windows and top-level ones) but `except`, each through
    // QWidget::close(). A window with unsaved changes asks in its closeEvent and may refuse by
    // ignoring the event: then the closing stops there and false is returned.
    virtual bool closeWorkingWindows(QWidget* except = nullptr) = 0;

    virtual void setStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;
    // The permanent field of the status bar: who is logged in, in which department (empty at logout).
    virtual void setLoginInfo(const QString& text) = 0;

    // Position N of `rights` ('1' shows, anything else hides) controls the N-th of the ten
    // rights-controlled menus; Egyéb is shown.
    virtual void applyRights(const QString& rights) = 0;
    // Only Karbantartás among the ten (the librarian table is empty); Egyéb hidden.
    virtual void showMaintenanceOnly() = 0;
    // The ten rights-controlled menus and Egyéb hidden (logout, failed login).
    virtual void hideRightsMenus() = 0;
};

} // namespace zentar::platform
