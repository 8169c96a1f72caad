#pragma once

#include "db/Connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zentar::db {

// One statement prepared once and run for many rows (bulk inserts, row-by-row renumbering).
// Meant to run inside a Transaction: a failing run throws DbError with the engine's message.
//
//   Prepared update(db, "update olvaso set nyilvszam = ? where id = ?");
//   for (...) update.run({-4, id});
class Prepared {
public:
    Prepared(Connection& connection, const QString& sql)
        : sql_(sql)
        , query_(connection.prepareStatement(sql))
    {
    }

    // Runs the statement with these values; the query holds its result rows (if any).
    QSqlQuery& run(const Params& values = {})
    {
        for (int i = 0; i < values.size(); ++i)
            query_.bindValue(i, values.at(i));
        if (!query_.exec())
            fail();
        return query_;
    }
    // First column of the first result row, or an invalid QVariant when there is none.
    QVariant scalar(const Params& values = {})
    {
        QSqlQuery& query = run(values);
        QVariant value = query.next() ? query.value(0) : QVariant();
        query.finish();
        return value;
    }

private:
    [[noreturn]] void fail() const
    {
        const QSqlError error = query_.lastError();
        const QString message = error.databaseText().trimmed();
        throw DbError(message.isEmpty() ? error.text() : message, sql_);
    }

    QString sql_;
    QSqlQuery query_;
};

} // namespace zentar::db
