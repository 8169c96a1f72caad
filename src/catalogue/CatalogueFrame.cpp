/*
 * Builds the frame shared by the cataloguing windows: a content widget holding the record-key and
 * librarian header above the tab widget, placed in a resizable scroll area that fills the window
 * with no margins. The function-key and wheel handlers are created as children of the window at
 * build time but act only after installInput(), which is called once the tabs hold their fields.
 */
#include "catalogue/CatalogueFrame.h"

#include "platform/AppContext.h"
#include "platform/FunctionKeyInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::catalogue {

CatalogueFrame CatalogueFrame::build(
    QWidget* window, platform::AppContext& context, const QString& librarianCaption, int wheelStep)
{
    CatalogueFrame frame;
    // Created without a parent; setWidget() below gives it to the scroll area.
    frame.content = new QWidget;
    frame.content->setObjectName(QStringLiteral("catalogueContent"));
    frame.key = new QLineEdit(frame.content);
    frame.key->setObjectName(QStringLiteral("recordKey"));
    frame.key->setReadOnly(true);
    frame.key->setMaximumWidth(100);
    // The librarian's name is read once, when the frame is built.
    auto* librarian = new QLineEdit(context.login.librarianName(), frame.content);
    librarian->setObjectName(QStringLiteral("librarian"));
    librarian->setReadOnly(true);
    librarian->setMaximumWidth(260);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Sorszám:"), frame.content));
    header->addWidget(frame.key);
    header->addStretch();
    header->addWidget(new QLabel(librarianCaption, frame.content));
    header->addWidget(librarian);

    frame.tabs = new QTabWidget(frame.content);
    frame.tabs->setObjectName(QStringLiteral("tabs"));
    auto* contentLayout = new QVBoxLayout(frame.content);
    contentLayout->addLayout(header);
    contentLayout->addWidget(frame.tabs, 1);

    frame.scroll = new QScrollArea(window);
    frame.scroll->setObjectName(QStringLiteral("scroll"));
    // Makes the content follow the viewport's width and height instead of keeping its own size.
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setWidget(frame.content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame.scroll);

    frame.functionKeys = new platform::FunctionKeyInput(platform::FunctionKeyInput::textsFor(context), window);
    frame.wheel = new platform::WheelScroll(frame.scroll, wheelStep, window);
    return frame;
}

void CatalogueFrame::installInput() const
{
    // Installs on the content widget, so the fields must already be on the tabs when this is
    // called.
    functionKeys->install(content);
    wheel->install(content);
}

void CatalogueFrame::showKey(int id) const
{
    // Zero or a negative id shows an empty key field.
    key->setText(id > 0 ? QString::number(id) : QString());
}

void CatalogueFrame::scrollToTop() const
{
    scroll->verticalScrollBar()->setValue(0);
}

void showMaximisedChild(platform::AppContext& context, QWidget* window)
{
    context.host().showChild(window);
    // When the host has placed the window in an MDI sub-window, that frame is maximised; otherwise
    // the window is only shown.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->showMaximized();
}

} // namespace zentar::catalogue
