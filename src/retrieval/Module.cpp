/*
 * Registers the retrieval windows. Each of the three search menu entries gets a factory that opens
 * its own search window with the application context when the entry is chosen.
 */
#include "retrieval/Module.h"

#include "platform/AppContext.h"
#include "platform/MenuActions.h"
#include "retrieval/OldBookSearchWindow.h"
#include "retrieval/PeriodicalSearchWindow.h"
#include "retrieval/SearchWindow.h"

namespace zentar::retrieval {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(menu::SearchCatalogue, [](platform::AppContext& ctx) { openSearchWindow(ctx); });
    registry.windows.add(menu::SearchOldBooks, [](platform::AppContext& ctx) { openOldBookSearchWindow(ctx); });
    registry.windows.add(menu::SearchPeriodicals, [](platform::AppContext& ctx) { openPeriodicalSearchWindow(ctx); });
}

} // namespace zentar::retrieval
