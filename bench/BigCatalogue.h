#pragma once

#include "db/Connection.h"

// A large catalogue for the timing programs: 100,000 records of mixed document types, 150,000
// copies (half of the records have two), one inventory-book line per copy, and the author and
// title index rows, with Hungarian names and titles from a fixed random seed.
namespace zentar::bench {

inline constexpr int kRecords = 100000;

// Builds the catalogue into an empty database (about 2 minutes); does nothing when the database
// already holds it.
void ensureCatalogue(db::Connection& db);

} // namespace zentar::bench
