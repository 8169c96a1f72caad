/*
 * Opens a card editor for a retrieved description. It sets the editor's caption and a Times New
 * Roman 10 point default font, then appends each output line in order, bold where flagged.
 */
#include "retrieval/DescriptionEditor.h"

#include "catalogue/CardEditor.h"

#include <QFont>
#include <QTextDocument>
#include <QTextEdit>

namespace zentar::retrieval {

catalogue::CardEditor* openDescription(platform::AppContext& context, const QString& caption, const OutputLines& lines)
{
    auto* editor = catalogue::CardEditor::open(context);
    editor->setWindowTitle(caption);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(10);
    editor->editor()->document()->setDefaultFont(font);
    for (const OutputLine& line : lines)
        editor->addLine(line.text, line.bold);
    return editor;
}

} // namespace zentar::retrieval
