#pragma once

#include "ill/InterLibrary.h"

namespace zentar::platform {
class AppContext;
}

namespace zentar::ill {

// Sends the arrival notice through the library's mail settings and mail sender (the ones the
// reminder letters use). Returns true when the message went out; false when no sender is set up
// in this build, in which case nothing is sent and nothing is shown. Mail errors throw
// std::exception with the server's message.
bool sendArrivalNotice(platform::AppContext& context, const ArrivalNotice& notice);

} // namespace zentar::ill
