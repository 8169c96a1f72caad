/*
 * Test double for the program's dialogs. Message calls only append a Message (kind, text, title)
 * to messages_. Each prompting call takes the next scripted Answer from the front of answers_
 * through take(). Answers are used strictly in call order, so a test must queue them in the order
 * the code asks. A missing or mismatched answer records a non-fatal gtest failure, and the call
 * falls back to a refusal (No or Cancel, an empty path, nullopt).
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace zentar::test {

QStringList ScriptedDialogs::texts(const QString& kind) const
{
    QStringList out;
    for (const Message& m : messages_) {
        // An empty kind matches every message, so texts() with no argument returns all texts in
        // the order they were recorded.
        if (kind.isEmpty() || m.kind == kind)
            out << m.text;
    }
    return out;
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Answer::Kind kind, const QString& what)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "Unscripted dialog: " << what.toStdString();
        return std::nullopt;
    }
    Answer a = answers_.front();
    // The answer is popped even when its kind is wrong, so a mismatched answer does not stay at
    // the front for every later prompt.
    answers_.pop_front();
    if (a.kind != kind) {
        ADD_FAILURE() << "Scripted answer of the wrong kind for: " << what.toStdString();
        return std::nullopt;
    }
    return a;
}

void ScriptedDialogs::information(const QString& text, const QString& title)
{
    messages_.push_back({QStringLiteral("information"), text, title});
}

void ScriptedDialogs::warning(const QString& text, const QString& title)
{
    messages_.push_back({QStringLiteral("warning"), text, title});
}

void ScriptedDialogs::error(const QString& text, const QString& title)
{
    messages_.push_back({QStringLiteral("error"), text, title});
}

ScriptedDialogs::Button ScriptedDialogs::question(const QString& text, const QString& title, Buttons buttons,
                                                  Button)
{
    messages_.push_back({QStringLiteral("question"), text, title});
    const auto a = take(Answer::Kind::Button, QStringLiteral("question: ") + text);
    if (a) {
        // The scripted button must be one of those offered; the check is non-fatal and the button
        // is still returned.
        EXPECT_TRUE(buttons.testFlag(a->button)) << "answer not offered for: " << text.toStdString();
        return a->button;
    }
    // Unscripted fallback: Cancel when it is offered, otherwise No, so Yes|No gives No.
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
}

bool ScriptedDialogs::confirmDelete()
{
    messages_.push_back({QStringLiteral("delete"), QStringLiteral("Biztosan törölni kívánja ? "),
                         QStringLiteral("Törlés")});
    const auto a = take(Answer::Kind::Button, QStringLiteral("delete confirmation"));
    // Only a scripted Yes returns true; No, an answer of the wrong kind or no answer all return
    // false.
    return a && a->button == QMessageBox::Yes;
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    lastFileFolder = folder;
    lastFileFilter = filter;
    const auto a = take(Answer::Kind::File, QStringLiteral("open file: ") + title);
    return a ? a->text : QString();
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& folder, const QString& filter)
{
    lastFileFolder = folder;
    lastFileFilter = filter;
    const auto a = take(Answer::Kind::File, QStringLiteral("save file: ") + title);
    return a ? a->text : QString();
}

std::optional<QString> ScriptedDialogs::inputText(const QString& title, const QString&, const QString&)
{
    const auto a = take(Answer::Kind::Text, QStringLiteral("input: ") + title);
    // answerText(nullopt) queues a Text answer with hasText false, which this reports as a
    // cancelled input (nullopt).
    if (a && a->hasText)
        return a->text;
    return std::nullopt;
}

std::optional<int> ScriptedDialogs::chooseRow(const QString& title, const QString& text, const QStringList&,
                                              const QList<QStringList>& rows, int preselected)
{
    messages_.push_back({QStringLiteral("choose"), text, title});
    lastRows = rows;
    lastPreselected = preselected;
    const auto a = take(Answer::Kind::Row, QStringLiteral("choose: ") + title);
    // answerRow(nullopt) stores hasText false, meaning cancelled; otherwise the row is
    // range-checked but still returned, so answerRow(3) with two rows fails the test and returns
    // 3.
    if (!a || !a->hasText)
        return std::nullopt;
    EXPECT_TRUE(a->row >= 0 && a->row < rows.size()) << "no such row: " << a->row;
    return a->row;
}

} // namespace zentar::test
