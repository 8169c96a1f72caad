/*
 * Keeps the rows of a select in memory as maps keyed by lower-case column names, with one current
 * row and an edit buffer. edit or append fills the buffer, setValue changes it, and apply writes
 * it through the insert or update statement's named parameters in a transaction. It then copies
 * the stored result back into the rows. Before an update, storedRow re-reads the row through the
 * update's where clause and compares it with the loaded values, refusing with RowChanged when
 * another writer got there first. setSelect and the write statements must be set before open, and
 * the signals fire only on real changes.
 */
#include "db/RowSet.h"

#include "db/Keys.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace zentar::db {

// Scans for ":name" outside single-quoted literals and returns each name once, in order of first
// appearance: "set a=:a where id=:old_id and x=':y'" gives a and old_id. A colon not followed by a
// letter, digit or underscore is skipped.
QStringList namedParameters(const QString& sql)
{
    QStringList names;
    bool inQuote = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote || c != QLatin1Char(':'))
            continue;
        int end = i + 1;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
            ++end;
        if (end > i + 1) {
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name))
                names << name;
            // Resume right after the name, since the loop's increment adds one.
            i = end - 1;
        }
    }
    return names;
}

namespace {

// The condition of an update statement ("kod=:old_kod" of "update ... where kod=:old_kod").
QString whereClause(const QString& updateSql)
{
    // The last whole-word "where" is used, so a where inside a subquery of the set list is passed
    // over; no where gives an empty condition.
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    auto it = where.globalMatch(updateSql);
    while (it.hasNext())
        at = it.next().capturedEnd();
    return at < 0 ? QString() : updateSql.mid(at).trimmed();
}

// Two nulls are equal and a null never equals a non-null, whatever type each QVariant carries.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

QString RowSet::changedElsewhereMessage()
{
    return QStringLiteral("Ezt a rekordot a betöltése óta máshol (egy másik munkahelyen vagy ablakban) "
                          "módosították. A módosításai nem lettek mentve, hogy a másik változtatás ne vesszen el.");
}

QString RowSet::deletedElsewhereMessage()
{
    return QStringLiteral("Ezt a rekordot a betöltése óta máshol (egy másik munkahelyen vagy ablakban) "
                          "törölték. A módosításai nem lettek mentve.");
}

RowSet::RowSet(Connection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
}

void RowSet::setSelect(const QString& sql, const Params& params)
{
    selectSql_ = sql;
    selectParams_ = params;
}

void RowSet::load()
{
    QSqlQuery query = connection_.exec(selectSql_, selectParams_);
    columns_.clear();
    tableColumns_.clear();
    const QString target = table();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        columns_ << record.fieldName(i).toLower();
        // Only columns the driver reports as coming from the written table are kept for reading
        // back, so joined or computed columns are never selected from it by storedRow.
        if (!target.isEmpty() && record.field(i).tableName().trimmed().toLower() == target)
            tableColumns_ << columns_.last();
    }
    rows_.clear();
    const RowMapper mapper(columns_);
    while (query.next())
        rows_ << mapper.map(query);
    open_ = true;
}

void RowSet::dropBuffer()
{
    // Without currentChanged: a listener that reacts to "no current row" (a form starting a new
    // row) must not run between the drop and the reload, or it would edit the reloaded rows.
    if (!isEditing())
        return;
    buffer_.clear();
    setState(State::Browse);
    setModified(false);
}

void RowSet::open()
{
    dropBuffer();
    load();
    // The first row becomes current, or -1 when the select returned none.
    current_ = rows_.isEmpty() ? -1 : 0;
    emit reloaded();
    emit currentChanged(current_);
}

void RowSet::refresh()
{
    dropBuffer();
    const int old = current_;
    load();
    // The old position is kept where possible: current 7 with 5 rows now loaded becomes 4.
    current_ = rows_.isEmpty() ? -1 : qBound(0, old, count() - 1);
    emit reloaded();
    emit currentChanged(current_);
}

void RowSet::reloadCurrent()
{
    // A new row has nothing stored to reload, so it is just discarded.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    dropBuffer();
    if (current_ < 0 || current_ >= count())
        return;
    const auto stored = storedRow(rows_.at(current_));
    // A row gone from the table is dropped from the set, and the current index moves back when it
    // was the last. Otherwise only the columns storedRow returns are replaced; an empty map leaves
    // the row as loaded.
    if (!stored) {
        rows_.removeAt(current_);
        if (current_ >= count())
            current_ = count() - 1;
    } else {
        for (auto it = stored->cbegin(); it != stored->cend(); ++it)
            rows_[current_].insert(it.key(), it.value());
    }
    emit currentChanged(current_);
}

bool RowSet::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    // Moving, even to the same row, discards unsaved typing.
    if (isEditing())
        cancel();
    if (index != current_) {
        current_ = index;
        emit currentChanged(current_);
    }
    return true;
}

bool RowSet::next()
{
    return current_ + 1 < count() && setCurrentIndex(current_ + 1);
}

bool RowSet::previous()
{
    return current_ > 0 && setCurrentIndex(current_ - 1);
}

QVariant RowSet::value(const QString& column) const
{
    const QString key = column.toLower();
    // While editing, reads come from the buffer so a form sees its own typed values; a column not
    // in the buffer gives an invalid QVariant.
    if (isEditing())
        return buffer_.value(key);
    if (current_ < 0 || current_ >= count())
        return {};
    return rows_.at(current_).value(key);
}

QVariant RowSet::valueAt(int row, const QString& column) const
{
    if (row < 0 || row >= count())
        return {};
    return rows_.at(row).value(column.toLower());
}

void RowSet::append()
{
    if (isEditing())
        cancel();
    buffer_.clear();
    // Every loaded column starts as null; current_ does not move until apply adds the row.
    for (const QString& column : columns_)
        buffer_.insert(column, QVariant());
    setState(State::Insert);
    setModified(false);
}

void RowSet::edit()
{
    // A second edit keeps the typed values; without a current row the state stays Browse.
    if (isEditing() || current_ < 0)
        return;
    buffer_ = rows_.at(current_);
    setState(State::Edit);
    setModified(false);
}

void RowSet::setValue(const QString& column, const QVariant& value)
{
    if (!isEditing())
        edit();
    // edit() cannot start without a current row, so setValue refuses there.
    if (!isEditing())
        throw DbError(QStringLiteral("Nincs aktuális rekord."));
    const QString key = column.toLower();
    // A value equal by QVariant comparison still counts as a change when only one side is null, so
    // clearing a field to null is not lost.
    if (buffer_.contains(key) && buffer_.value(key) == value && buffer_.value(key).isNull() == value.isNull())
        return;
    buffer_.insert(key, value);
    setModified(true);
    emit valueChanged(key);
}

QString RowSet::table() const
{
    // The target is the table named by the insert statement, then by the update statement, then
    // the first "from" of the select, lower-cased; "update or insert into T ..." gives "t", and no
    // match gives an empty string.
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:update\\s+or\\s+insert\\s+into|insert\\s+into|update)\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(
        QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$]*)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString* sql : { &insertSql_, &updateSql_ }) {
        const auto match = write.match(*sql);
        if (match.hasMatch())
            return match.captured(1).toLower();
    }
    const auto match = from.match(selectSql_);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

std::optional<ColumnType> RowSet::columnType(const QString& column) const
{
    return connection_.columnType(table(), column);
}

void RowSet::setCaption(const QString& column, const QString& caption)
{
    captions_.insert(column.toLower(), caption);
}

QString RowSet::caption(const QString& column) const
{
    // Without a caption, the lower-case column name is shown.
    return captions_.value(column.toLower(), column.toLower());
}

QString RowSet::invalidValue() const
{
    if (!isEditing())
        return {};
    const QString target = table();
    if (target.isEmpty())
        return {};
    // Only the values the statement writes; a column of the select it does not name is not checked.
    for (const QString& name : namedParameters(state_ == State::Insert ? insertSql_ : updateSql_)) {
        const QString column = name.toLower();
        if (column.startsWith(QLatin1String("old_")) || !buffer_.contains(column))
            continue;
        if (const auto type = connection_.columnType(target, column)) {
            const QString message = checkFits(*type, buffer_.value(column), caption(column));
            if (!message.isEmpty())
                return message;
        }
    }
    return {};
}

void RowSet::execWrite(const QString& sql, const QVariantMap& values, const QVariantMap& old)
{
    NamedParams params;
    for (const QString& name : namedParameters(sql)) {
        // ":old_x" binds the old row's x and any other ":x" the new value's x; a missing column
        // binds an invalid, that is null, value.
        if (name.startsWith(QLatin1String("old_"), Qt::CaseInsensitive))
            params.insert(name, old.value(name.mid(4).toLower()));
        else
            params.insert(name, values.value(name.toLower()));
    }
    connection_.execNamed(sql, params);
}

void RowSet::apply()
{
    apply({});
}

void RowSet::apply(const std::function<void(const QVariantMap& row)>& alongside)
{
    // Validation happens before any statement runs, so a value that does not fit writes nothing.
    const QString invalid = invalidValue();
    if (!invalid.isEmpty())
        throw DbError(invalid);
    if (state_ == State::Insert) {
        if (insertSql_.isEmpty())
            throw DbError(QStringLiteral("Ehhez az adathalmazhoz nincs beszúró utasítás."));
    } else if (state_ == State::Edit) {
        if (updateSql_.isEmpty())
            throw DbError(QStringLiteral("Ehhez az adathalmazhoz nincs módosító utasítás."));
    } else {
        // Browse state has nothing to save and is not an error.
        return;
    }
    // write may replace allocated keys in the buffer and copy stored values into it, so the typed
    // buffer is kept to be put back if it fails.
    const QVariantMap typed = buffer_;
    try {
        write(alongside);
    } catch (...) {
        buffer_ = typed; // keys allocated again for a write that failed are not kept
        throw;
    }
    // On success the new row goes to the end and becomes current, or the edited row replaces the
    // loaded one; that row is what the next update is compared with.
    if (state_ == State::Insert) {
        rows_ << buffer_;
        current_ = count() - 1;
    } else {
        rows_[current_] = buffer_;
    }
    buffer_.clear();
    setState(State::Browse);
    setModified(false);
    emit currentChanged(current_);
}

void RowSet::write(const std::function<void(const QVariantMap& row)>& alongside)
{
    for (int attempt = 1;; ++attempt) {
        Transaction transaction(connection_);
        try {
            // An insert re-checks its allocated keys first; an update first refuses when the row
            // changed since it was loaded.
            if (state_ == State::Insert) {
                claimAllocatedKeys();
                execWrite(insertSql_, buffer_, {});
            } else {
                refuseWhenChangedElsewhere();
                execWrite(updateSql_, buffer_, rows_.at(current_));
            }
            // Writes alongside run in the same transaction, so they commit or vanish together with
            // the row.
            if (alongside)
                alongside(buffer_);
            // What is stored now (what the statements and the writes alongside made of the row) is
            // what the next save compares with.
            if (const auto stored = storedRow(buffer_); stored && !stored->isEmpty()) {
                for (auto it = stored->cbegin(); it != stored->cend(); ++it)
                    buffer_.insert(it.key(), it.value());
            }
            transaction.commit();
            // Allocations the committed row used are forgotten, so claimAllocatedKeys no longer
            // treats those values as pending keys.
            if (state_ == State::Insert) {
                for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
                    const KeyAllocation* allocation = connection_.lastKey(table(), it.key());
                    if (allocation && it.value().toLongLong() == allocation->value)
                        connection_.forgetKey(allocation->table, allocation->column);
                }
            }
            return;
        } catch (const DbError& error) {
            if (attempt >= kKeyAttempts || !isKeyClash(error))
                throw;
            // Another workstation took a key meanwhile: the savepoint goes, keys are allocated again.
        }
    }
}

// For each buffered value equal to the connection's last allocation for this table and column, the
// key lock is taken and the table is searched for a row already holding that key. The search stays
// within the allocation's condition. When one exists, a new key is allocated and valueChanged
// tells the form: allocated 42 and another workstation inserted 42, so nextKey now gives 43.
void RowSet::claimAllocatedKeys()
{
    const QString target = table();
    for (auto it = buffer_.begin(); it != buffer_.end(); ++it) {
        const KeyAllocation* allocation = connection_.lastKey(target, it.key());
        bool isNumber = false;
        const qlonglong value = it.value().toLongLong(&isNumber);
        if (!allocation || !isNumber || value != allocation->value)
            continue;
        // The key was allocated before this transaction: under the key lock nobody else allocates,
        // so a key still free now stays free until the commit.
        lockKeys(connection_);
        QString sql = QStringLiteral("select first 1 1 from %1 where %2 = ?").arg(target, it.key());
        Params params { value };
        if (!allocation->condition.isEmpty()) {
            sql += QStringLiteral(" and (%1)").arg(allocation->condition);
            params += allocation->params;
        }
        // scalar gives an invalid QVariant when no row matched, so the key is still free.
        if (!connection_.scalar(sql, params).isValid())
            continue;
        // A copy, because nextKey records a new allocation that may replace the one the pointer
        // refers to.
        const KeyAllocation again = *allocation;
        it.value() = nextKey(connection_, again.table, again.column, again.condition, again.params);
        emit valueChanged(it.key());
    }
}

// Reads the table's columns for the row the update's where clause names, binding ":old_x" and ":x"
// from the given values alike. It returns nullopt when no row matches, meaning the row was
// deleted. It returns an empty map when there is nothing to compare: no where clause, no target
// table, no column of a known type, or more than one matching row.
std::optional<QVariantMap> RowSet::storedRow(const QVariantMap& values)
{
    const QString where = whereClause(updateSql_);
    const QString target = table();
    QStringList columns;
    for (const QString& column : tableColumns_) {
        // Only columns the connection knows a type for are selected, which excludes anything not
        // really in the table.
        if (connection_.columnType(target, column))
            columns << column;
    }
    if (where.isEmpty() || target.isEmpty() || columns.isEmpty())
        return QVariantMap();
    const QString sql = QStringLiteral("select %1 from %2 where %3").arg(columns.join(QLatin1Char(',')), target, where);
    NamedParams params;
    for (const QString& name : namedParameters(sql)) {
        const QString column = name.toLower();
        params.insert(name, values.value(column.startsWith(QLatin1String("old_")) ? column.mid(4) : column));
    }
    QSqlQuery query = connection_.execNamed(sql, params);
    if (!query.next())
        return std::nullopt;
    QVariantMap row = RowMapper(columns).map(query); // the row set's column names are lower case
    if (query.next())
        return QVariantMap(); // the condition does not name one row: nothing to compare
    return row;
}

void RowSet::refuseWhenChangedElsewhere()
{
    // The comparison uses the row as loaded, not the typed buffer, so the user's own edits never
    // count as a change elsewhere.
    const QVariantMap& loaded = rows_.at(current_);
    const auto stored = storedRow(loaded);
    // The reload may run after this row set is destroyed; the guarded pointer turns it into a
    // no-op then.
    QPointer<RowSet> self(this);
    const auto reload = [self] {
        if (self)
            self->reloadCurrent();
    };
    if (!stored)
        throw RowChanged(deletedElsewhereMessage(), reload);
    // The columns this save writes: a change of another column elsewhere is kept by the update.
    for (const QString& name : namedParameters(updateSql_)) {
        const QString column = name.toLower();
        // Columns missing from either side cannot be compared and are skipped.
        if (column.startsWith(QLatin1String("old_")) || !stored->contains(column) || !loaded.contains(column))
            continue;
        if (!sameValue(loaded.value(column), stored->value(column)))
            throw RowChanged(changedElsewhereMessage(), reload);
    }
}

void RowSet::cancel()
{
    if (!isEditing())
        return;
    // currentChanged lets views show the stored values again in place of the discarded typing.
    buffer_.clear();
    setState(State::Browse);
    setModified(false);
    emit currentChanged(current_);
}

void RowSet::remove()
{
    // A row not yet inserted has nothing to delete.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (current_ < 0)
        return;
    if (deleteSql_.isEmpty())
        throw DbError(QStringLiteral("Ehhez az adathalmazhoz nincs törlő utasítás."));
    const QVariantMap row = rows_.at(current_);
    // The loaded row binds both ":x" and ":old_x" names of the delete statement.
    execWrite(deleteSql_, row, row);
    rows_.removeAt(current_);
    // Removing the last row moves the current row back one; an emptied set ends at -1.
    if (current_ >= count())
        current_ = count() - 1;
    emit currentChanged(current_);
}

void RowSet::setState(State state)
{
    // The signal fires only on a real change of state.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

void RowSet::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

} // namespace zentar::db
