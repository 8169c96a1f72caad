#include "catalogue/CatalogueExport.h"

#include "db/DateText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <vector>

namespace zentar::catalogue::catalogueexport {

namespace {

const QString kDefaultType = QStringLiteral("Könyv");
const QString kEntryJoin = QStringLiteral(". — ");

// A field as written: line breaks of a memo would split the record's line, so they become blanks.
QString flat(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

QString text(const QVariantMap& row, const QString& column)
{
    return flat(row.value(column).toString());
}

// A whole number only when greater than 0.
QString positive(const QVariant& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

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

// The selected columns of a query's current row, by the names the line functions use.
class RowReader {
public:
    explicit RowReader(const QSqlQuery& query)
    {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            names_ << record.fieldName(i).toLower();
    }
    QVariantMap row(const QSqlQuery& query) const
    {
        QVariantMap out;
        for (int i = 0; i < names_.size(); ++i)
            out.insert(names_.at(i), query.value(i));
        return out;
    }

private:
    QStringList names_;
};

} // namespace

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
    return QStringLiteral("v3.0 ") + libraryCode.left(11) + QLatin1Char(' ') + db::datetext::display(today);
}

QStringList recordFields()
{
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

QString joinedEntries(const QString& field)
{
    return entries(field).join(kEntryJoin);
}

QString priceText(const QVariant& value)
{
    bool ok = false;
    const double price = value.toDouble(&ok);
    if (!ok || !(price > 0))
        return {};
    // The general number format: no thousands separator, no trailing zeros, a decimal comma.
    QString out = QString::number(price, 'f', 2);
    while (out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.endsWith(QLatin1Char('.')))
        out.chop(1);
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

QString recordLine(const QVariantMap& record)
{
    static const QStringList fields = recordFields();
    QString line = QStringLiteral("*");
    for (const QString& field : fields) {
        if (field == u"doktipus") {
            const QString type = text(record, field);
            line += type.isEmpty() ? kDefaultType : type;
        } else if (field == u"id") {
            line += positive(record.value(field));
        } else if (field == u"ar") {
            line += priceText(record.value(field));
        } else if (field == u"tft" || field == u"tszo" || field == u"mt") {
            line += joinedEntries(record.value(field).toString());
        } else {
            line += text(record, field);
        }
        line += QLatin1Char('|');
    }
    return line;
}

QString authorLine(const QVariantMap& record)
{
    QString line = positive(record.value(QStringLiteral("id"))) + QLatin1Char('|');
    const QString author = text(record, QStringLiteral("szerzo"));
    if (!author.isEmpty())
        line += author + QLatin1Char('|');
    for (const char* column : { "tft", "mt" }) {
        for (const QString& entry : entries(record.value(QLatin1String(column)).toString()))
            line += entry + QLatin1Char('|');
    }
    return line;
}

QString titleLine(const QVariantMap& record)
{
    QString line = positive(record.value(QStringLiteral("id"))) + QLatin1Char('|');
    for (const char* column : { "fc", "ac", "pc", "pac", "sc1" }) {
        const QString title = text(record, QLatin1String(column));
        if (!title.isEmpty())
            line += title + QLatin1Char('|');
    }
    return line;
}

QString copyLine(const QVariantMap& copy)
{
    static const QStringList fields = copyFields();
    QString line;
    for (const QString& field : fields) {
        if (field == u"id" || field == u"lszam" || field == u"lszam2")
            line += positive(copy.value(field));
        else
            line += text(copy, field);
        line += QLatin1Char(';');
    }
    return line;
}

Result run(db::Connection& db, const QString& folder, const QDate& today,
    const std::function<void(int done, int total)>& progress)
{
    Result result;
    QDir().mkpath(folder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable()) {
        result.error = QStringLiteral("Az exportálás mappája nem írható: %1")
                           .arg(QDir::toNativeSeparators(folderInfo.absoluteFilePath()));
        return result;
    }

    QString libraryCode;
    const QList<QVariantMap> library = db.rows(QStringLiteral("select kvtkod from konyvtar"));
    if (!library.isEmpty())
        libraryCode = library.first().value(QStringLiteral("kvtkod")).toString().trimmed();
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
    QSqlQuery copyQuery = db.exec(QStringLiteral("select %1 from kpld where id is not null order by id, sorszam")
                                      .arg(copyFields().join(QLatin1Char(','))));
    const RowReader recordReader(recordQuery);
    const RowReader copyReader(copyQuery);
    bool copyPending = copyQuery.next();
    int done = 0;
    while (recordQuery.next()) {
        const QVariantMap record = recordReader.row(recordQuery);
        records.writeLine(recordLine(record));
        authors.writeLine(authorLine(record));
        titles.writeLine(titleLine(record));
        const qlonglong id = record.value(QStringLiteral("id")).toLongLong();
        // Copies whose record does not exist are passed over, as they belong to no exported record.
        while (copyPending && copyQuery.value(0).toLongLong() < id)
            copyPending = copyQuery.next();
        while (copyPending && copyQuery.value(0).toLongLong() == id) {
            copies.writeLine(copyLine(copyReader.row(copyQuery)));
            ++result.copies;
            copyPending = copyQuery.next();
        }
        ++result.records;
        if (progress)
            progress(++done, total);
    }
    recordQuery.finish();
    copyQuery.finish();

    // A file that could not be written keeps every old file in place.
    for (auto& writer : writers) {
        if (writer->failed()) {
            writer->commit(&result.error);
            return result;
        }
    }
    for (auto& writer : writers) {
        if (!writer->commit(&result.error))
            return result;
    }
    result.ok = true;
    return result;
}

} // namespace zentar::catalogue::catalogueexport
