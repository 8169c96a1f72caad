/*
 * Registers the circulation module's two menu windows. The circulation entry opens a new
 * CirculationWindow as a child of the host, and the reminders entry hands over to
 * openRemindersWindow.
 */
#include "circulation/Module.h"

#include "circulation/CirculationWindow.h"
#include "circulation/RemindersWindow.h"
#include "platform/AppContext.h"
#include "platform/MenuActions.h"

namespace zentar::circulation {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(
        menu::Circulation, [](platform::AppContext& ctx) { ctx.host().showChild(new CirculationWindow(ctx)); });
    registry.windows.add(menu::Reminders, [](platform::AppContext& ctx) { openRemindersWindow(ctx); });
}

} // namespace zentar::circulation
