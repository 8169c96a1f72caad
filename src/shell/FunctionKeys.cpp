/*
 * Keeps the texts of function keys F2 onward: kCount lines in a text file in the working folder,
 * in key order. read pads or cuts the lines to exactly kCount. save hands each text to the login
 * session as key i+2 and then writes the file. printLines builds a titled listing.
 * FunctionKeysWindow shows one edit per key, filled by read, and its buttons save, print or close.
 */
#include "shell/FunctionKeys.h"

#include "platform/CloseWindow.h"
#include "platform/TextFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::shell {

namespace functionkeys {

QStringList read(const platform::Folders& folders)
{
    QStringList texts = platform::readTextFile(folders.workFile(fileName()));
    // Missing lines become empty texts and extra lines are dropped, so callers can index
    // 0..kCount-1.
    while (texts.size() < kCount)
        texts << QString();
    return texts.mid(0, kCount);
}

bool save(platform::AppContext& context, const QStringList& texts)
{
    QStringList lines = texts.mid(0, kCount);
    while (lines.size() < kCount)
        lines << QString();
    // Index 0 is F2. The session takes the new texts before the file is written, so it keeps them
    // even when writing fails.
    for (int i = 0; i < kCount; ++i)
        context.login.setFunctionKey(i + 2, lines.at(i));
    QString error;
    if (!platform::writeTextFile(context.folders.workFile(fileName()), lines, &error)) {
        context.dialogs.error(error);
        return false;
    }
    return true;
}

QStringList printLines(const QStringList& texts)
{
    QStringList lines{QString(), QStringLiteral("  A funkcióbillentyűk értékei"), QString()};
    // value(i) gives an empty text past the end, so a short list prints blank keys.
    for (int i = 0; i < kCount; ++i)
        lines << QStringLiteral("  F%1:  %2").arg(i + 2).arg(texts.value(i));
    return lines;
}

} // namespace functionkeys

FunctionKeysWindow::FunctionKeysWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("FunctionKeysWindow"));
    setWindowTitle(QStringLiteral("Funkcióbillentyűk"));
    const QStringList texts = functionkeys::read(context_.folders);
    auto* grid = new QGridLayout;
    for (int i = 0; i < functionkeys::kCount; ++i) {
        const int key = i + 2;
        auto* edit = new QLineEdit(texts.at(i), this);
        edit->setObjectName(QStringLiteral("editF%1").arg(key));
        // Only F2 to F6 are limited to 50 characters; later keys keep the edit's default limit.
        if (key <= 6)
            edit->setMaxLength(50);
        edit->setMinimumWidth(420);
        grid->addWidget(new QLabel(QStringLiteral("F%1:").arg(key), this), i, 0);
        grid->addWidget(edit, i, 1);
        // Edits are stored in key order, the same order texts() reads them back.
        edits_[i] = edit;
    }
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"btnSave", " &Mentés"}, {"btnPrint", " &Nyomtatás"}, {"btnExit", " &Kilépés"}};
    QList<QPushButton*> made;
    for (const auto& [name, caption] : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        made << b;
    }
    buttons->addStretch();
    // The window closes only after a successful save; on failure the error has been shown and the
    // edits stay.
    connect(made.at(0), &QPushButton::clicked, this, [this] {
        if (save())
            platform::closeWindow(this);
    });
    connect(made.at(1), &QPushButton::clicked, this, &FunctionKeysWindow::print);
    connect(made.at(2), &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("A következő funkcióbillentyűknek adhat értékeket:"), this));
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();
}

QStringList FunctionKeysWindow::texts() const
{
    QStringList out;
    for (const QLineEdit* edit : edits_)
        out << edit->text();
    return out;
}

bool FunctionKeysWindow::save()
{
    return functionkeys::save(context_, texts());
}

void FunctionKeysWindow::print()
{
    // Prints the texts as currently edited, which may differ from the saved file.
    context_.printer().printLines(functionkeys::printLines(texts()), 10, QStringLiteral("Funkcióbillentyűk"));
}

} // namespace zentar::shell
