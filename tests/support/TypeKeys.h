#pragma once

#include "platform/DataForm.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace zentar::test {

// Types text as key presses into `target`. QTest::keyClicks knows only ASCII keys: an accented
// letter goes as a key event carrying its text, as a keyboard sends it.
inline void typeKeys(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(target, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
}

// Types `text` into the editor of a form's field as keys (an editable combo's line edit; a fixed
// list picks its item by the typed keys; a memo), replacing what was there.
inline void typeIntoField(platform::DataForm& form, const QString& column, const QString& text)
{
    QWidget* editor = form.editor(column);
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
        combo->setFocus();
        typeKeys(combo, text);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setFocus();
        memo->selectAll();
        typeKeys(memo, text);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        editor = combo->lineEdit();
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr) << column.toStdString();
    line->setFocus();
    line->selectAll();
    typeKeys(line, text);
}

} // namespace zentar::test
