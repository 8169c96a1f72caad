/*
 * Answers settings questions against the database for the library window. It exports the adult
 * readers' e-mail addresses to a text file and builds the message saying why a department or
 * location is still referenced. inUse walks a list of table and column references and skips any
 * that the schema lacks, checked through hasColumn. It counts the matching rows in each and joins
 * the non-zero counts into one sentence; an empty result means nothing refers to the value.
 */
#include "shell/LibrarySettings.h"

#include "platform/TextFile.h"

#include <QStringList>

namespace zentar::shell::settings {

namespace {

struct Reference {
    const char* table;
    const char* column;
    const char* what; // "<n> olvasó"
};

// True when the table has the column (an older database may lack a table of a later version).
bool hasColumn(db::Connection& db, const QString& table, const QString& column)
{
    // Looks the pair up in Firebird's rdb$relation_fields system table. The names are upper-cased
    // because unquoted identifiers are stored that way there.
    return db
        .scalar(QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = ? "
                               "and rdb$field_name = ?"),
            { table.toUpper(), column.toUpper() })
        .isValid();
}

QString inUse(
    db::Connection& db, const QString& value, std::initializer_list<Reference> references, const QString& subject)
{
    QStringList uses;
    for (const Reference& r : references) {
        const QString table = QLatin1String(r.table);
        const QString column = QLatin1String(r.column);
        if (!hasColumn(db, table, column))
            continue;
        // Table and column come from the fixed reference lists, while the checked value is bound
        // as a parameter.
        const int n
            = db.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column), { value }).toInt();
        // Each referring table adds one entry. For example, 3 readers and 2 loans give "3 olvasó,
        // 2 kölcsönzés".
        if (n > 0)
            uses << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(r.what));
    }
    if (uses.isEmpty())
        return {};
    return QStringLiteral("%1 nem törölhető és nem nevezhető át, mert még hivatkozik rá: %2.")
        .arg(subject, uses.join(QStringLiteral(", ")));
}

} // namespace

int exportAdultEmails(db::Connection& db, const QString& path, QString* error)
{
    QStringList lines;
    // The comparison email > '' leaves out both empty and null addresses. Each address is trimmed
    // before it is written.
    for (const QVariantMap& row : db.rows(
             QStringLiteral("select email from olvaso where email > '' and lhely1 = ?"), { QStringLiteral("Felnőtt") }))
        lines << row.value(QStringLiteral("email")).toString().trimmed();
    if (!platform::writeTextFile(path, lines, error))
        return -1;
    // Returns the number of lines written, which the caller shows as "<n> db".
    return int(lines.size());
}

QString departmentInUse(db::Connection& db, const QString& department)
{
    return inUse(db, department, { { "olvaso", "reszleg", "olvasó" }, { "kolcson", "reszleg", "kölcsönzés" } },
        QStringLiteral("A(z) \"%1\" részleg").arg(department));
}

QString locationInUse(db::Connection& db, const QString& location)
{
    return inUse(db, location,
        { { "kpld", "lhely", "példány" }, { "kolcson", "lhely", "kölcsönzés" },
            { "lkonyv", "lhely", "leltárkönyvi tétel" } },
        QStringLiteral("A(z) \"%1\" lelőhely").arg(location));
}

} // namespace zentar::shell::settings
