/*
 * Reads schema scripts into table, view, index, trigger and insert definitions, and brings a
 * database up to them without touching its existing rows. parse strips "--" comments, splits the
 * text into statements (a trigger body stays whole) and sorts each statement by its leading words.
 * SchemaRegistry gathers the parsed scripts and the seeders. apply then works in a fixed order:
 * tables and missing columns, views, retired and then missing indexes, triggers, delivered rows,
 * and last the key constraints of tables that already existed. What exists is read from the rdb$
 * system tables and compared in lower case.
 */
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace zentar::db {

namespace {

// Replaces each comment, from "--" to its line end, with one newline, so the line break survives
// and the statements on either side stay apart. A doubled quote inside a string toggles inQuote
// twice, which leaves it as it was.
QString stripComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inQuote = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        // A "--" only starts a comment outside a quote, so a literal such as 'a--b' is kept whole.
        if (!inQuote && c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-')) {
            while (i < text.size() && text.at(i) != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
            continue;
        }
        out += c;
    }
    return out;
}

// Splits at `separator` outside quotes and parentheses.
QStringList splitTopLevel(const QString& text, QChar separator)
{
    QStringList parts;
    QString current;
    bool inQuote = false;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        else if (!inQuote && c == QLatin1Char('('))
            ++depth;
        else if (!inQuote && c == QLatin1Char(')'))
            --depth;
        // An item only ends at a separator outside quotes and at depth zero, so "numeric(9,2)" or
        // a check's "in (1,2)" stays in one item. Each part is trimmed.
        if (!inQuote && depth == 0 && c == separator) {
            parts << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing empty part is dropped when the text ends in the separator. Empty parts in between
    // are kept, so "a,,b" gives "a", "" and "b".
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// Splits a script into statements at ";" outside quotes and parentheses. A trigger is one
// statement with the statements of its body: after "create trigger" a ";" ends it only outside
// every "begin" (or "case") ... "end".
QStringList splitStatements(const QString& text)
{
    static const QRegularExpression triggerStart(
        QStringLiteral(R"(^create\s+trigger$)"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString current;
    QString word;
    bool inQuote = false;
    bool inTrigger = false;
    int depth = 0; // parentheses
    int blocks = 0; // open begin ... end and case ... end of a trigger body
    // endWord runs at the end of each word; by then the word is already part of current. Outside a
    // trigger it only watches for "trigger", and it turns inTrigger on only when the statement so
    // far reads exactly "create trigger" (in any case or spacing). Inside a trigger, "begin" and
    // "case" open a block and "end" closes one.
    const auto endWord = [&] {
        if (word.isEmpty())
            return;
        const QString lowered = word.toLower();
        if (inTrigger && (lowered == QLatin1String("begin") || lowered == QLatin1String("case")))
            ++blocks;
        else if (inTrigger && lowered == QLatin1String("end"))
            --blocks;
        else if (!inTrigger && lowered == QLatin1String("trigger"))
            inTrigger = triggerStart.match(current.simplified()).hasMatch();
        word.clear();
    };
    for (const QChar c : text) {
        // Letters, digits, "_" and "$" build a word, so rdb$ names stay one word. Inside quotes
        // nothing builds a word, so an "end" in a string cannot close a block.
        if (!inQuote && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))) {
            word += c;
            current += c;
            continue;
        }
        endWord();
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        else if (!inQuote && c == QLatin1Char('('))
            ++depth;
        else if (!inQuote && c == QLatin1Char(')'))
            --depth;
        // A ";" ends a statement only outside quotes, parentheses and every open block. In "... as
        // begin new.a = 1; end;" the inner ";" comes while blocks is 1, so it is kept. The "end"
        // then brings blocks to 0, and the last ";" closes the statement. The trigger state is
        // reset for the next statement.
        if (!inQuote && depth == 0 && blocks <= 0 && c == QLatin1Char(';')) {
            statements << current.trimmed();
            current.clear();
            inTrigger = false;
            blocks = 0;
            continue;
        }
        current += c;
    }
    // Closes the last word and keeps a final statement that has no ";".
    endWord();
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// Collects the query's first column as a set, trimmed and in lower case. The system tables return
// names in upper case and padded with blanks, so this makes them comparable with the lower-case
// names of the scripts.
QSet<QString> namesFrom(Connection& connection, const QString& sql, const Params& params = {})
{
    QSet<QString> names;
    QSqlQuery query = connection.exec(sql, params);
    while (query.next())
        names.insert(query.value(0).toString().trimmed().toLower());
    return names;
}

} // namespace

SchemaScript SchemaScript::parse(const QString& text, const QString& origin)
{
    static const QRegularExpression createTable(
        QStringLiteral(R"(^create\s+table\s+(\w+)\s*\((.*)\)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createIndex(
        QStringLiteral(R"(^create\s+(?:unique\s+)?(?:(?:asc|ascending|desc|descending)\s+)?index\s+(\w+)\s+on\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropIndex(QStringLiteral(R"(^drop\s+index\s+(\w+)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createView(QStringLiteral(R"(^create\s+view\s+(\w+)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTrigger(
        QStringLiteral(R"(^create\s+trigger\s+(\w+)\s+for\s+(\w+)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertInto(QStringLiteral(R"(^insert\s+into\s+(\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraintStart(
        QStringLiteral(R"(^(primary\s+key|unique|constraint|foreign\s+key|check)\b)"),
        QRegularExpression::CaseInsensitiveOption);

    SchemaScript script;
    script.origin = origin;
    // Comments are stripped before splitting, so a ";" inside a comment cannot end a statement.
    for (const QString& raw : splitStatements(stripComments(text))) {
        // simplified() folds line breaks and runs of blanks into single spaces. This lets the
        // anchored patterns match statements written over many lines, and the stored
        // createStatement is this folded text.
        const QString statement = raw.simplified();
        if (statement.isEmpty())
            continue;
        // Each pattern is anchored at the start and they are tried in turn; the first that matches
        // decides the kind. A statement no pattern matches stops the whole parse with a DbError
        // naming the origin.
        if (const auto m = createTable.match(statement); m.hasMatch()) {
            TableDefinition table;
            table.name = m.captured(1).toLower();
            table.createStatement = statement;
            // The text between the outer parentheses is split at its top-level commas. An item
            // starting with primary key, unique, constraint, foreign key or check is a table
            // constraint. Any other item is a column named by its first word: "kod varchar(10) not
            // null" gives column "kod".
            for (const QString& item : splitTopLevel(m.captured(2), QLatin1Char(','))) {
                if (constraintStart.match(item).hasMatch()) {
                    table.constraints << item;
                } else {
                    table.columnNames << item.section(QLatin1Char(' '), 0, 0).toLower();
                    table.columnDefinitions << item;
                }
            }
            script.tables.push_back(table);
        } else if (const auto m = createTrigger.match(statement); m.hasMatch()) {
            script.triggers.push_back({m.captured(1).toLower(), m.captured(2).toLower(), statement});
        } else if (const auto m = createView.match(statement); m.hasMatch()) {
            script.views.push_back({m.captured(1).toLower(), statement});
        } else if (const auto m = createIndex.match(statement); m.hasMatch()) {
            script.indexes.push_back({m.captured(1).toLower(), m.captured(2).toLower(), statement});
        } else if (const auto m = dropIndex.match(statement); m.hasMatch()) {
            script.retiredIndexes << m.captured(1).toLower();
        } else if (const auto m = insertInto.match(statement); m.hasMatch()) {
            // The insert is kept with its lower-case target table; seedDeliveredRows runs it only
            // when that table is pending and empty.
            script.inserts.emplace_back(m.captured(1).toLower(), statement);
        } else {
            throw DbError(QStringLiteral("Ismeretlen utasítás a sémában (%1): %2").arg(origin, statement));
        }
    }
    return script;
}

void SchemaRegistry::addCompiledScripts()
{
    const QDir dir(QStringLiteral(":/schema"));
    // Only "*.sql" files are read, in name order, and apply walks scripts_ in this same order. A
    // resource that does not open is skipped.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            addScript(QString::fromUtf8(file.readAll()), name);
    }
}

void SchemaRegistry::addScript(const QString& text, const QString& origin)
{
    // A statement that parse does not know throws from here, not from apply.
    scripts_.push_back(SchemaScript::parse(text, origin));
}

void SchemaRegistry::addSeeder(const QString& table, Seeder seeder)
{
    // The table name is lowered to match the names of the parsed scripts.
    seeders_.emplace_back(table.toLower(), std::move(seeder));
}

void SchemaRegistry::seedDeliveredRows(Connection& connection, const QSet<QString>& existingTables) const
{
    // Which tables have delivered rows (inserts of a script or a seeder), in order.
    QStringList delivered;
    // delivered only decides which tables are pending, and the order in which they are checked and
    // recorded. The rows themselves are written later: script inserts first, then seeders.
    for (const SchemaScript& script : scripts_) {
        for (const auto& [table, statement] : script.inserts) {
            if (!delivered.contains(table))
                delivered << table;
        }
    }
    for (const auto& [table, seeder] : seeders_) {
        if (!delivered.contains(table))
            delivered << table;
    }
    if (delivered.isEmpty())
        return;

    // Table `alapadat` names the tables whose delivered rows have been written (or that held rows
    // of their own when it was made). A table is seeded in the same transaction that names it, so
    // a start interrupted anywhere seeds it again the next time; a table the library emptied on
    // purpose later is left empty.
    const QString marker = QStringLiteral("alapadat");
    // The marker table is created when apply's set of relations does not hold it.
    if (!existingTables.contains(marker))
        connection.exec(QStringLiteral("create table alapadat (tabla varchar(31) not null primary key)"));
    const QSet<QString> seeded = namesFrom(connection, QStringLiteral("select tabla from alapadat"));
    QStringList pending;
    for (const QString& table : delivered) {
        if (!seeded.contains(table))
            pending << table;
    }
    if (pending.isEmpty())
        return;

    Transaction transaction(connection);
    QSet<QString> empty;
    // Every pending table is recorded in alapadat, whether or not it is empty. A table that
    // already held rows of its own is therefore never seeded later, and only the tables found
    // empty get the inserts and seeders.
    for (const QString& table : pending) {
        // Only an empty table gets its rows: an older database's tables keep their own.
        if (!connection.exec(QStringLiteral("select first 1 1 from %1").arg(table)).next())
            empty.insert(table);
        connection.exec(QStringLiteral("insert into alapadat (tabla) values (?)"), {table});
    }
    // Inserts run in script order and seeders run after all of them in the order they were added,
    // so a seeder can read rows a script inserted.
    for (const SchemaScript& script : scripts_) {
        for (const auto& [table, statement] : script.inserts) {
            if (empty.contains(table))
                connection.exec(statement);
        }
    }
    for (const auto& [table, seeder] : seeders_) {
        if (empty.contains(table))
            seeder(connection);
    }
    transaction.commit();
}

void SchemaRegistry::createMissingTriggers(Connection& connection) const
{
    // The system flag leaves out the system triggers. A trigger that already has its name is kept
    // as it is, whatever its body.
    const QSet<QString> existing = namesFrom(
        connection, QStringLiteral("select rdb$trigger_name from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"));
    for (const SchemaScript& script : scripts_) {
        for (const TriggerDefinition& trigger : script.triggers) {
            if (!existing.contains(trigger.name))
                connection.exec(trigger.createStatement);
        }
    }
}

QSet<QString> SchemaRegistry::apply(Connection& connection) const
{
    // The set holds tables and views, since both are relations, and it grows as apply creates
    // them. A view is therefore skipped when any relation already has its name.
    QSet<QString> existingTables =
        namesFrom(connection, QStringLiteral("select rdb$relation_name from rdb$relations "
                                             "where coalesce(rdb$system_flag, 0) = 0"));
    QSet<QString> created;

    for (const SchemaScript& script : scripts_) {
        for (const TableDefinition& table : script.tables) {
            // A new table is created from its full statement and recorded in created. That record
            // keeps it out of the key-constraint pass, because its keys came with its create
            // statement.
            if (!existingTables.contains(table.name)) {
                connection.exec(table.createStatement);
                existingTables.insert(table.name);
                created.insert(table.name);
                continue;
            }
            // For an existing table only the missing columns are added; the system tables are
            // queried with the upper-case name. A column that exists keeps its stored type even
            // when the script defines it differently.
            const QSet<QString> columns = namesFrom(
                connection,
                QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = ?"),
                {table.name.toUpper()});
            for (int i = 0; i < table.columnNames.size(); ++i) {
                if (columns.contains(table.columnNames.at(i)))
                    continue;
                // A column added to a table that already has rows cannot be a key or "not null".
                QString definition = table.columnDefinitions.at(i);
                // For example, "kod varchar(10) not null primary key" is added as "kod
                // varchar(10)".
                definition.remove(QRegularExpression(QStringLiteral(R"(\s+(primary\s+key|not\s+null))"),
                                                     QRegularExpression::CaseInsensitiveOption));
                connection.exec(QStringLiteral("alter table %1 add %2").arg(table.name, definition));
            }
        }
    }

    // Views come after every script's tables, so a view may select from any folder's tables.
    for (const SchemaScript& script : scripts_) {
        for (const ViewDefinition& view : script.views) {
            if (!existingTables.contains(view.name)) {
                connection.exec(view.createStatement);
                existingTables.insert(view.name);
            }
        }
    }

    const QSet<QString> existingIndexes =
        namesFrom(connection, QStringLiteral("select rdb$index_name from rdb$indices"));
    // Retired indexes are dropped before the missing ones are created. Both checks use the index
    // names read once above, lowered like the script's names.
    for (const SchemaScript& script : scripts_) {
        for (const QString& retired : script.retiredIndexes) {
            if (existingIndexes.contains(retired))
                connection.exec(QStringLiteral("drop index %1").arg(retired));
        }
    }
    for (const SchemaScript& script : scripts_) {
        for (const IndexDefinition& index : script.indexes) {
            if (!existingIndexes.contains(index.name))
                connection.exec(index.createStatement);
        }
    }

    // Triggers are created after every table and view, and they exist before the delivered rows
    // are written. Key constraints come last and are checked against the rows present at that
    // point.
    createMissingTriggers(connection);
    seedDeliveredRows(connection, existingTables);
    addMissingKeyConstraints(connection, created);
    return created;
}

QList<QStringList> SchemaRegistry::declaredKeys(const QString& table) const
{
    static const QRegularExpression columnKey(
        QStringLiteral(R"(\bprimary\s+key\b|\bunique\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tableKey(
        QStringLiteral(R"(^(?:constraint\s+\w+\s+)?(?:primary\s+key|unique)\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    // A column counts as a key when its definition contains primary key or unique. A table
    // constraint counts when it is an optional "constraint <name>" followed by primary key or
    // unique with a column list: "constraint x unique (a, B)" gives ["a", "b"]. Definitions are
    // matched on the name exactly as given, so the caller passes a lower-case name.
    QList<QStringList> keys;
    for (const SchemaScript& script : scripts_) {
        for (const TableDefinition& definition : script.tables) {
            if (definition.name != table)
                continue;
            for (int i = 0; i < definition.columnDefinitions.size(); ++i) {
                if (columnKey.match(definition.columnDefinitions.at(i)).hasMatch())
                    keys << QStringList { definition.columnNames.at(i) };
            }
            for (const QString& constraint : definition.constraints) {
                if (const auto m = tableKey.match(constraint); m.hasMatch()) {
                    QStringList columns;
                    for (const QString& column : m.captured(1).split(QLatin1Char(',')))
                        columns << column.trimmed().toLower();
                    keys << columns;
                }
            }
        }
    }
    return keys;
}

void SchemaRegistry::addMissingKeyConstraints(Connection& connection, const QSet<QString>& createdTables) const
{
    struct Missing {
        QString table;
        QStringList columns;
    };
    std::vector<Missing> missing;
    for (const SchemaScript& script : scripts_) {
        for (const TableDefinition& definition : script.tables) {
            // Tables created in this run are skipped, because their create statement already
            // carried the keys.
            if (createdTables.contains(definition.name))
                continue;
            // The unique indexes the table has (primary keys and unique constraints among them), as
            // sorted column lists.
            QHash<QString, QStringList> indexes;
            // Reads the table's unique indexes grouped by index name, with their columns lowered.
            // Each column list is then sorted, so a declared key (b, a) is found in an index over
            // (a, b).
            QSqlQuery query
                = connection.exec(QStringLiteral("select i.rdb$index_name, s.rdb$field_name from rdb$indices i "
                                                 "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                                                 "where i.rdb$relation_name = ? and i.rdb$unique_flag = 1"),
                    { definition.name.toUpper() });
            while (query.next())
                indexes[query.value(0).toString().trimmed()] << query.value(1).toString().trimmed().toLower();
            QList<QStringList> present;
            for (QStringList columns : indexes) {
                columns.sort();
                present << columns;
            }
            for (const QStringList& key : declaredKeys(definition.name)) {
                QStringList sorted = key;
                sorted.sort();
                if (!present.contains(sorted))
                    missing.push_back({ definition.name, key });
            }
        }
    }
    if (missing.empty())
        return;

    QStringList duplicates;
    for (const Missing& m : missing) {
        const QString columns = m.columns.join(QStringLiteral(", "));
        QStringList notNull;
        for (const QString& column : m.columns)
            notNull << column + QStringLiteral(" is not null");
        // For each missing key, reads up to five key values that more than one row shares. Rows
        // with a null in any key column are not counted.
        const QList<QVariantMap> rows = connection.rows(
            QStringLiteral("select first 5 %1, count(*) as db from %2 where %3 group by %1 having count(*) > 1")
                .arg(columns, m.table, notNull.join(QStringLiteral(" and "))));
        for (const QVariantMap& row : rows) {
            QStringList values;
            for (const QString& column : m.columns)
                values << row.value(column).toString();
            // Each clash becomes one line such as "t (a, b): 1, x — 3 sor".
            duplicates << QStringLiteral("%1 (%2): %3 — %4 sor")
                              .arg(m.table, columns, values.join(QStringLiteral(", ")),
                                  row.value(QStringLiteral("db")).toString());
        }
    }
    // When any clash is found, no constraint at all is added and every listed clash goes into the
    // one DbError.
    if (!duplicates.isEmpty()) {
        throw DbError(QStringLiteral("Az adatbázisban több sornak ugyanaz a kulcsa, ezért nem használható "
                                     "biztonságosan több munkahelyről. Kérem, javíttassa ki ezeket a sorokat:\n")
            + duplicates.join(QLatin1Char('\n')));
    }
    for (const Missing& m : missing) {
        QString name = QStringLiteral("%1_kulcs").arg(m.table);
        // The constraint is named <table>_kulcs, or <table>_kulcs2, _kulcs3 and so on while the
        // upper-case name is taken. For table t with t_kulcs taken, the result is t_kulcs2.
        for (int n = 2; connection
                            .scalar(QStringLiteral("select count(*) from rdb$relation_constraints "
                                                   "where rdb$constraint_name = ?"),
                                { name.toUpper() })
                            .toLongLong()
             > 0;
             ++n)
            name = QStringLiteral("%1_kulcs%2").arg(m.table).arg(n);
        // Every missing key is added as a unique constraint, whether the script declared it as a
        // primary key or as unique.
        connection.exec(QStringLiteral("alter table %1 add constraint %2 unique (%3)")
                            .arg(m.table, name, m.columns.join(QStringLiteral(", "))));
    }
}

} // namespace zentar::db
