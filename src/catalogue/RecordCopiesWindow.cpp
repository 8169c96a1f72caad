/*
 * Builds the two-tab cataloguing window on a BookShared that it owns and that both tabs share. The
 * constructor lays out the frame and keeps the header key in step with the record set. setTabs
 * then adds the record and copies tabs, wires them together and opens an empty record set.
 * Switching tabs loads or closes the copies, and closing the window asks about unsaved changes in
 * both tabs.
 */
#include "catalogue/RecordCopiesWindow.h"

#include "catalogue/CopiesTabBase.h"
#include "catalogue/RecordTabBase.h"
#include "platform/UnsavedChanges.h"

#include <QCloseEvent>
#include <QTabWidget>

namespace zentar::catalogue::book {

RecordCopiesWindow::RecordCopiesWindow(
    platform::AppContext& context, const Mode& mode, const QString& librarianCaption, QWidget* parent)
    : QWidget(parent)
    , shared_(std::make_unique<BookShared>(context, mode, this))
{
    setWindowTitle(mode.caption);
    setRecordStatements(shared_->records);
    frame_ = CatalogueFrame::build(this, context, librarianCaption, kWheelStep);
    // Bound to both signals, so the key follows a move to another row as well as a change of the
    // row set's state.
    auto showKey = [this] { frame_.showKey(shared_->recordId()); };
    connect(&shared_->records, &db::RowSet::currentChanged, this, showKey);
    connect(&shared_->records, &db::RowSet::stateChanged, this, showKey);
    resize(1280, 860);
}

RecordCopiesWindow::~RecordCopiesWindow() = default;

int RecordCopiesWindow::currentRecordId() const
{
    return shared_->recordId();
}

void RecordCopiesWindow::setTabs(
    RecordTabBase* record, const QString& recordCaption, CopiesTabBase* copies, const QString& copiesCaption)
{
    record_ = record;
    copies_ = copies;
    frame_.tabs->addTab(record, recordCaption);
    frame_.tabs->addTab(copies, copiesCaption);
    frame_.installInput();
    connect(frame_.tabs, &QTabWidget::currentChanged, this, &RecordCopiesWindow::tabChanged);
    connect(record, &RecordTabBase::recordStarted, copies, &CopiesTabBase::close);
    connect(record, &RecordTabBase::scrollTop, this, [this] { frame_.scrollToTop(); });
    try {
        // A database error here is shown in a dialog, and the window still opens with both tabs
        // added.
        shared_->session.ownLibraryCode = readOwnLibraryCode(shared_->ctx.db);
        shared_->records.setSelect(QStringLiteral("select * from konyv where 1 = 0"));
        shared_->records.open(); // empty: the form starts as a new record
    } catch (const db::DbError& e) {
        shared_->ctx.dialogs.showDbError(e);
    }
}

void RecordCopiesWindow::tabChanged(int index)
{
    if (frame_.tabs->widget(index) == copies_) {
        copies_->activate();
        return;
    }
    // Any tab other than the copies tab closes the copies before the record tab takes the focus
    // again.
    copies_->close();
    frame_.scrollToTop();
    record_->reenter();
}

void RecordCopiesWindow::closeEvent(QCloseEvent* event)
{
    auto& dialogs = shared_->ctx.dialogs;
    // The && stops at the first refusal: if the librarian cancels on the record, the copies are
    // not asked about and the window stays open.
    const bool mayClose = platform::keepChanges(dialogs, record_->form().isModified(), [this] {
        return record_->save();
    }) && platform::keepChanges(dialogs, copies_->form().isModified(), [this] { return copies_->saveCopy(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

} // namespace zentar::catalogue::book
