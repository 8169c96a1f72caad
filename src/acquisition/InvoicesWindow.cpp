/*
 * Shows one year of the kiadas register in an editable grid and works on it through the functions
 * of acquisition::invoices. The row set rows_ gets its statements and select in the constructor,
 * and RowSetGrid edits it. The grid calls prepareSave before each write. "Lista" opens the rows of
 * the year in the spin box, and " Új" appends a row with defaults. Totals, the printout and the
 * saved list all read the rows of the open row set through listedRows. Each action that would drop
 * an edited row first asks keepChanges.
 */
#include "acquisition/InvoicesWindow.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::acquisition {

using platform::GridColumn;
using platform::makeButton;

namespace {

QList<GridColumn> gridColumns()
{
    auto amount = [](const char* field, const char* title) {
        // Every amount column is numeric and 75 wide.
        return GridColumn(QString::fromLatin1(field), QString::fromUtf8(title), 75).numeric();
    };
    // The fields follow invoices::columns() in the same order; index 2 is szallito, which newEntry
    // relies on.
    return {
        GridColumn("datum", "Dátum", 85),
        GridColumn("id", "Sorszám", 60).numeric(),
        GridColumn("szallito", "Szállító", 160),
        GridColumn("szlaszam", "Számlaszám", 95),
        GridColumn("jel", "Jelzés", 70),
        amount("konyv", "Könyv"),
        amount("av", "AV"),
        amount("hg", "Hangzó"),
        amount("mmedia", "Mmédia"),
        amount("mfilm", "Mfilm"),
        amount("ossz", "Összesen"),
        amount("per", "Periodika"),
        amount("akonyv", "Aj. könyv"),
        amount("aav", "Aj. AV"),
        amount("ahg", "Aj. Hg"),
        amount("ammedia", "Aj. mmédia"),
        GridColumn("gynyt", "Gynyt", 70),
    };
}

} // namespace

InvoicesWindow::InvoicesWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("invoicesWindow"));
    setWindowTitle(QStringLiteral("Dokumentum beszerzések számlanyilvántartása"));
    invoices::setStatements(rows_);
    // The select is prepared for the current year, the same year the spin box starts on.
    rows_.setSelect(invoices::listSql(), invoices::listParams(ctx_.today().year()));

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("ev"));
    year_->setRange(2000, 9999);
    // A clock year outside 2000–9999 is clamped; for example, 1999 becomes 2000.
    year_->setValue(qBound(2000, ctx_.today().year(), 9999));

    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnList"), this);
    auto* newButton = makeButton(QStringLiteral(" Új"), QStringLiteral("btnNew"), this);
    auto* saveButton = makeButton(QStringLiteral(" Mentés"), QStringLiteral("btnSave"), this);
    auto* deleteButton = makeButton(QStringLiteral(" Törlés"), QStringLiteral("btnDelete"), this);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrint"), this);
    auto* totalsButton = makeButton(QStringLiteral("Összesen"), QStringLiteral("btnTotals"), this);
    auto* saveListButton = makeButton(QStringLiteral("Lista mentése"), QStringLiteral("btnSaveList"), this);
    auto* closeButton = makeButton(QStringLiteral("Bezár"), QStringLiteral("btnClose"), this);
    connect(listButton, &QPushButton::clicked, this, &InvoicesWindow::list);
    connect(newButton, &QPushButton::clicked, this, &InvoicesWindow::newEntry);
    connect(saveButton, &QPushButton::clicked, this, &InvoicesWindow::save);
    connect(deleteButton, &QPushButton::clicked, this, &InvoicesWindow::remove);
    connect(printButton, &QPushButton::clicked, this, &InvoicesWindow::print);
    connect(totalsButton, &QPushButton::clicked, this, &InvoicesWindow::showTotals);
    connect(saveListButton, &QPushButton::clicked, this, &InvoicesWindow::saveList);
    connect(closeButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Év:"), this));
    top->addWidget(year_);
    for (QPushButton* b :
        { listButton, newButton, saveButton, deleteButton, printButton, totalsButton, saveListButton })
        top->addWidget(b);
    top->addStretch();
    top->addWidget(closeButton);

    grid_ = new platform::RowSetGrid(ctx_, rows_, gridColumns(), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setTitle(windowTitle());
    grid_->setConfirmDelete(true);
    // prepareSave's DbError, such as a missing date, is raised from inside the grid's save.
    grid_->setBeforeSave([this](db::RowSet& rows) { invoices::prepareSave(ctx_.db, rows); });

    const QStringList captions = invoices::totalsCaptions();
    // Row 0 holds the captions and row 1 the amounts; the column count comes from the captions, so
    // it matches the twelve cells() entries.
    totals_ = new QTableWidget(2, int(captions.size()), this);
    totals_->setObjectName(QStringLiteral("totals"));
    totals_->horizontalHeader()->hide();
    totals_->verticalHeader()->hide();
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < captions.size(); ++i) {
        totals_->setItem(0, i, new QTableWidgetItem(captions.at(i)));
        // Empty items are created up front, so item(1, i) is never null in showTotals and
        // totalsShown.
        auto* sum = new QTableWidgetItem;
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals_->setItem(1, i, sum);
        totals_->setColumnWidth(i, 82);
    }
    // The headers are hidden, so the height fits exactly two rows plus a small margin.
    totals_->setFixedHeight(totals_->rowHeight(0) * 2 + 6);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Összesen:"), this));
    bottom->addWidget(totals_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(1250, 600);
}

QStringList InvoicesWindow::totalsShown() const
{
    QStringList cells;
    for (int i = 0; i < totals_->columnCount(); ++i)
        cells << totals_->item(1, i)->text();
    return cells;
}

bool InvoicesWindow::keepChanges()
{
    return grid_->keepChanges();
}

void InvoicesWindow::closeEvent(QCloseEvent* event)
{
    // When keepChanges says to stay, the close is refused and the window stays open with the
    // edited row.
    event->setAccepted(keepChanges());
}

QList<QVariantMap> InvoicesWindow::listedRows() const
{
    QList<QVariantMap> rows;
    // A row set that is not open gives no rows. Totals then show 0, and the list file holds only
    // the heading and the totals line.
    if (!rows_.isOpen())
        return rows;
    for (int i = 0; i < rows_.count(); ++i)
        rows << rows_.rowAt(i);
    return rows;
}

bool InvoicesWindow::list()
{
    // Reopening would discard an edited row, so the user is asked first.
    if (!keepChanges())
        return false;
    try {
        // The year is read from the spin box at click time; on a DbError the message is shown and
        // false stops newEntry as well.
        rows_.setSelect(invoices::listSql(), invoices::listParams(year_->value()));
        rows_.open();
        return true;
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return false;
    }
}

void InvoicesWindow::newEntry()
{
    // An unopened row set is listed first; if that fails or the user stays with an edit, nothing
    // is appended.
    if (!rows_.isOpen() && !list())
        return;
    // A modified row being edited is saved first; if that save fails, no new row is started.
    if (rows_.isEditing() && rows_.isModified() && !grid_->save())
        return;
    try {
        // The number is fetched before append, so a DbError leaves no half-filled row. prepareSave
        // computes it again on insert.
        const int number = invoices::nextNumber(ctx_.db, year_->value());
        // The defaults go in before the grid moves to the new row (whose cell editor opens then).
        rows_.append();
        rows_.setValue(QStringLiteral("datum"), ctx_.today());
        rows_.setValue(QStringLiteral("id"), number);
        QTableView* view = grid_->view();
        // Column 2 is szallito, so the cursor lands on the supplier cell.
        const QModelIndex cell = view->model()->index(grid_->model()->editingRow(), 2);
        view->setCurrentIndex(cell);
        view->scrollTo(cell);
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
}

bool InvoicesWindow::save()
{
    return grid_->save();
}

void InvoicesWindow::remove()
{
    grid_->remove();
}

void InvoicesWindow::showTotals()
{
    // cells() has twelve entries, matching the twelve columns of totals_.
    const QList<double> cells = invoices::totals(listedRows()).cells();
    for (int i = 0; i < cells.size(); ++i)
        totals_->item(1, i)->setText(invoices::amountText(cells.at(i)));
}

void InvoicesWindow::print()
{
    if (!keepChanges())
        return;
    // The register is built from the rows as they stand after keepChanges.
    ctx_.printer().preview(platform::report::layout(invoices::registerReport(), listedRows()));
}

void InvoicesWindow::saveList()
{
    if (!keepChanges())
        return;
    const QString path = ctx_.folders.exportFile(invoices::listFileName());
    QString error;
    // If the write fails, only the warning is shown and the success message is skipped.
    if (!platform::writeTextFile(path, invoices::listFileLines(listedRows()), &error)) {
        ctx_.dialogs.warning(error);
        return;
    }
    ctx_.dialogs.information(QStringLiteral("Az adatok a \"%1 file-ban találhatók!").arg(path));
}

} // namespace zentar::acquisition
