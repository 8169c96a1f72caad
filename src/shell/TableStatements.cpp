/*
 * Forwards the shell's table-statement setup, with the same arguments, to the database layer's
 * setTableStatements.
 */
#include "shell/TableStatements.h"

#include "db/TableStatements.h"

namespace zentar::shell {

void setTableStatements(db::RowSet& rows, const QString& table, const QStringList& columns, const QString& key)
{
    db::setTableStatements(rows, table, columns, key);
}

} // namespace zentar::shell
