/*
 * Provides helpers shared by the statistics windows. make creates a read-only table, fill replaces
 * its whole contents, and yearField builds a year spinner whose starting value is clamped into
 * range. print, preview and saveCsv pass the table as it is displayed to the report and CSV code.
 * print and preview both build the document from the table's current headings and cells, so the
 * output matches the grid.
 */
#include "statistics/StatisticsGrid.h"

#include "platform/AppContext.h"
#include "platform/GridCsv.h"
#include "platform/Report.h"

#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>

namespace zentar::statistics::grid {

QTableWidget* make(const QString& objectName, QWidget* parent)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

// The column count is the larger of the heading count and the longest row, so shorter rows leave
// trailing cells empty. clear removes the old items and header labels before the resize. A cell is
// right-aligned only when its whole text parses as an int: "12" is, while "12.5" and "" are not.
void fill(QTableWidget& grid, const QStringList& headings, const QList<QStringList>& cells)
{
    int columns = int(headings.size());
    for (const QStringList& row : cells)
        columns = std::max(columns, int(row.size()));
    grid.clear();
    grid.setColumnCount(columns);
    grid.setRowCount(int(cells.size()));
    grid.horizontalHeader()->setVisible(!headings.isEmpty());
    if (!headings.isEmpty())
        grid.setHorizontalHeaderLabels(headings);
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells.at(r).size(); ++c) {
            const QString& text = cells.at(r).at(c);
            auto* item = new QTableWidgetItem(text);
            bool number = false;
            text.toInt(&number);
            if (number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid.setItem(r, c, item);
        }
    }
}

QSpinBox* yearField(int minimum, int maximum, int value, const QString& objectName, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(minimum, maximum);
    // A starting value outside the range is pulled to the nearer bound, so 1999 with a range of
    // 2000–9999 starts at 2000.
    spin->setValue(std::clamp(value, minimum, maximum));
    return spin;
}

namespace {
// Headings and cells are read through platform::csv, the same source saveCsv uses, so the printed
// table and the CSV hold the same text.
platform::report::Document document(const QTableWidget& grid, const QString& title, bool landscape)
{
    return platform::report::grid(platform::csv::headings(grid), platform::csv::cells(grid), title,
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}
} // namespace

void print(platform::AppContext& ctx, const QTableWidget& grid, const QString& title, bool landscape)
{
    ctx.printer().print(document(grid, title, landscape), true);
}

void preview(platform::AppContext& ctx, const QTableWidget& grid, const QString& title, bool landscape)
{
    ctx.printer().preview(document(grid, title, landscape));
}

void saveCsv(platform::AppContext& ctx, const QTableWidget& grid, const QString& name)
{
    platform::csv::saveAs(ctx, name, grid);
}

} // namespace zentar::statistics::grid
