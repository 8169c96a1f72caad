#include "periodicals/Records.h"

#include "db/RowSet.h"

#include <limits>

namespace zentar::periodicals {

std::optional<int> typedKey(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

QVariantMap currentValues(const db::RowSet& rows)
{
    QVariantMap row;
    for (const QString& column : rows.columns())
        row.insert(column, rows.value(column));
    return row;
}

void closeRows(db::RowSet& rows, const QString& table)
{
    rows.setSelect(QStringLiteral("select * from %1 where 1 = 0").arg(table));
    rows.open();
}

void writeInTransaction(
    db::Connection& db, db::RowSet& rows, const std::function<void()>& prepare, const std::function<void()>& change)
{
    bool changed = false;
    try {
        db::Transaction transaction(db);
        prepare();
        change();
        changed = true;
        transaction.commit();
    } catch (...) {
        if (changed)
            rows.refresh();
        throw;
    }
}

} // namespace zentar::periodicals
