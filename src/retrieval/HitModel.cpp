/*
 * Serves a hit list to a table view and reveals its rows gradually. shown_ counts the rows the
 * view has been told about, while the list may already hold more. setHits and clear reset the
 * model. listMore, which the view reaches through fetchMore, fetches a further page and announces
 * only the rows beyond shown_ through insert signals. data gives the same text for display and
 * tooltip.
 */
#include "retrieval/HitModel.h"

#include "db/DateText.h"
#include "platform/ColumnCaptions.h"

namespace zentar::retrieval {

void HitModel::setHits(HitList hits, QList<GridColumn> columns)
{
    beginResetModel();
    hits_ = std::move(hits);
    columns_ = std::move(columns);
    // Rows already available at reset are shown at once; later pages arrive through
    // showListedRows.
    shown_ = hits_.available();
    endResetModel();
}

bool HitModel::listMore()
{
    if (!hits_.complete())
        hits_.fetchMore();
    showListedRows();
    return !hits_.complete();
}

void HitModel::showListedRows()
{
    const int listed = hits_.available();
    if (listed <= shown_)
        return;
    beginInsertRows(QModelIndex(), shown_, listed - 1);
    shown_ = listed;
    endInsertRows();
}

bool HitModel::canFetchMore(const QModelIndex& parent) const
{
    // More can be fetched while the list is incomplete, or while rows are listed but not yet
    // shown, e.g. 50 available with shown_ at 40.
    return !parent.isValid() && (!hits_.complete() || hits_.available() > shown_);
}

void HitModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        listMore();
}

void HitModel::clear()
{
    beginResetModel();
    hits_ = HitList();
    columns_.clear();
    shown_ = 0;
    endResetModel();
}

int HitModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

int HitModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(hits_.columns.size());
}

QVariant HitModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QVariant value = hits_.value(index.row(), index.column());
    if (value.metaType().id() == QMetaType::QDate)
        return db::datetext::display(value.toDate());
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

QVariant HitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Columns beyond the grid's captions fall back to a caption derived from the result column's
    // name.
    if (section < columns_.size())
        return columns_.at(section).caption;
    return platform::columns::caption(hits_.columns.value(section));
}

} // namespace zentar::retrieval
