#pragma once

#include "retrieval/CatalogueQuery.h"

#include <QAbstractTableModel>

namespace zentar::retrieval {

// The hit list as a read-only table: the rows of the last statement under the grid's captions.
// A list listed page by page shows the rows listed so far; the view asks for more when it is
// scrolled to the end (fetchMore), and listMore lists the next page.
class HitModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setHits(HitList hits, QList<GridColumn> columns);
    void clear();
    const HitList& hits() const { return hits_; }
    const QList<GridColumn>& gridColumns() const { return columns_; }

    // Lists the next page of a list listed page by page and shows its rows (and any rows listed
    // meanwhile by other readers of the list); false once the list is complete.
    bool listMore();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Shows the rows the list has listed beyond those shown.
    void showListedRows();

    HitList hits_;
    QList<GridColumn> columns_;
    int shown_ = 0; // the rows the view knows of
};

} // namespace zentar::retrieval
