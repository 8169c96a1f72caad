#pragma once

#include <QDate>

namespace zentar::db {
class Connection;
}

namespace zentar::retrieval {

// Adds one catalogue search to the day's row of `keresstat` (created when the day has none):
// `kerkt` for a search by a logged-in librarian, `keresolv` for one by a reader. The circulation
// statistics read these counts.
void countSearch(db::Connection& db, const QDate& day, bool byLibrarian);

} // namespace zentar::retrieval
