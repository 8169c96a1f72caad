/*
 * Registers two menu entries, AcquisitionInvoices and Desiderata. Each one opens a new window,
 * built with the application context, as a child of the host.
 */
#include "acquisition/Module.h"

#include "acquisition/DesiderataWindow.h"
#include "acquisition/InvoicesWindow.h"
#include "platform/AppContext.h"
#include "platform/MenuActions.h"

namespace zentar::acquisition {

void registerModule(platform::ModuleRegistry& registry)
{
    registry.windows.add(
        menu::AcquisitionInvoices, [](platform::AppContext& ctx) { ctx.host().showChild(new InvoicesWindow(ctx)); });
    registry.windows.add(
        menu::Desiderata, [](platform::AppContext& ctx) { ctx.host().showChild(new DesiderataWindow(ctx)); });
}

} // namespace zentar::acquisition
