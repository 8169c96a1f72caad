#pragma once

#include "db/Connection.h"

#include <functional>

namespace zentar::db {

// A new integer key: "select max(column) from table [where condition]" plus 1, or 1 when there is
// no positive key. `condition` may hold "?" placeholders bound from `params` (registers numbered
// per year take the maximum within the year this way). Table and column are program constants.
//
// Several workstations may allocate at the same moment. Inside a Transaction the allocation first
// takes the database's key lock (lockKeys), which it holds until the transaction ends: another
// workstation allocating meanwhile waits for the commit and then sees the rows written, so keys
// allocated and written in one transaction never clash. The connection remembers each allocation
// (Connection::lastKey): RowSet::apply re-checks an allocated key under the lock before it inserts
// and allocates again when another workstation has taken it meanwhile.
int nextKey(Connection& connection, const QString& table, const QString& column,
            const QString& condition = {}, const Params& params = {});

// Takes the key lock of the database for the rest of the open Transaction (nothing outside one,
// or in a database without the lock table). Waits while another workstation's transaction holds
// it, at most the lock time-out.
void lockKeys(Connection& connection);

// True when `error` is the engine refusing a row whose primary or unique key another row has;
// `table` (lower case) receives the table it names.
bool isKeyClash(const DbError& error, QString* table = nullptr);

// Runs `write` (which allocates its keys with nextKey and writes its rows) in a savepoint of its
// own; when a write clashes on a key, the savepoint is rolled back and `write` runs again with keys
// allocated afresh, at most kKeyAttempts times in all. Other errors pass unchanged.
inline constexpr int kKeyAttempts = 5;
void writeWithNewKeys(Connection& connection, const std::function<void()>& write);

} // namespace zentar::db
