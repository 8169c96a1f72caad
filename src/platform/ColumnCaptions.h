#pragma once

#include <QString>
#include <QStringList>

class QTableView;

// Captions of database columns in grids that show the rows of a statement (search hits, histories,
// lists): a grid never shows a raw column name ("cim", "olvid", "LHELY"), and key columns, which
// the window needs to find a row again but mean nothing to the librarian, are hidden.
//
//   grid->setHorizontalHeaderLabels(platform::columns::captions(result.columns));
//   platform::columns::hideKeys(grid, result.columns);
//
// A window whose statement puts its own captions on some columns keeps them and asks here for
// the rest: `caption("lhely")` is "Lelőhely".
namespace zentar::platform::columns {

// The Hungarian caption of a column name (case aside); an unknown name with its first letter
// capitalised.
QString caption(const QString& column);
QStringList captions(const QStringList& columns);

// Record and reader keys: "id", "olvid", "konyvid".
bool isKey(const QString& column);

// Hides the key columns of a grid whose columns are `columns`, in order.
void hideKeys(QTableView* view, const QStringList& columns);

} // namespace zentar::platform::columns
