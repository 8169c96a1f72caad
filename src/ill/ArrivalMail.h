#pragma once

#include "ill/InterLibrary.h"

namespace zentar::platform {
class AppContext;
}

namespace zentar::ill {

// Sends the arrival notice through the logged-in department's mail server and sender (the ones
// the reminder letters use). Returns true when the message went out. Missing settings throw
// std::exception with the Hungarian message naming where they are set; a server that cannot be
// reached or refuses throws with its answer.
bool sendArrivalNotice(platform::AppContext& context, const ArrivalNotice& notice);

} // namespace zentar::ill
