/*
 * Stands in for the main window's host in tests. Shown windows and modal dialogs are kept in
 * windows as QPointer guards, which turn null when a widget is deleted. Menu and status calls only
 * update public fields that tests read.
 */
#include "support/TestHost.h"

#include <QDialog>

namespace zentar::test {

void TestHost::showChild(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    windows.emplace_back(window);
}

void TestHost::showWindow(QWidget* window)
{
    showChild(window);
}

int TestHost::showModal(QDialog* dialog)
{
    // Modal dialogs are recorded but never executed; onModal decides the result, and without it
    // the dialog counts as rejected.
    windows.emplace_back(dialog);
    if (onModal)
        return onModal(dialog);
    return QDialog::Rejected;
}

bool TestHost::activateExisting(const QString& objectName)
{
    for (auto& w : windows) {
        if (w && w->isVisible() && w->objectName() == objectName) {
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

bool TestHost::closeWorkingWindows(QWidget* except)
{
    for (auto& w : windows) {
        if (w && w != except && w->isVisible() && !w->close())
            return false;
    }
    return true;
}

void TestHost::applyRights(const QString& rights)
{
    visibleRights.clear();
    // Always builds exactly ten characters, so "101" becomes "1010000000"; any character other
    // than '1' counts as '0'.
    for (int i = 0; i < 10; ++i)
        visibleRights += (i < rights.size() && rights.at(i) == QLatin1Char('1')) ? QLatin1Char('1') : QLatin1Char('0');
    otherVisible = true;
}

void TestHost::showMaintenanceOnly()
{
    visibleRights = QStringLiteral("0000000001");
    otherVisible = false;
}

void TestHost::hideRightsMenus()
{
    visibleRights = QStringLiteral("0000000000");
    otherVisible = false;
}

void TestHost::closeAll()
{
    for (auto& w : windows) {
        // Only windows marked delete-on-close, such as those from showChild, are deleted; the
        // others are only forgotten.
        if (w && w->testAttribute(Qt::WA_DeleteOnClose))
            delete w.data();
    }
    windows.clear();
}

} // namespace zentar::test
