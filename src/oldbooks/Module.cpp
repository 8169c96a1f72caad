#include "oldbooks/Module.h"

#include "oldbooks/OldBookWindow.h"
#include "platform/MenuActions.h"

namespace zentar::oldbooks {

void registerModule(platform::ModuleRegistry& registry)
{
    // "Régi könyv" → "Katalogizálás": every choice opens a new window.
    registry.windows.add(
        QString::fromLatin1(menu::OldBookCataloguing), [](platform::AppContext& ctx) { openOldBookWindow(ctx); });
}

} // namespace zentar::oldbooks
