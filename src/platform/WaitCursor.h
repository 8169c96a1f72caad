#pragma once

#include <QApplication>

namespace zentar::platform {

// The wait cursor while an object of this type lives: shown on construction, restored however
// the work ends (a return, an exception).
//
//   { platform::WaitCursor wait; hits = search(...); }
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zentar::platform
