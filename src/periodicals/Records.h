#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zentar::db {
class RowSet;
}

// What the record classes of the periodicals screen share.
namespace zentar::periodicals {

// Who saves and when: the stamps a save writes.
struct Stamp {
    QString librarian;
    QDate today;
};

// What a search or a step found: the count label's number and, when the search could not run, a
// message for the librarian.
struct Outcome {
    int count = 0;
    QString message;
};

// A key typed into a search field: a whole number that fits a key column, or nothing.
std::optional<int> typedKey(const QString& text);

// The current row of `rows` (its edit buffer while editing), column by column.
QVariantMap currentValues(const db::RowSet& rows);

// Opens `rows` on no row of `table` (a closed data set that still knows its columns).
void closeRows(db::RowSet& rows, const QString& table);

// Runs `prepare` (index rows, keys) and then `change` (the row set's apply or remove) in one
// transaction. When the transaction fails after the row set took the change, the row set is read
// again, so it never shows a row the database does not hold; a failure before leaves the row set
// and its edit buffer as they were, so nothing typed is lost.
void writeInTransaction(
    db::Connection& db, db::RowSet& rows, const std::function<void()>& prepare, const std::function<void()>& change);

} // namespace zentar::periodicals
