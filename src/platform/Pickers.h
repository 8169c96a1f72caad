#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace zentar::platform {

// Replaces the items of a picker read afresh from its table, keeping the text it shows and
// without announcing a change (a bound editor stays unmodified). An editable picker keeps a typed
// text that is not among the items; a fixed one shows nothing when its text is gone.
inline void refill(QComboBox* combo, const QStringList& items)
{
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(combo->findText(text));
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace zentar::platform
