/*
 * Registers four register windows with the module registry. Each menu entry gets a factory that
 * builds its window from the application context and hands it to the host as a child window. A new
 * window is constructed on every call, with no parent given here.
 */
#include "registers/Module.h"

#include "platform/AppContext.h"
#include "platform/MenuActions.h"
#include "registers/AccessionsRegisterWindow.h"
#include "registers/DeletionsRegisterWindow.h"
#include "registers/InventoryBookWindow.h"
#include "registers/StockBalanceWindow.h"

namespace zentar::registers {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(
        menu::InventoryBook, [](platform::AppContext& ctx) { ctx.host().showChild(new InventoryBookWindow(ctx)); });
    registry.windows.add(menu::GroupAccessions,
        [](platform::AppContext& ctx) { ctx.host().showChild(new AccessionsRegisterWindow(ctx)); });
    registry.windows.add(menu::GroupDeletions,
        [](platform::AppContext& ctx) { ctx.host().showChild(new DeletionsRegisterWindow(ctx)); });
    registry.windows.add(
        menu::StockBalance, [](platform::AppContext& ctx) { ctx.host().showChild(new StockBalanceWindow(ctx)); });
}

} // namespace zentar::registers
