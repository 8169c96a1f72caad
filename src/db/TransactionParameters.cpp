#include "db/TransactionParameters.h"

#include <ibase.h>

#include <cstdarg>

namespace zentar::db {

namespace {

// Read committed (each statement sees what other workstations have committed, so a key allocated
// again after a clash is really new), record versions (a read never waits for a writer), and a
// write that meets a row another transaction holds waits at most kLockTimeoutSeconds.
const char kParameters[] = {
    isc_tpb_version3,
    isc_tpb_write,
    isc_tpb_read_committed,
    isc_tpb_rec_version,
    isc_tpb_wait,
    isc_tpb_lock_timeout,
    1,
    char(kLockTimeoutSeconds),
};

// One database of a multi-database start, as the client library's isc_start_multiple reads it.
struct TransactionTarget {
    isc_db_handle* database;
    int parameterLength;
    const char* parameters;
};

} // namespace

QByteArray transactionParameters()
{
    return QByteArray(kParameters, int(sizeof kParameters));
}

} // namespace zentar::db

#if defined(__unix__)
// Qt's Firebird driver starts every transaction (its own around each statement and the one of
// QSqlDatabase::transaction()) with isc_start_transaction and no parameters, which means snapshot
// isolation and an endless wait. This definition takes the call's place in the program (the
// executable's symbol comes before the client library's): a start without parameters gets the
// parameters above; one that names its own keeps them.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(
    ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    constexpr int kMaxDatabases = 16;
    zentar::db::TransactionTarget targets[kMaxDatabases];
    if (count < 1 || count > kMaxDatabases) {
        status[0] = isc_arg_gds;
        status[1] = isc_bad_teb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        targets[i].database = va_arg(args, isc_db_handle*);
        targets[i].parameterLength = va_arg(args, int);
        targets[i].parameters = va_arg(args, const char*);
        if (targets[i].parameterLength == 0 || !targets[i].parameters) {
            targets[i].parameterLength = int(sizeof zentar::db::kParameters);
            targets[i].parameters = zentar::db::kParameters;
        }
    }
    va_end(args);
    return isc_start_multiple(status, transaction, count, targets);
}
#endif
