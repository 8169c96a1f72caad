/*
 * Holds what both group register windows share, plus the year and quarter boxes also used
 * elsewhere. The constructor ties the row set to the register's table and makes the grid, the two
 * boxes and the summary table. A derived constructor then makes its buttons, the shared ones
 * through sharedButton(), and lays everything out with build(). Every action that would reload the
 * row set, and closing too, first goes through keepChanges(), which leaves the decision to the
 * grid. The summary below is queried from the database by year and quarter, apart from the rows in
 * the grid.
 */
#include "registers/GroupRegisterWindow.h"

#include "db/TableStatements.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::registers {

using platform::GridColumn;

// The range is set before the value because a QSpinBox starts with the range 0 to 99 and would
// clamp a value such as 2024 to 99. The read-only line edit leaves the arrows as the way to change
// the number.
ArrowSpinBox::ArrowSpinBox(int from, int to, int value, QWidget* parent)
    : QSpinBox(parent)
{
    setRange(from, to);
    setValue(value);
    lineEdit()->setReadOnly(true);
}

ArrowSpinBox* makeYearBox(int currentYear, QWidget* parent)
{
    // qBound keeps the start inside the range, so a clock year of 1999 starts the box at 2000.
    auto* box = new ArrowSpinBox(2000, 9999, qBound(2000, currentYear, 9999), parent);
    box->setObjectName(QStringLiteral("ev"));
    return box;
}

QString quarterHint()
{
    return QStringLiteral("Ha 0-át választ, akkor az egész évet listázza!");
}

ArrowSpinBox* makeQuarterBox(QWidget* parent)
{
    // Starts at quarter 1; wrapping makes 4 step up to 0 and 0 step down to 4.
    auto* box = new ArrowSpinBox(0, 4, 1, parent);
    box->setObjectName(QStringLiteral("negyedev"));
    box->setWrapping(true);
    box->setToolTip(quarterHint());
    return box;
}

namespace {

// Column keys are the table's column names from columnsOf(), in the same order. The value column
// is not marked numeric. The accessions' grant column is read-only because the check box edits it.
// The deletions' currency is limited to 3 characters, the length importDeletions cuts it to.
QList<GridColumn> gridColumns(group::Register reg)
{
    QList<GridColumn> columns { GridColumn("ev", "Év", 45).numeric(),
        GridColumn("nev", reg == group::Register::Accessions ? "n. év" : "N.év", 40).numeric(),
        GridColumn("sorszam", "Sorszám", 55).numeric(), GridColumn("kelet", "Kelet", 80) };
    if (reg == group::Register::Accessions) {
        columns << GridColumn("szallito", "Besz. mód", 100).maxLength(40)
                << GridColumn("kisjegyz", "Jegyzéksz", 70).maxLength(20) << GridColumn("vetel", "Vétel", 45).numeric()
                << GridColumn("ajandek", "Ajándék", 50).numeric() << GridColumn("konyv", "Könyv", 45).numeric()
                << GridColumn("av", "AV", 35).numeric() << GridColumn("mmedia", "Mmédia", 50).numeric()
                << GridColumn("hangzo", "Hangzó", 50).numeric() << GridColumn("mfilm", "Mfilm", 40).numeric()
                << GridColumn("idkiadv", "Időszaki", 55).numeric() << GridColumn("szakdoli", "Szakd.", 45).numeric()
                << GridColumn("szj0", "0", 30).numeric() << GridColumn("szj13", "1,2,3,9", 50).numeric()
                << GridColumn("szj48", "4,8", 35).numeric() << GridColumn("szj59", "5,91", 35).numeric()
                << GridColumn("szj6", "6", 30).numeric() << GridColumn("szj7", "7", 30).numeric()
                << GridColumn("szakossz", "szakössz", 55).numeric() << GridColumn("szepir", "szépirod", 55).numeric()
                << GridColumn("ifj", "gy és ifj", 55).numeric() << GridColumn("ar", "besz. ár", 70)
                << GridColumn("pnem", "Pnem", 40).maxLength(10) << GridColumn("tetelsz", "tételszám", 90).maxLength(20)
                << GridColumn("palyazat", "Pályázat", 55).readOnly();
    } else {
        columns << GridColumn("tjegyzek", "T.jegyzék", 75).maxLength(14)
                << GridColumn("elhaszn", "Elhaszn.", 55).numeric() << GridColumn("elavulas", "Elavul.", 50).numeric()
                << GridColumn("folospld", "Fölös pld", 55).numeric() << GridColumn("elveszett", "Elvesz.", 50).numeric()
                << GridColumn("vismajor", "Vis m.", 45).numeric() << GridColumn("konyv", "Könyv", 45).numeric()
                << GridColumn("av", "AV", 35).numeric() << GridColumn("mmedia", "Mmédia", 50).numeric()
                << GridColumn("hangzo", "Hangzó", 50).numeric() << GridColumn("idkiadv", "Időszaki", 55).numeric()
                << GridColumn("szakdoli", "Szakd.", 45).numeric() << GridColumn("mfilm", "M.film", 45).numeric()
                << GridColumn("szj0", "0", 30).numeric() << GridColumn("szj13", "1,2,3,908,92/99", 90).numeric()
                << GridColumn("szj48", "4,8", 35).numeric() << GridColumn("szj59", "5,91", 35).numeric()
                << GridColumn("szj6", "6", 30).numeric() << GridColumn("szj7", "7", 30).numeric()
                << GridColumn("szakossz", "szakössz", 55).numeric() << GridColumn("szepir", "Szépirod.", 60).numeric()
                << GridColumn("ifj", "Ifj. szépir", 65).numeric() << GridColumn("ar", "Ár", 70)
                << GridColumn("pnem", "Pnem", 40).maxLength(3) << GridColumn("tetelsz", "Tételszám", 80).maxLength(20);
    }
    return columns;
}

} // namespace

GroupRegisterWindow::GroupRegisterWindow(platform::AppContext& context, group::Register reg, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , register_(reg)
    , rows_(context.db, this)
{
    // Two entries may share their year and running number, so an entry is written back by all
    // the values it was read with (one row only).
    db::setTableStatements(rows_, group::tableName(reg), group::columnsOf(reg));
    grid_ = new platform::RowSetGrid(ctx_, rows_, gridColumns(reg), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setConfirmDelete(true);
    year_ = makeYearBox(ctx_.today().year(), this);
    quarter_ = makeQuarterBox(this);
    // The summary is read-only because its numbers are recomputed from the database, never typed.
    summary_ = new QTableWidget(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->verticalHeader()->hide();
    summary_->setMinimumHeight(150);
    // The headings are set now so the empty table shows its columns before the first summary.
    const QStringList headings = group::summaryHeadings(reg);
    summary_->setColumnCount(int(headings.size()));
    summary_->setHorizontalHeaderLabels(headings);
}

// The connection is chosen by the object name. A name not listed here gives a button with no
// connection, so window-specific buttons such as "Import" are made with makeButton and connected
// by the derived window.
QPushButton* GroupRegisterWindow::sharedButton(const QString& caption, const QString& name)
{
    auto* button = platform::makeButton(caption, name, this);
    if (name == QLatin1String("btnList"))
        connect(button, &QPushButton::clicked, this, &GroupRegisterWindow::list);
    else if (name == QLatin1String("btnNew"))
        connect(button, &QPushButton::clicked, this, &GroupRegisterWindow::newEntry);
    else if (name == QLatin1String("btnSave"))
        connect(button, &QPushButton::clicked, this, &GroupRegisterWindow::save);
    else if (name == QLatin1String("btnDelete"))
        connect(button, &QPushButton::clicked, this, &GroupRegisterWindow::removeEntry);
    else if (name == QLatin1String("btnSummary"))
        connect(button, &QPushButton::clicked, this, &GroupRegisterWindow::showSummary);
    else if (name == QLatin1String("btnExit"))
        connect(button, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    return button;
}

// Called from the derived constructor after grid_ and summary_ exist. The grid takes three shares
// of the spare height and the summary one, and the window starts at 1200 by 700.
void GroupRegisterWindow::build(QHBoxLayout* importRow, const QList<QPushButton*>& buttons)
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Év:"), this));
    top->addWidget(year_);
    auto* quarterLabel = new QLabel(QStringLiteral("Negyedév:"), this);
    quarterLabel->setToolTip(quarterHint());
    top->addWidget(quarterLabel);
    top->addWidget(quarter_);
    top->addSpacing(16);
    top->addLayout(importRow);
    top->addStretch();
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : buttons)
        bar->addWidget(b);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bar);
    layout->addWidget(grid_, 3);
    layout->addWidget(summary_, 1);
    resize(1200, 700);
}

bool GroupRegisterWindow::keepChanges()
{
    return grid_->keepChanges();
}

// An ignored close event keeps the window open, which is how the window host's closeWorkingWindows
// learns that the closing was refused.
void GroupRegisterWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(keepChanges());
}

// Returns false both when the user stays with an edit and on a database error; newEntry() relies
// on this to add no row to a set that did not open.
bool GroupRegisterWindow::list()
{
    if (!keepChanges())
        return false;
    const group::Statement statement = group::listStatement(register_, year(), quarter());
    try {
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return false;
    }
    return true;
}

// The whole year is listed regardless of the quarter box. If no row has `number`, no row is made
// current here.
void GroupRegisterWindow::showImported(int year, int number)
{
    const QString table = group::tableName(register_);
    try {
        rows_.setSelect(QStringLiteral("select * from %1 where ev = ? order by nev, sorszam").arg(table), { year });
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    // The entry just written is the last of its number (an import never changes older entries).
    for (int i = rows_.count() - 1; i >= 0; --i) {
        if (rows_.valueAt(i, QStringLiteral("sorszam")).toInt() == number) {
            rows_.setCurrentIndex(i);
            break;
        }
    }
}

void GroupRegisterWindow::newEntry()
{
    if (!keepChanges())
        return;
    // An unopened row set is listed first, so the new row joins the entries of the selected year
    // and quarter.
    if (!rows_.isOpen() && !list())
        return;
    // Through the grid's own action: an open cell editor is closed first, so its text cannot
    // land in the new row.
    grid_->run(platform::RowSetGrid::Action::Append);
}

bool GroupRegisterWindow::save()
{
    // With no edit in progress there is nothing to store, and true tells a caller the row set
    // holds no unsaved change.
    if (!rows_.isEditing())
        return true;
    return grid_->save();
}

void GroupRegisterWindow::removeEntry()
{
    // Nothing is asked or deleted when no list is open, or when the list is empty and no new row
    // is being added.
    if (!rows_.isOpen() || (rows_.isEmpty() && !rows_.isEditing()))
        return;
    grid_->remove();
}

QList<QVariantMap> GroupRegisterWindow::listedRows() const
{
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.count(); ++i)
        rows << rows_.rowAt(i);
    return rows;
}

// On a database error the previous summary stays. clear() also removes the header labels, so they
// are set again from the computed headings before the rows are filled. The first column holds the
// row's label and is left-aligned, while the numbers are right-aligned.
void GroupRegisterWindow::showSummary()
{
    group::Summary summary;
    try {
        summary = group::summary(ctx_.db, register_, year(), quarter());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    summary_->clear();
    summary_->setColumnCount(int(summary.headings.size()));
    summary_->setHorizontalHeaderLabels(summary.headings);
    summary_->setRowCount(int(summary.rows.size()));
    for (int r = 0; r < summary.rows.size(); ++r) {
        for (int c = 0; c < summary.rows.at(r).size(); ++c) {
            auto* item = new QTableWidgetItem(summary.rows.at(r).at(c));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            summary_->setItem(r, c, item);
        }
    }
    summary_->resizeColumnsToContents();
}

} // namespace zentar::registers
