#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace zentar::platform {

// Closes the working window that `widget` belongs to (any widget of it: a tab, a button's
// owner): its frame inside the main window when it is a child window there, its own top-level
// window otherwise (top-level windows, dialogs, tests). Never the main window of a child window:
// inside the MDI area `widget->window()` is the main window, so the frame is looked for first.
// Returns false when the window refused to close (unsaved changes kept).
inline bool closeWindow(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->close();
        if (w->isWindow())
            return w->close();
    }
    return true;
}

} // namespace zentar::platform
