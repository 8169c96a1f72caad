#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSpinBox;
class QTableWidget;
class QWidget;

namespace zentar::platform {
class AppContext;
}

// Pieces every statistics window shares: its read-only grids, their year fields, and the
// printing and CSV saving of a grid exactly as it is shown.
namespace zentar::statistics::grid {

// A read-only grid without row numbers.
QTableWidget* make(const QString& objectName, QWidget* parent);
// Puts the headings (none: header hidden) and the cells into the grid; cells that are numbers
// stand at the right.
void fill(QTableWidget& grid, const QStringList& headings, const QList<QStringList>& cells);
// A year field with arrows.
QSpinBox* yearField(int minimum, int maximum, int value, const QString& objectName, QWidget* parent);
// Prints the grid as shown (a table report) after the print settings.
void print(platform::AppContext& ctx, const QTableWidget& grid, const QString& title, bool landscape);
// Shows the same print in the preview window.
void preview(platform::AppContext& ctx, const QTableWidget& grid, const QString& title, bool landscape);
// "CSV mentés": saves the grid as shown (platform::csv).
void saveCsv(platform::AppContext& ctx, const QTableWidget& grid, const QString& name);

} // namespace zentar::statistics::grid
