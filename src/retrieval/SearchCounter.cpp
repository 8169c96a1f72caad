#include "retrieval/SearchCounter.h"

#include "db/Connection.h"

namespace zentar::retrieval {

void countSearch(db::Connection& db, const QDate& day, bool byLibrarian)
{
    const QString column = byLibrarian ? QStringLiteral("kerkt") : QStringLiteral("keresolv");
    db::Transaction transaction(db);
    if (db.scalar(QStringLiteral("select count(*) from keresstat where datum = ?"), { day }).toInt() == 0) {
        db.exec(QStringLiteral("insert into keresstat (datum, keresolv, kerkt) values (?, ?, ?)"),
            { day, byLibrarian ? 0 : 1, byLibrarian ? 1 : 0 });
    } else {
        // The table has no key: the day's first row takes the count, so a day never counts twice.
        db.exec(QStringLiteral("update keresstat set %1 = coalesce(%1, 0) + 1 where rdb$db_key = "
                               "(select first 1 rdb$db_key from keresstat where datum = ?)")
                    .arg(column),
            { day });
    }
    transaction.commit();
}

} // namespace zentar::retrieval
