/*
 * Builds and reads the reference book database. build() reads MARC files and turns each record
 * into the zentar columns through the HUNMARC import rules. It writes each record with one
 * zentarisbn row per compared ISBN, and first removes older rows that share any of those keys.
 * ReferenceDatabase::findByIsbn looks a typed ISBN up through the same isbnKey normalisation, so
 * the builder and the reader agree as long as both use isbnKey. databasePath and settingsFor find
 * the file from zentar.sys or from the library database's location, and reuse the library
 * connection's other settings.
 */
#include "catalogue/ReferenceDatabase.h"

#include "catalogue/BulkInsert.h"
#include "catalogue/HunmarcImport.h"
#include "catalogue/MarcReader.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/Schema.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace zentar::catalogue::reference {

namespace {

// The reference database's own tables. The text columns have the widths of konyv, so every row
// fits the catalogue it is copied into.
const char* const kSchema = R"(
create table zentar (
  id integer not null primary key,
  doktipus varchar(20),
  szakj varchar(100),
  raktj varchar(60),
  szerzo varchar(200),
  kiegadat varchar(200),
  fc varchar(500),
  ac varchar(500),
  pc varchar(300),
  pac varchar(300),
  szerad varchar(500),
  kiadjel varchar(100),
  kiadas varchar(200),
  kiadev varchar(20),
  nyomda varchar(200),
  ter varchar(100),
  sc1 varchar(400),
  issn varchar(100),
  sc2 varchar(300),
  sorszam varchar(60),
  megj varchar(1200),
  tartmeg varchar(2500),
  isbn varchar(200),
  kotes varchar(100),
  ar numeric(15, 2),
  pnem varchar(10),
  tmt varchar(800),
  kotet varchar(800),
  eto varchar(300),
  tft varchar(1000),
  tszo varchar(1000),
  nyelv varchar(40),
  mt varchar(1000),
  utalo varchar(1000)
);
create descending index zentar_id_desc on zentar (id);
-- Every ISBN of a book in its compared form (reference::isbnKey), so that an ISBN typed with or
-- without hyphens, as ISBN-10 or ISBN-13, finds it through an index.
create table zentarisbn (
  kulcs varchar(20) not null,
  id integer not null
);
create index zentarisbn_kulcs on zentarisbn (kulcs);
create index zentarisbn_id on zentarisbn (id);
)";

// Every row that build() writes gets this as doktipus, whatever the MARC record says.
const QString kBookType = QStringLiteral("Könyv");

// Only '0' to '9' count, so a key holds nothing but ASCII digits and at most a final X.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Uses only the first nine characters, so the ISBN-10 check digit (or X) is dropped. A new check
// digit is computed over "978" plus those nine, weighting positions alternately 1 and 3. For
// "9630712345": "978963071234" weighs to 123, and (10 - 3) % 10 gives 7, so the key is
// "9789630712347".
QString isbn13From10(const QString& isbn10)
{
    QString out = QStringLiteral("978") + isbn10.left(9);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += out.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    out += QString::number((10 - sum % 10) % 10);
    return out;
}

// Only a 978 or 979 prefix marks thirteen digits as an ISBN-13; isbnKey cuts any other 13-digit
// run back to ten.
bool hasIsbnPrefix(const QString& digits)
{
    return digits.startsWith(QLatin1String("978")) || digits.startsWith(QLatin1String("979"));
}

// The compared forms of every ISBN of a record: each 020 $a and the isbn the import rules chose.
QStringList keysOf(const marc::Record& record, const QString& isbn)
{
    QStringList keys;
    // Empty keys and duplicates are dropped, so each key is stored once per record in zentarisbn.
    auto add = [&keys](const QString& text) {
        const QString key = isbnKey(text);
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    // Only subfield a of each 020 field is read. The isbn chosen by the import rules is added
    // last, so a record whose 020 fields lack $a can still be keyed by it.
    for (const marc::Field* field : record.fieldsWith(QStringLiteral("020"))) {
        for (const marc::Subfield& sub : field->subfields) {
            if (sub.code == 'a')
                add(sub.value);
        }
    }
    add(isbn);
    return keys;
}

QString describe(const marc::Record& record, const QString& file)
{
    // Problem lines name the file without its folder and the record's number, e.g. "x.mrc, 12.
    // rekord".
    return QStringLiteral("%1, %2. rekord").arg(QFileInfo(file).fileName()).arg(record.number);
}

} // namespace

QStringList columns()
{
    // build() both lists these names in its insert and binds its values in this order, so the two
    // stay aligned. A zentar column is filled only if it is named here.
    return QStringLiteral("id,doktipus,szakj,raktj,szerzo,kiegadat,fc,ac,pc,pac,szerad,kiadjel,kiadas,kiadev,nyomda,"
                          "ter,sc1,issn,sc2,sorszam,megj,tartmeg,isbn,kotes,ar,pnem,tmt,kotet,eto,tft,tszo,nyelv,"
                          "mt,utalo")
        .split(QLatin1Char(','));
}

QString databasePath(const QString& workFolder, const QString& libraryDatabasePath)
{
    // The second line of zentar.sys (index 1) wins when it is present and not blank. An unreadable
    // or one-line file falls through to the library database's location.
    bool ok = false;
    const QStringList lines = platform::readTextFile(QDir(workFolder).filePath(QStringLiteral("zentar.sys")), &ok);
    if (ok && lines.size() > 1 && !lines.at(1).trimmed().isEmpty())
        return lines.at(1).trimmed();
    // Beside the library database: its folder (or "host:" prefix) with the reference file's name.
    const qsizetype slash
        = qMax(libraryDatabasePath.lastIndexOf(QLatin1Char('/')), libraryDatabasePath.lastIndexOf(QLatin1Char('\\')));
    // The last '/' or '\' counts: "host:/data/lib.fdb" gives "host:/data/ZENTARAB8.FDB", and
    // "C:\data\lib.fdb" gives "C:\data\ZENTARAB8.FDB".
    if (slash >= 0)
        return libraryDatabasePath.left(slash + 1) + fileName();
    // With no separator, a "host:" prefix is kept: "srv:lib.fdb" gives "srv:ZENTARAB8.FDB". A bare
    // file name puts the reference file in the working folder.
    const qsizetype colon = libraryDatabasePath.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        return libraryDatabasePath.left(colon + 1) + fileName();
    return QDir(workFolder).filePath(fileName());
}

db::ConnectionSettings settingsFor(const QString& workFolder, const db::ConnectionSettings& library)
{
    // Copied whole so that every setting except the path matches the library connection.
    db::ConnectionSettings settings = library;
    settings.databasePath = databasePath(workFolder, library.databasePath);
    return settings;
}

QString isbnKey(const QString& isbn)
{
    QString text = isbn.trimmed();
    // A leading "ISBN" in any case is cut before the scan. Any other non-separator character
    // before the first digit is passed over too, because the last branch stops the scan only once
    // digits have been collected.
    if (text.startsWith(QLatin1String("ISBN"), Qt::CaseInsensitive))
        text = text.mid(4);
    QString collected;
    for (const QChar c : text) {
        if (isDigit(c)) {
            collected += c;
            // Thirteen digits end the scan; a longer run keeps only its first thirteen.
            if (collected.size() == 13)
                break;
        } else if ((c == QLatin1Char('X') || c == QLatin1Char('x')) && collected.size() == 9) {
            collected += QLatin1Char('X');
            break;
        } else if (c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QChar(0x2010) || c == QChar(0x2013)
            || c == QChar(0x00A0) || c == QLatin1Char(':')) {
            continue; // separators between the groups (and after "ISBN")
        } else if (!collected.isEmpty()) {
            break; // a qualifier after the number: "(kötött)", "Ft"
        }
    }
    // Thirteen digits that are no ISBN-13 (those begin with 978 or 979): an ISBN-10 and a number
    // that ran on after it ("963 7475 47 4 2500 Ft").
    if (collected.size() == 13 && !hasIsbnPrefix(collected))
        collected = collected.left(10);
    // An ISBN-10 is compared as its ISBN-13 (a wrong check digit is kept as typed: both sides
    // are turned the same way).
    if (collected.size() == 10)
        return isbn13From10(collected);
    // A 13-digit run without a 978/979 prefix was cut to ten above: "963 7475 47 4 2500 Ft"
    // collects 9637475474250, keeps 9637475474 and is turned into an ISBN-13. Any other length
    // comes back as collected. Text with no digits gives an empty key, which findByIsbn treats as
    // no ISBN.
    return collected;
}

QString missingMessage(const QString& path)
{
    // The path is shown with native separators, followed by the file name looked for beside the
    // library database.
    return QStringLiteral("A könyvek referencia-adatbázisa nem található: %1\n"
                          "Az útvonala a zentar.sys fájl második sorában adható meg; üres sor esetén a "
                          "könyvtár adatbázisa mellett keresi a program (%2).")
        .arg(QDir::toNativeSeparators(path), fileName());
}

ReferenceDatabase::ReferenceDatabase(const db::ConnectionSettings& settings)
    : path_(settings.databasePath)
{
    // Existence is checked only for a local path; for a remote database the failure comes from
    // db_.open.
    if (!settings.isRemote() && !QFileInfo::exists(settings.databasePath))
        throw db::DbError(missingMessage(settings.databasePath));
    db_.open(settings);
}

std::optional<QVariantMap> ReferenceDatabase::findByIsbn(const QString& isbn)
{
    const QString key = isbnKey(isbn);
    // An empty key means the text held no digits, so no query is run.
    if (key.isEmpty())
        return std::nullopt;
    // The subquery finds the ids through the kulcs index. Descending id order puts first the
    // highest id, which is the latest row written, since build() numbers rows upward.
    const QList<QVariantMap> rows = db_.rows(
        QStringLiteral("select z.* from zentar z where z.id in (select k.id from zentarisbn k where k.kulcs = ?) "
                       "order by z.id desc"),
        { key });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QStringList marcFilesIn(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        // Folders are listed one level deep by extension, in name order. Any other path is taken
        // as a file whatever its extension, even one that does not exist.
        const QFileInfo info(path);
        if (info.isDir()) {
            const QFileInfoList entries = QDir(path).entryInfoList(
                { QStringLiteral("*.mrc"), QStringLiteral("*.marc"), QStringLiteral("*.iso") }, QDir::Files,
                QDir::Name);
            for (const QFileInfo& entry : entries)
                files << entry.absoluteFilePath();
        } else {
            files << info.absoluteFilePath();
        }
    }
    return files;
}

BuildReport build(const db::ConnectionSettings& settings, const QStringList& marcFiles,
    const std::function<void(const QString&)>& status)
{
    db::SchemaRegistry registry;
    // The reference tables are registered as a schema script, so openLibraryDatabase sets them up
    // on the connection it opens.
    registry.addScript(QString::fromUtf8(kSchema), QStringLiteral("reference"));
    db::Connection db;
    db::openLibraryDatabase(db, settings, registry, true);

    const QStringList names = columns();
    QHash<QString, int> widths; // text columns: their length in characters
    // Widths come from the opened database, not from kSchema, so text is cut to what the columns
    // actually hold. Non-text columns such as id and ar get no width.
    for (const QString& column : names) {
        const auto type = db.columnType(QStringLiteral("zentar"), column);
        if (type && type->kind == db::ColumnType::Kind::Text)
            widths.insert(column, type->length);
    }
    // One "?" per column, 34 for the current list.
    const QString placeholders = QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','));

    BuildReport report;
    for (const QString& file : marcFiles) {
        QString error;
        const marc::ReadResult read = marc::readFile(file, &error);
        // A file with a read error still counts in files; its error is reported and nothing from
        // it is written.
        ++report.files;
        if (!error.isEmpty()) {
            report.problems << error;
            continue;
        }
        // Lines the reader skipped are reported with the file name, but they do not stop the file.
        for (const QString& line : read.skippedLines())
            report.problems << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), line);

        int written = 0;
        // Everything a file writes, deletions included, is committed together at the end of its
        // loop. The statements are prepared once per file and reused for each record.
        db::Transaction transaction(db);
        BulkInsert insertRow(
            db, QStringLiteral("insert into zentar (%1) values (%2)").arg(names.join(QLatin1Char(',')), placeholders));
        BulkInsert insertKey(db, QStringLiteral("insert into zentarisbn (kulcs, id) values (?, ?)"));
        BulkInsert findKey(db, QStringLiteral("select id from zentarisbn where kulcs = ?"));
        BulkInsert deleteRow(db, QStringLiteral("delete from zentar where id = ?"));
        BulkInsert deleteKeys(db, QStringLiteral("delete from zentarisbn where id = ?"));
        // Asked once per file, after the earlier files have committed, and counted up locally for
        // each record, so ids keep rising across files.
        int nextId = db::nextKey(db, QStringLiteral("zentar"), QStringLiteral("id"));
        for (const marc::Record& record : read.records) {
            ++report.records;
            hunmarc::Values values;
            hunmarc::apply(record, values);
            const QString isbn = values.value(QStringLiteral("isbn")).trimmed();
            const QStringList keys = keysOf(record, isbn);
            // A record needs a non-empty isbn from the import rules; 020 $a values alone do not
            // get it written.
            if (isbn.isEmpty() || keys.isEmpty()) {
                ++report.withoutIsbn;
                continue;
            }
            // A book already held under one of these ISBNs gives way to the newer record.
            QList<int> older;
            // Every id held under any of the record's keys is gathered once. A book found under
            // two of its ISBNs is therefore removed once and counted once in replaced. This also
            // replaces an earlier record from the same file, because its rows are visible inside
            // the transaction.
            for (const QString& key : keys) {
                QSqlQuery& found = findKey.run({ key });
                while (found.next()) {
                    const int id = found.value(0).toInt();
                    if (!older.contains(id))
                        older << id;
                }
                // finish() releases the result, so the same prepared select can run for the next
                // key.
                found.finish();
            }
            // Both the keys and the row of each older id are deleted before the insert, so a key
            // never points at a removed row.
            for (int id : older) {
                deleteKeys.run({ id });
                deleteRow.run({ id });
                ++report.replaced;
            }

            QVariantList row;
            QStringList shortened;
            for (const QString& column : names) {
                if (column == u"id") {
                    row << nextId;
                } else if (column == u"doktipus") {
                    row << kBookType;
                } else if (column == u"ar") {
                    // A price that does not parse, is zero or negative, or reaches 1e13 is stored
                    // as NULL. The 1e13 bound keeps the value within the 13 integer digits of
                    // numeric(15, 2).
                    bool ok = false;
                    const double price = values.value(column).toDouble(&ok);
                    row << (ok && price > 0 && price < 1e13 ? QVariant(price) : QVariant());
                } else {
                    QString text = values.value(column).trimmed();
                    const int width = widths.value(column);
                    // Text is trimmed, then cut to the column's width in characters. A
                    // 600-character fc becomes 500, and "fc" is named among the shortened columns.
                    // Empty text is stored as NULL.
                    if (width > 0 && text.size() > width) {
                        text.truncate(width);
                        shortened << column;
                    }
                    row << (text.isEmpty() ? QVariant() : QVariant(text));
                }
            }
            if (!shortened.isEmpty())
                report.problems << QStringLiteral("%1 (ISBN %2): rövidítve: %3")
                                       .arg(describe(record, file), isbn, shortened.join(QStringLiteral(", ")));
            insertRow.run(row);
            // Each key gets a zentarisbn row pointing at the new id.
            for (const QString& key : keys)
                insertKey.run({ key, nextId });
            ++nextId;
            ++written;
        }
        transaction.commit();
        report.written += written;
        // The line sets records read against rows written; the difference is the file's records
        // without an ISBN.
        if (status)
            status(QStringLiteral("%1: %2 rekord, %3 ISBN-nel felvéve")
                       .arg(QDir::toNativeSeparators(file))
                       .arg(read.records.size())
                       .arg(written));
    }
    return report;
}

} // namespace zentar::catalogue::reference
