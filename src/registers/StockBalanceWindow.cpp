/*
 * A window over one row set that shows either the csoplkvo lines of a year or quarter, or the
 * whole csoplkvossz table. Year and quarter boxes choose what is listed, and the buttons run the
 * closing steps of balance:: against the database. Every action that reopens the rows or runs a
 * step first calls keepChanges, and a false answer stops it, so pending grid edits are settled
 * before the row set is replaced. Steps go through runStep, which reports progress in the status
 * line and turns database errors and refused guards into dialogs. After a successful step the
 * window reopens the table that step wrote. table_ records the shown table, and new rows take
 * their keys from that table.
 */
#include "registers/StockBalanceWindow.h"

#include "db/Keys.h"
#include "db/TableStatements.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RowSetGrid.h"
#include "registers/GroupRegisterWindow.h"
#include "reports/GroupRegisterReports.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::registers {

using platform::GridColumn;
using platform::makeButton;

namespace {

// The order matters: the constructor gives index 3 (doktipus) the TypePicker delegate by position,
// so inserting a column before it would move the picker to another field.
QList<GridColumn> gridColumns()
{
    return { GridColumn("ev", "Év", 45).numeric(), GridColumn("nev", "N.év", 40).numeric(),
        GridColumn("megn", "Megnevezés", 120).maxLength(20),
        GridColumn("doktipus", "Dokumentum típus", 120).maxLength(20), GridColumn("db", "db", 50).numeric(),
        GridColumn("szj0", "0", 40).numeric(), GridColumn("szj13", "1,3", 40).numeric(),
        GridColumn("szj48", "4,8", 40).numeric(), GridColumn("szj59", "5,9", 40).numeric(),
        GridColumn("szj6", "6", 40).numeric(), GridColumn("szj7", "7", 40).numeric(),
        GridColumn("szakossz", "szak. össz", 65).numeric(), GridColumn("szepir", "szépir", 50).numeric(),
        GridColumn("ifj", "gy és ifj", 60).numeric(), GridColumn("ar", "ár", 80),
        GridColumn("pnem", "Pénznem", 60).maxLength(20) };
}

// The document-type cell of a hand-entered line offers the pick list; any text may be typed.
class TypePicker : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Editable, so the list only offers values: whatever text stands in the box when editing ends
    // is stored, even if it is not one of pickTypes().
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems(balance::pickTypes());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Reads the stored text through EditRole so the box starts with the cell's current value,
        // including a value typed by hand that is not in the list.
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace

// rows_ is built on the application's connection; its statements and SELECT are only set later by
// show().
StockBalanceWindow::StockBalanceWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("stockBalanceWindow"));
    setWindowTitle(QStringLiteral("Csoportos Leltárkönyv Összesítő"));

    grid_ = new platform::RowSetGrid(ctx_, rows_, gridColumns(), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setConfirmDelete(true);
    // Runs just before a row is written. A new row whose id is null or not above 0 (toInt gives 0
    // for null) takes the next key of table_, so the key comes from whichever table the grid shows
    // when it is saved.
    grid_->setBeforeSave([this](db::RowSet& rows) {
        if (rows.state() == db::RowSet::State::Insert && rows.value(QStringLiteral("id")).toInt() <= 0)
            rows.setValue(QStringLiteral("id"), db::nextKey(ctx_.db, table_, QStringLiteral("id")));
    });
    // Column 3 is "Dokumentum típus" in gridColumns(); the delegate's parent is the view, which
    // owns it.
    grid_->view()->setItemDelegateForColumn(3, new TypePicker(grid_->view()));

    // The year box starts at the application's current date year.
    year_ = makeYearBox(ctx_.today().year(), this);
    quarter_ = makeQuarterBox(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setFrameShape(QFrame::StyledPanel);

    auto* listButton = makeButton(QStringLiteral("&Lista"), QStringLiteral("btnList"), this);
    auto* printButton = makeButton(QStringLiteral(" &Nyomtat"), QStringLiteral("btnPrint"), this);
    auto* quarterButton = makeButton(QStringLiteral("N.év &zárás"), QStringLiteral("btnCloseQuarter"), this);
    auto* yearButton = makeButton(
        QStringLiteral("&Év összesítés"), QStringLiteral("btnCloseYear"), this, QStringLiteral("Év összesítés zárás"));
    auto* stockButton = makeButton(QStringLiteral("Állomány összesítés"), QStringLiteral("btnStock"), this);
    auto* newButton = makeButton(QStringLiteral("Ú&j tétel"), QStringLiteral("btnNew"), this);
    auto* saveButton = makeButton(QStringLiteral("&Mentés"), QStringLiteral("btnSave"), this);
    auto* deleteButton = makeButton(QStringLiteral("&Törlés"), QStringLiteral("btnDelete"), this);
    auto* helpButton = makeButton(QStringLiteral("Súgó"), QStringLiteral("btnHelp"), this);
    auto* exitButton = makeButton(QStringLiteral(" &Kilép"), QStringLiteral("btnExit"), this);
    auto* minorityButton = makeButton(
        QStringLiteral("N"), QStringLiteral("btnMinority"), this, QStringLiteral("A nemzetiségi állomány összesítése"));
    auto* stockListButton = makeButton(QStringLiteral("&Áll. össz. lista"), QStringLiteral("btnStockList"), this);
    // Placed in the layout but disabled, with no handler connected.
    stockListButton->setEnabled(false);
    connect(listButton, &QPushButton::clicked, this, &StockBalanceWindow::list);
    connect(printButton, &QPushButton::clicked, this, &StockBalanceWindow::print);
    connect(quarterButton, &QPushButton::clicked, this, &StockBalanceWindow::closeQuarter);
    connect(yearButton, &QPushButton::clicked, this, &StockBalanceWindow::closeYear);
    connect(stockButton, &QPushButton::clicked, this, &StockBalanceWindow::summariseStock);
    connect(newButton, &QPushButton::clicked, this, &StockBalanceWindow::newLine);
    connect(saveButton, &QPushButton::clicked, this, &StockBalanceWindow::save);
    connect(deleteButton, &QPushButton::clicked, this, &StockBalanceWindow::removeLine);
    connect(helpButton, &QPushButton::clicked, this, [this] { ctx_.dialogs.information(balance::helpText()); });
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    connect(minorityButton, &QPushButton::clicked, this, &StockBalanceWindow::minorityStock);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Év:"), this));
    top->addWidget(year_);
    auto* quarterLabel = new QLabel(QStringLiteral("Negyedév:"), this);
    quarterLabel->setToolTip(quarterHint());
    top->addWidget(quarterLabel);
    top->addWidget(quarter_);
    top->addSpacing(12);
    for (QPushButton* b : { listButton, printButton, quarterButton, yearButton, stockButton, stockListButton })
        top->addWidget(b);
    top->addStretch();
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : { newButton, saveButton, deleteButton, minorityButton, helpButton, exitButton })
        bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);
    layout->addWidget(status_);
    resize(1150, 650);

    // The window opens on csoplkvossz, all of it and unfiltered; the status hint explains that
    // quarter 0 lists the whole year.
    show(QStringLiteral("csoplkvossz"), QStringLiteral("select * from csoplkvossz order by id"), {});
    setStatus(QStringLiteral("Az egész év lekérdezéséhez állítsa a negyedévet 0-ra!"));
}

int StockBalanceWindow::year() const
{
    return year_->value();
}

int StockBalanceWindow::quarter() const
{
    return quarter_->value();
}

QString StockBalanceWindow::status() const
{
    return status_->text();
}

// Mirrors the text to the host's status bar only when the context has a host, so the window also
// works standalone.
void StockBalanceWindow::setStatus(const QString& text)
{
    status_->setText(text);
    if (ctx_.hasHost())
        ctx_.host().setStatusText(text);
}

bool StockBalanceWindow::keepChanges()
{
    return grid_->keepChanges();
}

// Rejecting the event keeps the window open when the grid's pending changes are not settled.
void StockBalanceWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(keepChanges());
}

// Both tables are given the same column list from balance::columns() and the key "id", so one set
// of generated statements serves either table. A database error is shown in a dialog and reported
// as false.
bool StockBalanceWindow::show(const QString& table, const QString& sql, const db::Params& params)
{
    table_ = table;
    db::setTableStatements(rows_, table, balance::columns(), QStringLiteral("id"));
    try {
        rows_.setSelect(sql, params);
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return false;
    }
    return true;
}

// Quarter 0 lists every line of the year ordered by quarter, then id; for example year 2023 with
// quarter 2 lists only the lines with ev = 2023 and nev = 2.
bool StockBalanceWindow::list()
{
    if (!keepChanges())
        return false;
    if (quarter() == 0)
        return show(QStringLiteral("csoplkvo"), QStringLiteral("select * from csoplkvo where ev = ? order by nev, id"),
            { year() });
    return show(QStringLiteral("csoplkvo"),
        QStringLiteral("select * from csoplkvo where ev = ? and nev = ? order by id"), { year(), quarter() });
}

// A step's own DbError is caught here. Because every step writes all of its lines in one
// transaction, the status text can promise that nothing was written.
bool StockBalanceWindow::runStep(const std::function<balance::StepResult(const balance::Progress&)>& step)
{
    if (!keepChanges())
        return false;
    balance::StepResult result;
    // The wait cursor is restored separately on the error path and on the normal path before any
    // dialog opens, so dialogs are not shown under the busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Each progress text is shown and the event loop is run without user input, so the label
        // repaints during a long step but clicks cannot start another action before it ends.
        result = step([this](const QString& text) {
            setStatus(text);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const db::DbError& error) {
        QApplication::restoreOverrideCursor();
        setStatus(QStringLiteral("Hiba: a lépés nem írt semmit, javítás után újra futtatható."));
        ctx_.dialogs.showDbError(error);
        return false;
    }
    QApplication::restoreOverrideCursor();
    // A guard refused the step: the last progress text is cleared and the guard's message is shown
    // as a warning; nothing was written, so nothing is reopened.
    if (!result.done) {
        setStatus(QString());
        ctx_.dialogs.warning(result.message);
        return false;
    }
    // A step that says nothing on success returns an empty message, and no dialog is shown.
    if (!result.message.isEmpty())
        ctx_.dialogs.information(result.message);
    return true;
}

void StockBalanceWindow::closeQuarter()
{
    // Year and quarter are read once, so the step and the reopened listing use the same values.
    const int y = year();
    const int q = quarter();
    if (runStep([&](const balance::Progress& p) { return balance::closeQuarter(ctx_.db, y, q, p); }))
        show(QStringLiteral("csoplkvo"), QStringLiteral("select * from csoplkvo where ev = ? and nev = ? order by id"),
            { y, q });
}

void StockBalanceWindow::closeYear()
{
    const int y = year();
    if (runStep([&](const balance::Progress& p) { return balance::closeYear(ctx_.db, y, p); })) {
        // Set after runStep, which leaves the step's last progress text in the status line.
        setStatus(QStringLiteral("Az éves összesítés kész."));
        show(QStringLiteral("csoplkvo"), QStringLiteral("select * from csoplkvo where ev = ? order by id"), { y });
    }
}

void StockBalanceWindow::summariseStock()
{
    const int y = year();
    if (runStep([&](const balance::Progress& p) { return balance::summariseStock(ctx_.db, y, p); })) {
        setStatus(QStringLiteral("Az állomány összesítése kész."));
        show(QStringLiteral("csoplkvo"), QStringLiteral("select * from csoplkvo where ev = ? order by id"), { y });
    }
}

void StockBalanceWindow::minorityStock()
{
    const int y = year();
    // The minority line is written to csoplkvossz, so that whole table is shown again rather than
    // a csoplkvo listing.
    if (runStep([&](const balance::Progress& p) { return balance::minorityStock(ctx_.db, y, p); }))
        show(QStringLiteral("csoplkvossz"), QStringLiteral("select * from csoplkvossz order by id"), {});
}

void StockBalanceWindow::newLine()
{
    if (!keepChanges())
        return;
    // Hand-entered lines (the opening stock) belong to the balance: while the minority
    // collection's lines are shown, the year's balance lines are listed first.
    if (table_ != QLatin1String("csoplkvo")) {
        // Quarter 0 makes list() show the whole year, so the new line is added among all of the
        // year's balance lines; if list() fails, no row is appended.
        quarter_->setValue(0);
        if (!list())
            return;
    }
    // Through the grid's own action: an open cell editor is closed first, so its text cannot
    // land in the new row.
    grid_->run(platform::RowSetGrid::Action::Append);
}

bool StockBalanceWindow::save()
{
    // With no insert or edit pending there is nothing to write, and this counts as success.
    if (!rows_.isEditing())
        return true;
    return grid_->save();
}

void StockBalanceWindow::removeLine()
{
    // With no rows and no pending insert there is nothing to remove; otherwise the grid asks for
    // confirmation, which setConfirmDelete(true) turned on.
    if (rows_.isEmpty() && !rows_.isEditing())
        return;
    grid_->remove();
}

void StockBalanceWindow::print()
{
    // Prints the rows loaded now, from whichever table is shown, including unsaved edits in the
    // row set; keepChanges is not asked first.
    QList<QVariantMap> lines;
    for (int i = 0; i < rows_.count(); ++i)
        lines << rows_.rowAt(i);
    ctx_.printer().preview(reports::groupregisters::balance(lines));
}

} // namespace zentar::registers
