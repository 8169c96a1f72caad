/*
 * Registers the module's two windows with the menu registry. Each menu entry gets a factory that
 * creates a new window on the shared context and hands it to the host as a child.
 */
#include "stockcontrol/Module.h"

#include "platform/AppContext.h"
#include "platform/MenuActions.h"
#include "stockcontrol/DiscardListWindow.h"
#include "stockcontrol/StockCheckWindow.h"

namespace zentar::stockcontrol {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(
        menu::DiscardList, [](platform::AppContext& ctx) { ctx.host().showChild(new DiscardListWindow(ctx)); });
    registry.windows.add(
        menu::StockCheck, [](platform::AppContext& ctx) { ctx.host().showChild(new StockCheckWindow(ctx)); });
}

} // namespace zentar::stockcontrol
