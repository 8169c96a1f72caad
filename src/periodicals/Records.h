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

// Opens `rows` on no row of `table` (a closed data set that still knows its columns).
void closeRows(db::RowSet& rows, const QString& table);

// Runs `prepare` (the rows that go with the current row) and then deletes the current row of
// `rows`, in one transaction. When the transaction fails after the row set dropped the row, the row
// set is read again, so it never hides a row the database still holds.
void removeInTransaction(db::Connection& db, db::RowSet& rows, const std::function<void()>& prepare);

} // namespace zentar::periodicals
