/*
 * Sets up the thesis window on RecordCopiesWindow with the Thesis type and the ISBN caption. It
 * creates both tabs on the shared state and routes their scroll signals to the window's scroll
 * frame.
 */
#include "catalogue/ThesisWindow.h"

#include "catalogue/CodeLists.h"
#include "catalogue/ThesisCopiesTab.h"
#include "catalogue/ThesisRecordTab.h"

#include <QScrollArea>
#include <QScrollBar>

namespace zentar::catalogue::book {

Mode ThesisWindow::mode()
{
    return { codes::doktipus::Thesis, QStringLiteral("Szakdolgozat, disszertáció"), {}, QStringLiteral("ISBN:"),
        false };
}

ThesisWindow::ThesisWindow(platform::AppContext& context, QWidget* parent)
    : RecordCopiesWindow(context, mode(), QStringLiteral("Könyvtáros:"), parent)
{
    setObjectName(QStringLiteral("thesisWindow"));
    recordTab_ = new ThesisRecordTab(shared());
    copiesTab_ = new ThesisCopiesTab(shared());
    setTabs(recordTab_, QStringLiteral("&Bibliográfia"), copiesTab_, QStringLiteral("&Példányadatok"));
    // Sets the vertical scroll bar to the position the tab sends, for example 300 on leaving
    // Kötés.
    connect(recordTab_, &ThesisRecordTab::scrollTo, this,
        [this](int position) { frame().scroll->verticalScrollBar()->setValue(position); });
    // A successful copy save scrolls the window back to the top.
    connect(copiesTab_, &ThesisCopiesTab::scrollTop, this, [this] { frame().scrollToTop(); });
}

} // namespace zentar::catalogue::book
