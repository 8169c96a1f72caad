/*
 * Builds the invoice register tab: a year spin box, a button bar and an editable grid over one row
 * set that gets its statements from Invoices. Listing, starting an invoice and changing the year
 * all call settleChanges first, which offers to save a changed row and then cancels any edit still
 * open. listedYear_ holds the year whose invoices the row set shows, so the year box can be put
 * back when the librarian keeps changes, and a new invoice reopens the rows only when the box
 * shows another year. The total and the saved text file are computed from a copy of every loaded
 * row.
 */
#include "periodicals/InvoicesTab.h"

#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"
#include "platform/UnsavedChanges.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::periodicals {

namespace {

// Copies rows 0 to count() - 1 in order into plain maps for the static Invoices helpers; with no
// rows the list is empty.
QList<QVariantMap> allRows(const db::RowSet& rows)
{
    QList<QVariantMap> out;
    for (int i = 0; i < rows.count(); ++i)
        out << rows.rowAt(i);
    return out;
}

} // namespace

// The rows get the invoice statements before anything opens them, and the constructor ends by
// closing them on perkiadas, so the grid stays empty until activate() lists a year.
InvoicesTab::InvoicesTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , invoices_(shared.ctx.db)
    , rows_(shared.ctx.db, this)
{
    setObjectName(QStringLiteral("invoicesTab"));
    Invoices::setStatements(rows_);

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("invoiceYear"));
    year_->setRange(1800, 9999);
    year_->setValue(shared.ctx.today().year());
    // yearChanged runs on each value the box takes and ignores a value equal to the listed year.
    connect(year_, &QSpinBox::valueChanged, this, &InvoicesTab::yearChanged);

    auto* add = makeButton(QStringLiteral("Új"), QStringLiteral("btnNewInvoice"), this);
    auto* save = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveInvoice"), this);
    auto* remove = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDeleteInvoice"), this);
    auto* print = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrintInvoices"), this);
    auto* list = makeButton(QStringLiteral("Lista"), QStringLiteral("btnInvoiceList"), this);
    auto* total = makeButton(QStringLiteral("Összesen"), QStringLiteral("btnInvoiceTotal"), this);
    auto* saveList = makeButton(QStringLiteral("Lista mentése"), QStringLiteral("btnSaveInvoiceList"), this);
    connect(add, &QPushButton::clicked, this, &InvoicesTab::newInvoice);
    connect(save, &QPushButton::clicked, this, &InvoicesTab::save);
    connect(remove, &QPushButton::clicked, this, &InvoicesTab::remove);
    connect(list, &QPushButton::clicked, this, &InvoicesTab::list);
    connect(total, &QPushButton::clicked, this, &InvoicesTab::showTotal);
    connect(saveList, &QPushButton::clicked, this, &InvoicesTab::saveList);
    connect(print, &QPushButton::clicked, this, [this] {
        // The title uses listedYear_, the year the grid actually shows, which can differ from the
        // spin box after a failed listing.
        grid_->setTitle(QStringLiteral("Periodika számlák   %1").arg(listedYear_));
        shared_.ctx.printer().preview(grid_->printDocument());
    });
    total_ = new QLineEdit(this);
    total_->setObjectName(QStringLiteral("invoiceTotal"));
    // Filled only by showTotal and cleared by each listing, so it never shows the total of an
    // earlier year.
    total_->setReadOnly(true);
    total_->setMaximumWidth(140);
    total_->setAlignment(Qt::AlignRight);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Év:"), this));
    bar->addWidget(year_);
    bar->addSpacing(12);
    for (QPushButton* b : { add, save, remove, print, list, total, saveList })
        bar->addWidget(b);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Ár összesen:"), this));
    bar->addWidget(total_);
    bar->addStretch();

    grid_ = new platform::RowSetGrid(shared.ctx, rows_,
        { platform::GridColumn("datum", QStringLiteral("Dátum"), 100),
            platform::GridColumn("sorszam", QStringLiteral("Sorszám"), 70),
            platform::GridColumn("szallito", QStringLiteral("Szállító"), 260),
            platform::GridColumn("szlaszam", QStringLiteral("Számlaszám"), 140),
            platform::GridColumn("ar1", QStringLiteral("Ár"), 100) },
        this);
    grid_->setObjectName(QStringLiteral("invoiceGrid"));
    grid_->setMinimumHeight(400);
    // A row stored by the grid itself, not only through save(), gets its key from keyRow first.
    grid_->setBeforeSave([this](db::RowSet& rows) { invoices_.keyRow(rows); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);

    // A database error here is shown, and the tab is still built.
    try {
        closeRows(rows_, QStringLiteral("perkiadas"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void InvoicesTab::activate()
{
    list();
}

bool InvoicesTab::isModified() const
{
    // Only an edit in progress with changed values counts; browsing rows is never a change.
    return rows_.isEditing() && rows_.isModified();
}

bool InvoicesTab::settleChanges()
{
    grid_->view()->setFocus(); // an open cell editor hands its text over first
    // keepChanges gets whether anything changed and save() as the way to store it. On true, any
    // edit left open is cancelled so the rows can be reopened or closed. On false, the row set and
    // its edit are left as they are.
    if (platform::keepChanges(shared_.ctx.dialogs, isModified(), [this] { return save(); })) {
        if (rows_.isEditing())
            rows_.cancel();
        return true;
    }
    return false;
}

void InvoicesTab::list()
{
    if (!settleChanges())
        return;
    try {
        // listedYear_ and the total change only after the open succeeds, so a failed open keeps
        // the previous year as the listed one.
        invoices_.open(rows_, year_->value());
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    listedYear_ = year_->value();
    total_->clear();
}

void InvoicesTab::yearChanged()
{
    // Putting the box back to the listed year needs no reload.
    if (year_->value() == listedYear_)
        return;
    if (!settleChanges()) {
        // The signal is blocked so that putting back the old year does not run yearChanged again.
        const QSignalBlocker block(year_);
        year_->setValue(listedYear_);
        return;
    }
    list();
}

void InvoicesTab::newInvoice()
{
    if (!settleChanges())
        return;
    try {
        // Example: the open of 2024 failed and 2023 is still listed while the box shows 2024, so
        // the rows are reopened for 2024 before the new number is taken.
        if (listedYear_ != year_->value())
            invoices_.open(rows_, year_->value());
        listedYear_ = year_->value();
        invoices_.append(rows_, year_->value(), shared_.ctx.today());
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    // Column 2 is the supplier (Szállító), the first column the librarian types into; the date and
    // number come from append.
    const QModelIndex cell = grid_->model()->index(grid_->model()->editingRow(), 2);
    grid_->view()->setCurrentIndex(cell);
    grid_->view()->setFocus();
}

bool InvoicesTab::save()
{
    grid_->view()->setFocus();
    // The grid's result goes back to keepChanges, which uses it to decide whether the tab may move
    // on.
    return grid_->save();
}

void InvoicesTab::remove()
{
    // A new, unsaved row is dropped without asking, since nothing is stored yet.
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        return;
    }
    if (rows_.currentIndex() < 0 || !shared_.ctx.dialogs.confirmDelete())
        return;
    try {
        // An edit of an existing row is cancelled before the row is deleted.
        if (rows_.isEditing())
            rows_.cancel();
        rows_.remove();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void InvoicesTab::showTotal()
{
    // Every loaded row is passed, and Invoices::total adds only the amounts greater than 0.
    total_->setText(Invoices::amountText(Invoices::total(allRows(rows_))));
}

void InvoicesTab::saveList()
{
    const QString path = shared_.ctx.folders.exportFile(Invoices::fileName());
    QString error;
    // On failure writeTextFile fills `error`, which is shown instead of the success message.
    if (!platform::writeTextFile(path, Invoices::fileLines(allRows(rows_)), &error)) {
        shared_.ctx.dialogs.error(error);
        return;
    }
    shared_.ctx.dialogs.information(Invoices::savedMessage(QDir::toNativeSeparators(path)));
}

} // namespace zentar::periodicals
