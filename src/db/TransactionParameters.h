#pragma once

#include <QByteArray>

namespace zentar::db {

// How long a write waits for a row (or key) that another workstation's transaction holds before
// it fails with the engine's lock time-out.
inline constexpr int kLockTimeoutSeconds = 10;

// The transaction parameter block every transaction of the program starts with: read committed
// with record versions, read-write, waiting at most kLockTimeoutSeconds for a lock.
QByteArray transactionParameters();

} // namespace zentar::db
