#pragma once

#include "db/Connection.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zentar::db {

// One table of a schema script: its column definitions in order, and its table constraints.
struct TableDefinition {
    QString name; // lower case
    QStringList columnNames; // lower case, in order
    QStringList columnDefinitions; // "name type ...", as written
    QStringList constraints; // "primary key (...)" and the like
    QString createStatement;
};

// A view: created when the database has no relation of its name (a view's select cannot change
// in place; a changed view needs a new name or a migration of its own).
struct ViewDefinition {
    QString name;
    QString createStatement;
};

// A trigger ("create trigger <name> for <table> ..."): created when the database has none of
// its name, like a view (a changed trigger needs a new name).
struct TriggerDefinition {
    QString name;
    QString table;
    QString createStatement;
};

struct IndexDefinition {
    QString name;
    QString table;
    QString createStatement;
};

// A folder's schema.sql, read: "create table", "create view", "create [descending] index",
// "create trigger", "insert into" and "drop index" statements separated by ";", with "--"
// comments; a trigger's body may hold ";" inside its begin ... end. "drop index"
// names an index that a newer definition replaced (under another name): it is dropped where a
// database still has it.
struct SchemaScript {
    QString origin;
    std::vector<TableDefinition> tables;
    std::vector<ViewDefinition> views;
    std::vector<IndexDefinition> indexes;
    std::vector<TriggerDefinition> triggers;
    QStringList retiredIndexes; // lower case
    std::vector<std::pair<QString, QString>> inserts; // table, statement: delivered rows (see apply)

    static SchemaScript parse(const QString& text, const QString& origin = {});
};

// Every table the program knows, gathered from the folders' schema.sql files (compiled in as
// ":/schema/<folder>.sql") and the code that fills delivered reference rows into new tables.
class SchemaRegistry {
public:
    using Seeder = std::function<void(Connection&)>;

    // Reads every ":/schema/*.sql" resource.
    void addCompiledScripts();
    void addScript(const QString& text, const QString& origin);
    // Runs when the table's delivered rows have not been written yet and the table is empty
    // (after its inserts), in the order the seeders were added. Used for reference rows
    // computed by code.
    void addSeeder(const QString& table, Seeder seeder);

    const std::vector<SchemaScript>& scripts() const { return scripts_; }

    // Creates the missing tables, adds the missing columns and indexes, creates the missing views
    // and triggers (after every table, so they may read any folder's), and writes the delivered
    // rows (inserts and seeders) of every table that has not had them yet and is empty, in one
    // transaction that also records them in table `alapadat`; an interrupted first start is
    // completed by the next one. Adds the key constraints an older database lacks
    // (addMissingKeyConstraints). Leaves every existing row alone. Returns the tables created.
    QSet<QString> apply(Connection& connection) const;

    // The key column sets (primary key or unique) the scripts declare for `table`, lower case.
    QList<QStringList> declaredKeys(const QString& table) const;

private:
    void seedDeliveredRows(Connection& connection, const QSet<QString>& existingTables) const;
    void createMissingTriggers(Connection& connection) const;
    // Adds the declared key constraints an existing database lacks (as unique constraints), after
    // making sure no two rows share such a key: when some do, nothing is added and DbError lists
    // them (several workstations must not work on such a database).
    void addMissingKeyConstraints(Connection& connection, const QSet<QString>& createdTables) const;

    std::vector<SchemaScript> scripts_;
    std::vector<std::pair<QString, Seeder>> seeders_;
};

} // namespace zentar::db
