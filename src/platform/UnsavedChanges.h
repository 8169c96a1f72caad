#pragma once

#include "platform/Dialogs.h"

#include <QString>

#include <functional>

namespace zentar::platform {

// The one rule of every data-bound window: an operation that would throw typed changes away
// (a new row, a search, moving to another row, closing the window) asks first.
//
//   if (!platform::keepChanges(ctx.dialogs, form_.isModified(), [this] { return save(); }))
//       return;                  // "Mégse", or the save was refused: stay with the typed data
//   ... go on (saved, or the librarian chose to discard) ...
//
// Not modified: true at once. Otherwise the question "Az adatok megváltoztak. Menti a
// módosításokat?" with "Igen" (runs `save`; true when it saved), "Nem" (true: discard) and
// "Mégse" (false).
inline QString unsavedChangesQuestion()
{
    return QStringLiteral("Az adatok megváltoztak. Menti a módosításokat?");
}

inline bool keepChanges(Dialogs& dialogs, bool modified, const std::function<bool()>& save, const QString& title = {})
{
    if (!modified)
        return true;
    const auto answer = dialogs.question(
        unsavedChangesQuestion(), title, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return save ? save() : true;
    return answer == QMessageBox::No;
}

} // namespace zentar::platform
