#pragma once

#include "db/Connection.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zentar::db {

// The rows of one select, a current row, and the insert / update / delete statements that write
// them back. Statements name their parameters after columns (":nev") and old values as
// ":old_<column>" (the row as it was read), so an update can change a key. Every apply commits
// at once (unless the connection is inside a Transaction). A save that writes more than the row
// (index rows, a register line) passes those writes to apply(): they run in the row's own
// transaction, and the row set takes the row over only once everything is committed. Before
// writing, every value is checked against its column's type in the database (text length, number
// range): a value that does not fit throws a DbError with a Hungarian message naming the field
// (setCaption), nothing is written.
//
// Several workstations: an update first compares the row as it was read with the row as stored
// now (the columns the update writes); when another workstation has changed or deleted it, the
// save is refused with RowChanged and nothing is written. A new row whose key came from nextKey
// gets that key checked again under the key lock, and a fresh one when another workstation has
// taken it meanwhile; a write that still clashes on a key is run again with keys allocated afresh.
//
//   RowSet readers(db);
//   readers.setSelect("select * from kvtaros where lower(nev) like ? order by nev", {likePrefix(text)});
//   readers.setUpdateSql("update kvtaros set kod=:kod, nev=:nev where kod=:old_kod");
//   readers.open();
//   readers.setValue("kod", "NEW");   // starts editing the current row
//   readers.apply();
class RowSet : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Insert, Edit };

    explicit RowSet(Connection& connection, QObject* parent = nullptr);

    void setSelect(const QString& sql, const Params& params = {});
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setUpdateSql(const QString& sql) { updateSql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }

    // Runs the select; the first row becomes current (or none when empty).
    void open();
    // Runs the select again and keeps the current position where it can.
    void refresh();
    // Drops the edit buffer and reads the current row as stored now (a row deleted meanwhile
    // leaves the rows held); the rows of the select are not read again.
    void reloadCurrent();
    bool isOpen() const { return open_; }

    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentIndex() const { return current_; }
    bool setCurrentIndex(int index);
    bool first() { return setCurrentIndex(0); }
    bool last() { return setCurrentIndex(count() - 1); }
    bool next();
    bool previous();
    bool atFirst() const { return current_ <= 0; }
    bool atLast() const { return current_ >= count() - 1; }

    // Columns of the select, lower case, in order (known after open()).
    const QStringList& columns() const { return columns_; }
    // The current row's value (the edit buffer while inserting or editing).
    QVariant value(const QString& column) const;
    QVariant valueAt(int row, const QString& column) const;
    const QVariantMap& rowAt(int row) const { return rows_.at(row); }

    State state() const { return state_; }
    bool isEditing() const { return state_ != State::Browse; }
    bool isModified() const { return modified_; }

    // Starts a new row (every column null); apply() inserts it after the last row.
    void append();
    // Starts editing the current row. Does nothing while already inserting or editing.
    void edit();
    // Sets a value of the edit buffer; on a browsed current row it starts editing first.
    void setValue(const QString& column, const QVariant& value);
    // Writes the buffer with the insert or update statement; back to browsing.
    void apply();
    // Writes the buffer and then runs `alongside` with the written row, both in one transaction.
    // When either throws, nothing is written, the exception goes on and the buffer stays in edit
    // (the rows held are those read before), so the librarian can correct it and save again.
    void apply(const std::function<void(const QVariantMap& row)>& alongside);
    // Drops the buffer; back to browsing.
    void cancel();
    // Deletes the current row with the delete statement.
    void remove();

    // The table the insert / update statements write (else the select's first table), lower case.
    QString table() const;
    // The type of a column of that table from the database's metadata; nothing when unknown.
    std::optional<ColumnType> columnType(const QString& column) const;
    // The name a message gives a column ("Leltári szám:"); forms and grids set their captions.
    void setCaption(const QString& column, const QString& caption);
    QString caption(const QString& column) const;
    // A Hungarian message naming the first value of the buffer that does not fit its column
    // (text too long, number out of range); empty when all fit. apply() refuses such a buffer.
    QString invalidValue() const;

    // The messages of a save refused because another workstation changed or deleted the row.
    static QString changedElsewhereMessage();
    static QString deletedElsewhereMessage();

signals:
    void currentChanged(int index);
    void stateChanged(zentar::db::RowSet::State state);
    void valueChanged(const QString& column);
    void modifiedChanged(bool modified);
    void reloaded();

private:
    void load();
    void dropBuffer();
    void execWrite(const QString& sql, const QVariantMap& values, const QVariantMap& old);
    void write(const std::function<void(const QVariantMap& row)>& alongside);
    void claimAllocatedKeys();
    // The stored row (the columns read straight from the written table), found by the update
    // statement's where clause with `values` as the old values; nothing when it is gone, and an
    // empty map when the row set cannot tell.
    std::optional<QVariantMap> storedRow(const QVariantMap& values);
    void refuseWhenChangedElsewhere();
    void setState(State state);
    void setModified(bool modified);

    Connection& connection_;
    QString selectSql_;
    Params selectParams_;
    QString insertSql_;
    QString updateSql_;
    QString deleteSql_;
    QStringList columns_;
    QStringList tableColumns_; // columns of the select read straight from table()
    QList<QVariantMap> rows_;
    QVariantMap buffer_;
    int current_ = -1;
    State state_ = State::Browse;
    bool modified_ = false;
    bool open_ = false;
    QHash<QString, QString> captions_;
};

// The names of a statement's ":name" parameters, in order of first appearance (quotes skipped).
QStringList namedParameters(const QString& sql);

} // namespace zentar::db
