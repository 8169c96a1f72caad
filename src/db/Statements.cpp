/*
 * Builds write statements by joining a table and column names as text. Each value is a ":column"
 * parameter and the key's stored value is ":old_<key>", the naming RowSet binds from its buffer
 * and from the row as read.
 */
#include "db/Statements.h"


namespace zentar::db {

QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

QString updateStatement(const QString& table, const QStringList& columns, const QString& key)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral("=:") + c;
    // With table t, columns a and b and key a, the result is "update t set a=:a,b=:b where
    // a=:old_a".
    return QStringLiteral("update %1 set %2 where %3=:old_%3").arg(table, sets.join(QLatin1Char(',')), key);
}

QString deleteStatement(const QString& table, const QString& key)
{
    return QStringLiteral("delete from %1 where %2=:old_%2").arg(table, key);
}

} // namespace zentar::db
