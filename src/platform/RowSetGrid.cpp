#include "platform/RowSetGrid.h"

#include "db/Columns.h"
#include "db/DateText.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/UnsavedChanges.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::platform {

RowSetModel::RowSetModel(db::RowSet& rows, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , rows_(rows)
    , columns_(std::move(columns))
{
    // A window's row set (a member) is destroyed before its child widgets: from then on the grid
    // shows nothing instead of reading a destroyed object while the view is torn down.
    connect(&rows_, &QObject::destroyed, this, [this] {
        beginResetModel();
        rowsGone_ = true;
        endResetModel();
    });
    for (const GridColumn& c : columns_)
        rows_.setCaption(c.field, c.title);
    auto cachedCount = std::make_shared<int>(rowCount());
    auto refresh = [this, cachedCount] {
        const int count = rowCount();
        if (count != *cachedCount) {
            beginResetModel();
            *cachedCount = count;
            endResetModel();
        } else if (count > 0) {
            emit dataChanged(index(0, 0), index(count - 1, columnCount() - 1));
            // The "*" of the row being edited comes and goes with the row set's state.
            emit headerDataChanged(Qt::Vertical, 0, count - 1);
        }
    };
    connect(&rows_, &db::RowSet::reloaded, this, [this, cachedCount] {
        beginResetModel();
        *cachedCount = rowCount();
        endResetModel();
    });
    connect(&rows_, &db::RowSet::stateChanged, this, refresh);
    connect(&rows_, &db::RowSet::stateChanged, this, [this] {
        if (!rows_.isEditing())
            editedHere_ = false;
    });
    connect(&rows_, &db::RowSet::currentChanged, this, refresh);
    connect(&rows_, &db::RowSet::valueChanged, this, [this] {
        const int row = editingRow();
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int RowSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || rowsGone_)
        return 0;
    return rows_.count() + (rows_.state() == db::RowSet::State::Insert ? 1 : 0);
}

int RowSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

int RowSetModel::editingRow() const
{
    if (rowsGone_)
        return -1;
    switch (rows_.state()) {
    case db::RowSet::State::Insert:
        return rows_.count();
    case db::RowSet::State::Edit:
        return rows_.currentIndex();
    default:
        return -1;
    }
}

QString RowSetModel::text(int row, int column) const
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const GridColumn& column = columns_.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return column.isNumeric ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    const QVariant value
        = index.row() == editingRow() ? rows_.value(column.field) : rows_.valueAt(index.row(), column.field);
    if (value.isNull())
        return QString();
    return report::formatValue(value);
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columns_.size() ? columns_.at(section).title : QString();
    return section == editingRow() ? QStringLiteral("*") : QString();
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !readOnly_ && !columns_.at(index.column()).isReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool RowSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const GridColumn& column = columns_.at(index.column());
    const int row = index.row();
    // A refused value keeps the row in editing, so the librarian corrects it there.
    auto refuse = [this, row](const QString& message) {
        if (!rows_.isEditing() && row == rows_.currentIndex())
            rows_.edit();
        if (onRefused)
            onRefused(message);
        return false;
    };
    // The column's type in the database decides how the text is read and what fits.
    const std::optional<db::ColumnType> type = rows_.columnType(column.field);
    QString text = value.toString().trimmed();
    QVariant stored;
    if (column.isNumeric || (type && (type->isWholeNumberStorage() || type->kind == db::ColumnType::Kind::Float))) {
        const auto parsed = db::parseNumber(text, type, column.title);
        if (!parsed.error.isEmpty())
            return refuse(parsed.error);
        stored = parsed.value;
    } else if (type && type->isDate()) {
        if (!text.isEmpty()) {
            const QDate date = db::datetext::parse(text);
            if (!date.isValid())
                return refuse(QStringLiteral("Hibás dátum (%1): %2").arg(db::fieldName(column.title), text));
            stored = date;
        }
    } else {
        text = value.toString();
        // A column declared shorter than its table column keeps its first characters, as an
        // editor limited to that length would; the table's own width is checked below.
        if (column.length > 0)
            text = text.left(column.length);
        if (type) {
            const QString message = db::checkFits(*type, text, column.title);
            if (!message.isEmpty())
                return refuse(message);
        }
        if (!text.isEmpty())
            stored = text;
    }
    if (rows_.isEditing() && row != editingRow()) {
        if (!onPost || !onPost())
            return false;
    }
    if (!rows_.isEditing() && row != rows_.currentIndex())
        rows_.setCurrentIndex(row);
    const QVariant old = row == editingRow() ? rows_.value(column.field) : rows_.valueAt(row, column.field);
    if (old.isNull() == stored.isNull() && report::formatValue(old) == report::formatValue(stored))
        return true;
    rows_.setValue(column.field, stored);
    editedHere_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------

RowSetGrid::RowSetGrid(AppContext& context, db::RowSet& rows, QList<GridColumn> columns, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , rows_(rows)
{
    model_ = new RowSetModel(rows, std::move(columns), this);
    model_->onRefused = [this](const QString& text) { context_.dialogs.warning(text); };
    model_->onPost = [this] { return save(); };
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("grid"));
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(22);
    view_->verticalHeader()->setFixedWidth(18);
    // A cell editor opens when the librarian types, double-clicks, presses F2 or clicks the
    // current cell again — not whenever the current cell moves: an editor opened by moving would
    // take the focus away from the grid and from the window's own fields on every reload.
    view_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    for (int c = 0; c < model_->gridColumns().size(); ++c)
        view_->setColumnWidth(c, model_->gridColumns().at(c).width);
    view_->horizontalHeader()->setStretchLastSection(true);

    bar_ = new QHBoxLayout;
    bar_->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar_);
    layout->addWidget(view_, 1);
    bar_->addStretch();

    connections_ << connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { currentRowChanged(current.row()); });
    connections_ << connect(&rows_, &db::RowSet::currentChanged, this, &RowSetGrid::syncSelection);
    connections_ << connect(&rows_, &db::RowSet::reloaded, this, &RowSetGrid::syncSelection);
    connections_ << connect(&rows_, &db::RowSet::stateChanged, this, &RowSetGrid::syncSelection);
}

RowSetGrid::~RowSetGrid()
{
    // The view, its open cell editor and the model are destroyed after this body, by QWidget's
    // destructor, when this grid's own part is gone already: what the view and the row set signal
    // while they are torn down (an editor closing, the current row moving) must not reach this
    // grid any more. Unsaved text was asked about before (keepChanges); an editor still open is
    // closed without handing its text over.
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    model_->onRefused = nullptr;
    model_->onPost = nullptr;
    const QModelIndex index = view_->currentIndex();
    if (QWidget* editor = view_->indexWidget(index))
        emit view_->itemDelegateForIndex(index)->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QPushButton* RowSetGrid::addButton(Action action, const QString& caption, const QString& objectName)
{
    static const char* names[] = { "btnFirst", "btnPrevious", "btnNext", "btnLast", "btnAppend", "btnDelete", "btnSave",
        "btnCancel", "btnPrint", "btnPreview" };
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName.isEmpty() ? QLatin1String(names[int(action)]) : objectName);
    button->setAutoDefault(false);
    bar_->insertWidget(bar_->count() - 1, button);
    connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
    return button;
}

void RowSetGrid::commitOpenEditor()
{
    // Done through the delegate rather than by moving the focus: a window that is not the active
    // one gets no focus-out, and the typed text would stay in the editor, outside the row.
    const QModelIndex index = view_->currentIndex();
    QWidget* editor = view_->indexWidget(index); // the open editor; the grid sets no other widgets
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = view_->itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void RowSetGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is known once the grid is shown: grids are built before their page is put in a
    // tab, a dialog or a workspace window. In the workspace it is the widget a workspace frame
    // shows: the frame's close box closes that widget first, and "Kilépés" closes it directly.
    QWidget* shownIn = window();
    for (QWidget* w = this; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            shownIn = w;
            break;
        }
    if (shownIn == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = shownIn;
    if (shownIn != this)
        shownIn->installEventFilter(this);
}

bool RowSetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        // Escape closes a dialog without a close event; in a cell editor it only undoes the cell
        // and never reaches the dialog.
        const bool escape = event->type() == QEvent::KeyPress && qobject_cast<QDialog*>(watchedWindow_)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
        if (event->type() == QEvent::Close || escape) {
            // Only a row edited in this grid's cells is asked about here. Values a form or the
            // window's code put into the same row set are the window's own question: answering
            // here would store the row without what is still typed in the form.
            commitOpenEditor();
            if (model_->editedHere() && rows_.isModified() && !keepChanges()) {
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool RowSetGrid::keepChanges()
{
    commitOpenEditor();
    if (!platform::keepChanges(context_.dialogs, rows_.isModified(), [this] { return save(); }))
        return false;
    if (rows_.isEditing())
        rows_.cancel();
    return true;
}

void RowSetGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
}

bool RowSetGrid::run(Action action)
{
    commitOpenEditor();
    view_->setFocus();
    switch (action) {
    case Action::First:
    case Action::Previous:
    case Action::Next:
    case Action::Last: {
        if (rows_.isEditing() && rows_.isModified() && !save())
            return false;
        if (action == Action::First)
            return rows_.first();
        if (action == Action::Last)
            return rows_.last();
        return action == Action::Next ? rows_.next() : rows_.previous();
    }
    case Action::Append:
        append();
        return true;
    case Action::Delete:
        return remove();
    case Action::Save:
        return save();
    case Action::Cancel:
        rows_.cancel();
        return true;
    case Action::Print:
        return context_.printer().print(printDocument(), true);
    case Action::Preview:
        context_.printer().preview(printDocument());
        return true;
    }
    return false;
}

bool RowSetGrid::save()
{
    if (!rows_.isEditing())
        return true;
    try {
        if (beforeSave_)
            beforeSave_(rows_);
        rows_.apply();
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

void RowSetGrid::append()
{
    if (rows_.isEditing() && rows_.isModified() && !save())
        return;
    rows_.append();
    const QModelIndex cell = model_->index(model_->editingRow(), 0);
    view_->setCurrentIndex(cell);
    view_->scrollTo(cell);
}

bool RowSetGrid::remove()
{
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        return true;
    }
    if (rows_.currentIndex() < 0)
        return false;
    if (beforeDelete_ && !beforeDelete_(rows_))
        return false;
    if (confirmDelete_ && !context_.dialogs.confirmDelete())
        return false;
    try {
        rows_.remove();
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

report::Document RowSetGrid::printDocument() const
{
    QStringList headings;
    for (const GridColumn& c : model_->gridColumns())
        headings << c.title;
    QList<QStringList> cells;
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model_->columnCount(); ++c)
            row << model_->text(r, c);
        cells << row;
    }
    return report::grid(headings, cells, title_);
}

void RowSetGrid::syncSelection()
{
    if (syncing_)
        return;
    const int row = rows_.isEditing() ? model_->editingRow() : rows_.currentIndex();
    if (row < 0 || row == view_->currentIndex().row())
        return;
    syncing_ = true;
    view_->setCurrentIndex(model_->index(row, std::max(0, view_->currentIndex().column())));
    syncing_ = false;
}

void RowSetGrid::currentRowChanged(int row)
{
    if (syncing_ || row < 0)
        return;
    if (rows_.isEditing() && row != model_->editingRow()) {
        const bool ok = rows_.isModified() ? save() : (rows_.cancel(), true);
        if (!ok) {
            syncing_ = true;
            view_->setCurrentIndex(model_->index(model_->editingRow(), 0));
            syncing_ = false;
            return;
        }
    }
    if (!rows_.isEditing() && row < rows_.count())
        rows_.setCurrentIndex(row);
}

} // namespace zentar::platform
