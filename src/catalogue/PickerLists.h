#pragma once

#include "catalogue/CodeLists.h"
#include "db/Connection.h"

#include <QComboBox>
#include <QSignalBlocker>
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

// Replaces the items of an editable picker, keeping the text it shows and without announcing a
// change (a bound editor stays unmodified).
inline void refill(QComboBox* combo, const QStringList& items)
{
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace zentar::catalogue::pickers
