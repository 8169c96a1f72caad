/*
 * Adds the three inter-library menu entries to the registry. Each choice builds a new lending,
 * request or statistics window over the shared application context and hands it to the host to
 * show as a child window.
 */
#include "ill/Module.h"

#include "ill/LendingWindow.h"
#include "ill/RequestWindow.h"
#include "ill/StatisticsWindow.h"
#include "platform/AppContext.h"
#include "platform/MenuActions.h"

namespace zentar::ill {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(
        menu::IllLending, [](platform::AppContext& ctx) { ctx.host().showChild(new LendingWindow(ctx)); });
    registry.windows.add(
        menu::IllBorrowing, [](platform::AppContext& ctx) { ctx.host().showChild(new RequestWindow(ctx)); });
    registry.windows.add(
        menu::IllStatistics, [](platform::AppContext& ctx) { ctx.host().showChild(new StatisticsWindow(ctx)); });
}

} // namespace zentar::ill
