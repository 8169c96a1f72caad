/*
 * Registers the three statistics windows with the menu. menu::CirculationStatistics,
 * CataloguingStatistics and RegistrationLog each get a callback that creates a new window with the
 * application context and hands it to the host's showChild.
 */
#include "statistics/Module.h"

#include "platform/AppContext.h"
#include "platform/MenuActions.h"
#include "statistics/CataloguingStatisticsWindow.h"
#include "statistics/CirculationStatisticsWindow.h"
#include "statistics/RegistrationLogWindow.h"

namespace zentar::statistics {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(menu::CirculationStatistics,
        [](platform::AppContext& ctx) { ctx.host().showChild(new CirculationStatisticsWindow(ctx)); });
    registry.windows.add(menu::CataloguingStatistics,
        [](platform::AppContext& ctx) { ctx.host().showChild(new CataloguingStatisticsWindow(ctx)); });
    registry.windows.add(
        menu::RegistrationLog, [](platform::AppContext& ctx) { ctx.host().showChild(new RegistrationLogWindow(ctx)); });
}

} // namespace zentar::statistics
