/*
 * Registers the shell's parts at start-up: a seeder for the sugo table and one opener per menu
 * item, keyed by the menu constants. Dialogs are built on the stack and run modally. The settings,
 * login, function-key and password windows go through showOnce(), which brings an already open
 * window forward, found by its object name.
 */
#include "shell/Module.h"

#include "platform/AppContext.h"
#include "platform/MenuActions.h"
#include "shell/ChangePasswordWindow.h"
#include "shell/FunctionKeys.h"
#include "shell/HelpTopics.h"
#include "shell/InfoWindows.h"
#include "shell/LibraryWindow.h"
#include "shell/LibrariansWindow.h"
#include "shell/LoginWindow.h"
#include "shell/ReaderCategoriesDialog.h"
#include "shell/ReferenceListsDialog.h"

namespace zentar::shell {

namespace {

// The dialog lives on the stack and is destroyed when showModal() returns; the remaining arguments
// go to its constructor, so showModal<AboutDialog>(ctx) builds it with none.
template <typename Dialog, typename... Args> void showModal(platform::AppContext& ctx, Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    ctx.host().showModal(&dialog);
}

// A window that is open only once: choosing its menu item again brings it to the front.
template <typename Window> void showOnce(platform::AppContext& ctx, const QString& objectName, bool child)
{
    // The object name given here must be the one the window sets on itself, as LoginWindow sets
    // loginWindow; otherwise a second copy opens.
    if (ctx.host().activateExisting(objectName))
        return;
    // child places the window in the MDI area; otherwise it becomes a separate top-level window,
    // as for the password change.
    if (child)
        ctx.host().showChild(new Window(ctx));
    else
        ctx.host().showWindow(new Window(ctx));
}

} // namespace

void registerModule(platform::ModuleRegistry& registry)
{
    registry.schema.addSeeder(QStringLiteral("sugo"), seedHelpTopics);

    registry.windows.add(
        menu::ReaderCategories, [](platform::AppContext& ctx) { showModal<ReaderCategoriesDialog>(ctx, ctx); });
    registry.windows.add(
        menu::ReferenceLists, [](platform::AppContext& ctx) { showModal<ReferenceListsDialog>(ctx, ctx); });
    registry.windows.add(menu::FunctionKeys, [](platform::AppContext& ctx) {
        showOnce<FunctionKeysWindow>(ctx, QStringLiteral("FunctionKeysWindow"), true);
    });
    registry.windows.add(menu::Help, [](platform::AppContext& ctx) { showModal<HelpDialog>(ctx, ctx); });
    registry.windows.add(menu::Licence, [](platform::AppContext& ctx) { showModal<LicenceDialog>(ctx, ctx); });
    registry.windows.add(menu::About, [](platform::AppContext& ctx) { showModal<AboutDialog>(ctx); });

    registry.windows.add(
        menu::Login, [](platform::AppContext& ctx) { showOnce<LoginWindow>(ctx, QStringLiteral("loginWindow"), true); });
    registry.windows.add(menu::LibrarySettings, [](platform::AppContext& ctx) {
        showOnce<LibraryWindow>(ctx, QStringLiteral("LibraryWindow"), true);
    });
    registry.windows.add(menu::Librarians, [](platform::AppContext& ctx) { showModal<LibrariansWindow>(ctx, ctx); });
    registry.windows.add(menu::ChangePassword, [](platform::AppContext& ctx) {
        showOnce<ChangePasswordWindow>(ctx, QStringLiteral("changePasswordWindow"), false);
    });
}

} // namespace zentar::shell
