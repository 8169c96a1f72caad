#include "ill/ArrivalMail.h"

#include "platform/AppContext.h"

namespace zentar::ill {

bool sendArrivalNotice(platform::AppContext& context, const ArrivalNotice& notice)
{
    // The reminders' SMTP settings and client plug in here; until they are part of the program the
    // notice is composed but not sent.
    (void)context;
    (void)notice;
    return false;
}

} // namespace zentar::ill
