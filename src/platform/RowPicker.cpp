/*
 * Builds a modal picker: a wrapped, selectable text label, a read-only table of the given rows
 * under the given headings, and OK and Cancel buttons. Selection is by whole row, one row at a
 * time; a double click, OK or Enter accept the dialog, and chosen() then reports the table's
 * current row.
 */
#include "platform/RowPicker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::platform {

RowPicker::RowPicker(const QString& title, const QString& text, const QStringList& headings,
    const QList<QStringList>& rows, int preselected, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("rowPicker"));
    setWindowTitle(title);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The table has one row per given row and one column per heading.
    table_ = new QTableWidget(int(rows.size()), int(headings.size()), this);
    table_->setObjectName(QStringLiteral("rows"));
    table_->setHorizontalHeaderLabels(headings);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row is the font's height plus 6 pixels tall.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headings.size() && c < rows[r].size(); ++c)
            table_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // An out-of-range preselection, such as -1, leaves no row preselected.
    if (preselected >= 0 && preselected < rows.size()) {
        // The current cell is set as well as the selection, so chosen() returns this row if the
        // dialog is accepted at once.
        table_->setCurrentCell(preselected, 0);
        table_->selectRow(preselected);
    }
    connect(table_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Mégse"));
    // Making OK the default button lets Enter accept the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(820, 420);
    table_->setFocus();
}

int RowPicker::chosen() const
{
    // With whole-row single selection, the current row is the row last moved to or clicked.
    return table_->currentRow();
}

} // namespace zentar::platform
