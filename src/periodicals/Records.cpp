/*
 * Helpers the periodicals record classes share: reading a typed key, opening a row set on no rows,
 * and a delete wrapped in one transaction.
 */
#include "periodicals/Records.h"

#include "db/RowSet.h"

#include <limits>

namespace zentar::periodicals {

std::optional<int> typedKey(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    // The text is read as 64 bits first, so " 3000000000 " fails instead of wrapping round; blanks
    // around the number are trimmed.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

void closeRows(db::RowSet& rows, const QString& table)
{
    rows.setSelect(QStringLiteral("select * from %1 where 1 = 0").arg(table));
    rows.open();
}

void removeInTransaction(db::Connection& db, db::RowSet& rows, const std::function<void()>& prepare)
{
    bool removed = false;
    try {
        db::Transaction transaction(db);
        prepare();
        rows.remove();
        removed = true;
        transaction.commit();
    } catch (...) {
        // A refresh is needed only once remove() has dropped the row.
        if (removed)
            rows.refresh();
        throw;
    }
}

} // namespace zentar::periodicals
