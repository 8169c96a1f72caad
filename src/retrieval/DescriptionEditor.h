#pragma once

#include "retrieval/SearchOutput.h"

namespace zentar::platform {
class AppContext;
}
namespace zentar::catalogue {
class CardEditor;
}

namespace zentar::retrieval {

// A new card editor captioned `caption`, its text in Times New Roman 10 point, holding `lines`.
catalogue::CardEditor* openDescription(platform::AppContext& context, const QString& caption, const OutputLines& lines);

} // namespace zentar::retrieval
