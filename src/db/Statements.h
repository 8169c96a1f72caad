#pragma once

#include <QString>
#include <QStringList>

#include "db/TableStatements.h"

namespace zentar::db {

// The write statements of a row set over one table, built from program constants (table and
// column names, never user text):
//   insert into <table> (a,b) values (:a,:b)
//   update <table> set a=:a,b=:b where <key>=:old_<key>
//   delete from <table> where <key>=:old_<key>
QString insertStatement(const QString& table, const QStringList& columns);
QString updateStatement(const QString& table, const QStringList& columns, const QString& key);
QString deleteStatement(const QString& table, const QString& key);
// All three for a row set: db::setTableStatements (db/TableStatements.h), which also serves tables
// without a key.

} // namespace zentar::db
