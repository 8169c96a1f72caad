#pragma once

#include "catalogue/CodeLists.h"
#include "db/Connection.h"

#include "platform/Pickers.h"

#include <QStringList>

// The lists the cataloguing windows offer in their pickers, read from their tables.
namespace zentar::catalogue::pickers {

// The non-empty values of `column` in the rows of `sql`, in their order.
inline QStringList nonEmpty(db::Connection& db, const QString& sql, const QString& column)
{
    QStringList out;
    for (const QVariantMap& row : db.rows(sql)) {
        const QString text = row.value(column).toString();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

// The values of a one-column list table whose column is named as the table (lhely, kvtarkod,
// nyelv, mufaj), in order.
inline QStringList listOf(db::Connection& db, const QString& table)
{
    return nonEmpty(db, QStringLiteral("select %1 from %1 order by %1").arg(table), table);
}

// The languages offered: the fixed list, then the names of table nyelv.
inline QStringList languages(db::Connection& db)
{
    return codes::fixedLanguages() + listOf(db, QStringLiteral("nyelv"));
}

using platform::refill;

} // namespace zentar::catalogue::pickers
