/*
 * Builds the inventory book child window around one row set over the lkonyv table. The row set
 * gets its insert, update and delete statements here and is shared through a session with the data
 * entry and list tabs. The accession tab gets the context and a callback that reads the entry
 * tab's current document type. Each tab's exit request goes through the platform close routine, so
 * closing passes through closeEvent, where an unsaved line in the entry tab can be saved first.
 */
#include "registers/InventoryBookWindow.h"

#include "platform/AppContext.h"
#include "platform/CloseWindow.h"
#include "platform/UnsavedChanges.h"
#include "registers/AccessionTab.h"
#include "registers/InventoryEntryTab.h"
#include "registers/InventoryListTab.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::registers {

// rows_ is built before session_, which keeps a reference to it; the member order in the header is
// what guarantees this.
InventoryBookWindow::InventoryBookWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , rows_(context.db, this)
    , session_ { context, rows_, {} }
{
    setObjectName(QStringLiteral("inventoryBookWindow"));
    setWindowTitle(QStringLiteral("Leltárkönyv"));
    // The statements must be on the shared rows before any tab inserts, updates or deletes through
    // them.
    setInventoryStatements(rows_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    entry_ = new InventoryEntryTab(session_, tabs_);
    list_ = new InventoryListTab(session_, tabs_);
    accession_ = new AccessionTab(
        context, [this] { return entry_->documentType(); }, tabs_);
    tabs_->addTab(entry_, QStringLiteral("Adatbevitel"));
    tabs_->addTab(list_, QStringLiteral("Lista"));
    tabs_->addTab(accession_, QStringLiteral("Gyarapodási jegyzék"));

    auto close = [this] { platform::closeWindow(this); };
    connect(entry_, &InventoryEntryTab::exitRequested, this, close);
    connect(list_, &InventoryListTab::exitRequested, this, close);
    connect(accession_, &AccessionTab::exitRequested, this, close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(1000, 640);
}

void InventoryBookWindow::closeEvent(QCloseEvent* event)
{
    // The close is accepted or refused by what keepChanges returns, given the form's modified flag
    // and a callback that runs save; save returns false when no line is current or a write fails.
    event->setAccepted(platform::keepChanges(session_.context.dialogs, entry_->form().isModified(), [this] {
        return entry_->save();
    }));
}

} // namespace zentar::registers
