#include "periodicals/Module.h"

#include "periodicals/PeriodicalsWindow.h"
#include "platform/AppContext.h"
#include "platform/MenuActions.h"

namespace zentar::periodicals {

void registerModule(platform::ModuleRegistry& registry)
{
    // Every choice of the menu item opens a new periodicals screen.
    registry.windows.add(menu::Periodicals, [](platform::AppContext& ctx) { openPeriodicalsWindow(ctx); });
}

} // namespace zentar::periodicals
