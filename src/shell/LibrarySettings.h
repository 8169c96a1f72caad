#pragma once

#include "db/Connection.h"

#include <QString>

namespace zentar::shell::settings {

// The adult readers' e-mail addresses (department "Felnőtt"), one per line, into a
// Windows-1250 text file that is replaced on every run. Returns how many were written, or -1
// with `error` (naming the path) when the file cannot be written.
int exportAdultEmails(db::Connection& db, const QString& path, QString* error = nullptr);
inline QString emailFileName()
{
    return QStringLiteral("email.txt");
}

// Why a department or location cannot be deleted or renamed: a Hungarian sentence naming what
// still refers to it (readers, copies, loans), or empty when nothing does.
QString departmentInUse(db::Connection& db, const QString& department);
QString locationInUse(db::Connection& db, const QString& location);

} // namespace zentar::shell::settings
