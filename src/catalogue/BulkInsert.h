#pragma once

#include "db/Prepared.h"

namespace zentar::catalogue {

// One insert statement prepared once and run for many rows (reference tables, loaded files).
// Meant to run inside a db::Transaction: a failing row throws db::DbError.
using BulkInsert = db::Prepared;

} // namespace zentar::catalogue
