/*
 * Gives a row set its insert, update and delete statements for one table. With a key, the row is
 * found by the key's old value; without one, by the old values of every listed column.
 */
#include "db/TableStatements.h"

namespace zentar::db {

void setTableStatements(RowSet& rows, const QString& table, const QStringList& columns, const QString& key)
{
    QStringList values;
    QStringList sets;
    QStringList old;
    for (const QString& c : columns) {
        values << QLatin1Char(':') + c;
        sets << QStringLiteral("%1=:%1").arg(c);
        old << QStringLiteral("%1 is not distinct from :old_%1").arg(c);
    }
    // Without a key, "is not distinct from" makes null old values match null columns. "rows 1"
    // limits the update or delete to a single row when identical rows exist.
    const QString where = key.isEmpty() ? old.join(QStringLiteral(" and ")) + QStringLiteral(" rows 1")
                                        : QStringLiteral("%1=:old_%1").arg(key);
    rows.setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    rows.setUpdateSql(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QLatin1Char(',')), where));
    rows.setDeleteSql(QStringLiteral("delete from %1 where %2").arg(table, where));
}

} // namespace zentar::db
