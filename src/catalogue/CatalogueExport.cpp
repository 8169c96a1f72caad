/*
 * Writes the general catalogue into its four export files. run() checks the folder and opens one
 * writer per file. It then walks the konyv rows in id order beside the kpld rows in (id, sorszam)
 * order, writing each record's line to the record, author and title files and following it with
 * its copies. The writers are committed only when none of them failed. The line builders take
 * values in the column order of recordFields() and copyFields(). The public map-based builders
 * first reorder a map through inOrder(), so they produce the same lines as run.
 */
#include "catalogue/CatalogueExport.h"

#include "db/DateText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace zentar::catalogue::catalogueexport {

namespace {

// Written in a record line's type column when doktipus is empty or missing.
const QString kDefaultType = QStringLiteral("Könyv");
// Put between the "#"-separated entries of tft, tszo and mt in a record line.
const QString kEntryJoin = QStringLiteral(". — ");

// A field as written: line breaks of a memo would split the record's line, so they become blanks.
QString flat(const QString& text)
{
    // Text without CR or LF is returned as it is, with no replacing.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // "\r\n" is replaced first so that a CR LF pair becomes one blank, not two; lone CR or LF
    // characters are replaced after it.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

// A whole number only when greater than 0.
QString positive(const QVariant& value)
{
    // Text that does not convert, and 0 or negative values, give an empty string, so a missing id
    // or inventory number leaves its column empty: "12" gives "12", "0" gives "".
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

// Splits a multi-entry field on '#', flattens and trims each piece, and drops the empty ones:
// "Kovács#  #Nagy" gives ["Kovács", "Nagy"].
QStringList entries(const QString& field)
{
    QStringList out;
    for (const QString& piece : field.split(QLatin1Char('#'))) {
        const QString entry = flat(piece).trimmed();
        if (!entry.isEmpty())
            out << entry;
    }
    return out;
}

// The values of a query's current row in column order: the record and copy statements select
// the columns of recordFields() and copyFields() in that order.
void readRow(const QSqlQuery& query, QVariantList& values)
{
    // Reads exactly values.size() columns, so the caller sizes the list to the column count of the
    // statement beforehand.
    for (int i = 0; i < values.size(); ++i)
        values[i] = query.value(i);
}

// A field missing from the map gives an invalid QVariant, which each line builder writes as an
// empty column.
QVariantList inOrder(const QVariantMap& row, const QStringList& fields)
{
    QVariantList values;
    values.reserve(fields.size());
    for (const QString& field : fields)
        values << row.value(field);
    return values;
}

// Position of a konyv column in recordFields(), or -1 when the name is not in it.
int recordColumn(const char* name)
{
    return int(recordFields().indexOf(QLatin1String(name)));
}

// The lines of a record or a copy from its values in column order.
QString recordLineOf(const QVariantList& values)
{
    // The column positions are looked up once and reused for every record, since recordFields()
    // has a fixed order.
    static const int type = recordColumn("doktipus");
    static const int id = recordColumn("id");
    static const int price = recordColumn("ar");
    static const QList<int> joined = { recordColumn("tft"), recordColumn("tszo"), recordColumn("mt") };
    // A record line starts with '*' and puts '|' after every field, the last included, so the 32
    // fields give 32 bars.
    QString line = QStringLiteral("*");
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        if (i == type) {
            const QString text = flat(value.toString());
            line += text.isEmpty() ? kDefaultType : text;
        } else if (i == id) {
            line += positive(value);
        } else if (i == price) {
            line += priceText(value);
        } else if (joined.contains(i)) {
            line += joinedEntries(value.toString());
        } else {
            line += flat(value.toString());
        }
        line += QLatin1Char('|');
    }
    return line;
}

// Author line: the id, then the szerzo heading when not empty, then each entry of tft and mt, each
// followed by '|'; empty items are left out, so the number of columns varies per record.
QString authorLineOf(const QVariantList& values)
{
    static const int id = recordColumn("id");
    static const int author = recordColumn("szerzo");
    static const QList<int> names = { recordColumn("tft"), recordColumn("mt") };
    QString line = positive(values.at(id)) + QLatin1Char('|');
    const QString heading = flat(values.at(author).toString());
    if (!heading.isEmpty())
        line += heading + QLatin1Char('|');
    for (int column : names) {
        for (const QString& entry : entries(values.at(column).toString()))
            line += entry + QLatin1Char('|');
    }
    return line;
}

// Title line: the id, then fc, ac, pc, pac and sc1 in that order, each only when not empty.
QString titleLineOf(const QVariantList& values)
{
    static const int id = recordColumn("id");
    static const QList<int> titles
        = { recordColumn("fc"), recordColumn("ac"), recordColumn("pc"), recordColumn("pac"), recordColumn("sc1") };
    QString line = positive(values.at(id)) + QLatin1Char('|');
    for (int column : titles) {
        const QString title = flat(values.at(column).toString());
        if (!title.isEmpty())
            line += title + QLatin1Char('|');
    }
    return line;
}

QString copyLineOf(const QVariantList& values)
{
    // Copied once; indexed in step with the values, which come in the same copyFields() order.
    static const QStringList fields = copyFields();
    QString line;
    for (int i = 0; i < values.size(); ++i) {
        const QString& field = fields.at(i);
        // Only the id and the two inventory-number columns go through positive(); every other
        // column is written flattened, followed by ';'.
        if (field == u"id" || field == u"lszam" || field == u"lszam2")
            line += positive(values.at(i));
        else
            line += flat(values.at(i).toString());
        line += QLatin1Char(';');
    }
    return line;
}

} // namespace

// run() creates its writers in this order and addresses them by index 0 to 3, so the order must
// stay as it is.
QStringList fileNames()
{
    return { QStringLiteral("konyv.txt"), QStringLiteral("kpld.txt"), QStringLiteral("kszerzo.txt"),
        QStringLiteral("kcim.txt") };
}

QString startMessage()
{
    return QStringLiteral("Az exportálás indul, nyomja meg az OK gombot, majd várja meg a következő üzenetet!");
}

QString doneMessage(const QString& folder)
{
    // Native separators, with exactly one trailing separator added when the absolute path lacks
    // it.
    QString shown = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    QStringList quoted;
    for (const QString& name : fileNames())
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return QStringLiteral("Az exportálás a %1 %2 fájlokba befejeződött!").arg(shown, quoted.join(QLatin1Char(',')));
}

QString firstLine(const QString& libraryCode, const QDate& today)
{
    // A library code longer than 11 characters is cut to its first 11.
    return QStringLiteral("v3.0 ") + libraryCode.left(11) + QLatin1Char(' ') + db::datetext::display(today);
}

QStringList recordFields()
{
    // One list gives the select statement, the header line and every column position, so the three
    // always agree.
    return QStringLiteral("doktipus,id,szakj,raktj,szerzo,kiegadat,fc,ac,pc,pac,szerad,kiadjel,kiadas,kiadev,nyomda,"
                          "ter,sc1,issn,sorszam,megj,isbn,kotes,ar,pnem,tmt,kotet,eto,tft,tszo,mt,utalo,nyelv")
        .split(QLatin1Char(','));
}

QStringList copyFields()
{
    return QStringLiteral("id,vonalkod,lbetu,lszam,lszam2,kotszam,lhely,statusz").split(QLatin1Char(','));
}

QString fieldNamesLine()
{
    return recordFields().join(QLatin1Char('|')) + QLatin1Char('|');
}

QString copiesHeader()
{
    return QStringLiteral("Sorszám,vonalkód,lbetű,lelt.szám,lszám2,kötszám,lhely,státusz");
}

// "A#B#" gives "A. — B".
QString joinedEntries(const QString& field)
{
    return entries(field).join(kEntryJoin);
}

QString priceText(const QVariant& value)
{
    bool ok = false;
    const double price = value.toDouble(&ok);
    // Rejects text that does not convert, 0, negative values and NaN alike.
    if (!ok || !(price > 0))
        return {};
    // The general number format: no thousands separator, no trailing zeros, a decimal comma.
    QString out = QString::number(price, 'f', 2);
    // Two fixed decimals always contain a '.', so stripping zeros never reaches the integer part:
    // 1500 gives "1500.00", then "1500.", then "1500"; 12.5 gives "12.50", then "12.5", then
    // "12,5".
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

QString recordLine(const QVariantMap& record)
{
    return recordLineOf(inOrder(record, recordFields()));
}

QString authorLine(const QVariantMap& record)
{
    return authorLineOf(inOrder(record, recordFields()));
}

QString titleLine(const QVariantMap& record)
{
    return titleLineOf(inOrder(record, recordFields()));
}

QString copyLine(const QVariantMap& copy)
{
    return copyLineOf(inOrder(copy, copyFields()));
}

Result run(db::Connection& db, const QString& folder, const QDate& today,
    const std::function<void(int done, int total)>& progress)
{
    Result result;
    // The folder is created when missing; when it is still not a writable directory the run
    // returns with ok false and an error before any file is opened.
    QDir().mkpath(folder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable()) {
        result.error = QStringLiteral("Az exportálás mappája nem írható: %1")
                           .arg(QDir::toNativeSeparators(folderInfo.absoluteFilePath()));
        return result;
    }

    QString libraryCode;
    // The library code comes from the first konyvtar row and stays empty when the table has none.
    const QList<QVariantMap> library = db.rows(QStringLiteral("select kvtkod from konyvtar"));
    if (!library.isEmpty())
        libraryCode = library.first().value(QStringLiteral("kvtkod")).toString().trimmed();
    // Counted before the walk and used only as the total reported to progress.
    const int total = db.scalar(QStringLiteral("select count(*) from konyv")).toInt();

    // One writer per file, in the order of fileNames(); nothing replaces a file before commit.
    std::vector<std::unique_ptr<platform::TextFileWriter>> writers;
    for (const QString& name : fileNames())
        writers.push_back(std::make_unique<platform::TextFileWriter>(QDir(folder).filePath(name)));
    platform::TextFileWriter& records = *writers[0];
    platform::TextFileWriter& copies = *writers[1];
    platform::TextFileWriter& authors = *writers[2];
    platform::TextFileWriter& titles = *writers[3];
    records.writeLine(firstLine(libraryCode, today));
    records.writeLine(fieldNamesLine());
    copies.writeLine(copiesHeader());

    // Both tables in key order, walked side by side: the copies of a record follow it.
    QSqlQuery recordQuery
        = db.exec(QStringLiteral("select %1 from konyv order by id").arg(recordFields().join(QLatin1Char(','))));
    // Copies with a null id are excluded; ordering by id and then sorszam lets the walk below take
    // each record's copies in one pass.
    QSqlQuery copyQuery = db.exec(QStringLiteral("select %1 from kpld where id is not null order by id, sorszam")
                                      .arg(copyFields().join(QLatin1Char(','))));
    // Sized once to the column counts and refilled for each row by readRow().
    QVariantList record(recordFields().size());
    QVariantList copy(copyFields().size());
    const int idColumn = recordColumn("id");
    // True while copyQuery stands on a row not yet written or skipped.
    bool copyPending = copyQuery.next();
    int done = 0;
    while (recordQuery.next()) {
        readRow(recordQuery, record);
        records.writeLine(recordLineOf(record));
        authors.writeLine(authorLineOf(record));
        titles.writeLine(titleLineOf(record));
        // Example: records 3 and 5 with copies for ids 2, 3, 3 and 5; the copy of 2 is skipped,
        // two copies follow record 3 and one follows record 5.
        const qlonglong id = record.at(idColumn).toLongLong();
        // Copies whose record does not exist are passed over, as they belong to no exported record.
        while (copyPending && copyQuery.value(0).toLongLong() < id)
            copyPending = copyQuery.next();
        while (copyPending && copyQuery.value(0).toLongLong() == id) {
            readRow(copyQuery, copy);
            copies.writeLine(copyLineOf(copy));
            ++result.copies;
            copyPending = copyQuery.next();
        }
        ++result.records;
        if (progress)
            progress(++done, total);
    }
    // Both statements are finished before any commit.
    recordQuery.finish();
    copyQuery.finish();

    // A file that could not be written keeps every old file in place.
    for (auto& writer : writers) {
        // The first writer that failed is committed with result.error as its error out-parameter,
        // and the run returns with ok false without committing any of the writers.
        if (writer->failed()) {
            writer->commit(&result.error);
            return result;
        }
    }
    for (auto& writer : writers) {
        // Only when no writer failed are the writers committed, in file order; the first commit
        // that fails ends the run with its message.
        if (!writer->commit(&result.error))
            return result;
    }
    result.ok = true;
    return result;
}

} // namespace zentar::catalogue::catalogueexport
