/*
 * Builds the queries and texts of the inventory book (lkonyv) windows: search, walk and list
 * statements with bound parameters, totals of shown rows, a pipe-separated export of the whole
 * book, the yearly accession list from konyv and kpld, and a per-location count of a year's units.
 * Most functions only return a Statement (SQL plus parameters) for the caller to run; only
 * exportBook and locations query the connection themselves. The 20-character location width is
 * shared by the list filter and the breakdown keys, so both compare the same prefixes.
 */
#include "registers/InventoryBook.h"

#include "catalogue/CodeLists.h"
#include "db/DateText.h"
#include "db/Like.h"
#include "platform/TextFile.h"
#include "reports/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlQuery>

namespace zentar::registers::inventorybook {

namespace codes = catalogue::codes;

namespace {

// Location filters and breakdown keys are cut to this many characters.
constexpr int kLocationWidth = 20;

QString text(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// Surrounding blanks are ignored (" 42 " → 42); empty or non-numeric text gives nullopt.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A datetime value gives its date part; any other value goes through toDate.
QDate dateOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

} // namespace

QStringList documentTypes()
{
    using namespace codes::doktipus;
    return { Book, Video, Multimedia, Sound, Thesis, Periodical, OldBook };
}

QString documentTypeAt(int index)
{
    const QStringList types = documentTypes();
    // An index outside the list, such as -1 for no selection, falls back to Book.
    return index >= 0 && index < types.size() ? types.at(index) : codes::doktipus::Book;
}

QStringList listTypeCaptions()
{
    return { QStringLiteral("Könyv"), QStringLiteral("AV (Video)"), QStringLiteral("Multimédia"),
        QStringLiteral("Hangzó (zene, hangoskönyv)"), QStringLiteral("Szakdolgozat, disszertáció"),
        QStringLiteral("Periodika"), QStringLiteral("Régi könyv") };
}

QStringList searchCriteria()
{
    return { QStringLiteral("Szerző"), QStringLiteral("Cím"), QStringLiteral("Leltári szám") };
}

Statement searchStatement(const QString& type, SearchBy by, const QString& text)
{
    // Every search is limited to one document type, bound as the first parameter.
    Statement s { QStringLiteral("select * from lkonyv where doktipus=? "), { type } };
    switch (by) {
    case SearchBy::Author:
    case SearchBy::Title: {
        const bool byAuthor = by == SearchBy::Author;
        // Authors are matched from their start, titles anywhere in the text.
        const db::TextMatch m = byAuthor ? db::matchText(QStringLiteral("szerzo"), text, db::Match::Prefix)
                                         : db::matchText(QStringLiteral("cim"), text, db::Match::Substring);
        s.sql += QStringLiteral("and ") + m.sql;
        s.params << m.value;
        break;
    }
    // No criterion is searched the same way as an inventory number.
    case SearchBy::InventoryNumber:
    case SearchBy::None: {
        // A null value matches no line: a text that is no number finds nothing.
        const auto n = wholeNumber(text);
        s.sql += QStringLiteral("and lszam=?");
        s.params << (n ? QVariant(*n) : QVariant(QMetaType(QMetaType::LongLong)));
        break;
    }
    }
    // Lines are grouped by letter before number; id orders lines that share both.
    s.sql += QStringLiteral(" order by lbetu,lszam,id");
    return s;
}

Statement walkStatement(qint64 lszam)
{
    // All lines carrying one inventory number, whatever their letter.
    return { QStringLiteral("select * from lkonyv where lszam=? order by lbetu,id"), { lszam } };
}

Statement emptyStatement()
{
    return { QStringLiteral("select * from lkonyv where id is null"), {} };
}

QStringList listCriteria()
{
    return { QStringLiteral("Gyar. nyt."), QStringLiteral("Leltári szám"), QStringLiteral("Törl. nyt.") };
}

QString locationPattern(const QString& location)
{
    // The whole-library choice or an empty location means no location filter.
    if (location.isEmpty() || location == wholeLibrary())
        return {};
    // The wildcard is added before cutting to 20 characters, so "Olvasó" becomes "Olvasó%", while
    // a name of 20 or more characters loses the '%' and must match its first 20 characters
    // exactly.
    return (location + QLatin1Char('%')).left(kLocationWidth);
}

Statement listStatement(const ListRequest& request)
{
    Statement s { QStringLiteral("select * from lkonyv where doktipus=?"), { request.type } };
    switch (request.by) {
    case ListBy::AccessionLot:
        s.sql += QStringLiteral(" and gynyt=?");
        s.params << request.value;
        break;
    case ListBy::DeletionLot:
        s.sql += QStringLiteral(" and tnyt=?");
        s.params << request.value;
        break;
    case ListBy::InventoryNumber:
        // Either bound may be missing; with neither, every number of the type is listed.
        if (request.from) {
            s.sql += QStringLiteral(" and lszam>=?");
            s.params << *request.from;
        }
        if (request.to) {
            s.sql += QStringLiteral(" and lszam<=?");
            s.params << *request.to;
        }
        break;
    }
    const QString pattern = locationPattern(request.location);
    if (!pattern.isEmpty()) {
        s.sql += QStringLiteral(" and lhely like ?");
        s.params << pattern;
    }
    // Lines with the same title still follow letter and number order.
    s.sql += request.order == ListOrder::Title ? QStringLiteral(" order by cim,lbetu,lszam")
                                               : QStringLiteral(" order by lbetu,lszam");
    return s;
}

QString Totals::rowsText() const
{
    return QStringLiteral("Találatok száma: %1 db").arg(rows);
}

QString Totals::unitsText() const
{
    return QStringLiteral("Egységszám: %1 db").arg(units);
}

QString Totals::valueText() const
{
    return QStringLiteral("Érték: %1 Ft").arg(reports::decimalText(value));
}

Totals totals(const QList<QVariantMap>& rows)
{
    Totals t;
    // Every row counts toward rows, but only positive units and prices are summed: egyszam values
    // 3, 0 and -1 give rows 3 and units 3.
    t.rows = int(rows.size());
    for (const QVariantMap& row : rows) {
        const qint64 units = row.value(QStringLiteral("egyszam")).toLongLong();
        if (units > 0)
            t.units += units;
        const double price = row.value(QStringLiteral("ar")).toDouble();
        if (price > 0)
            t.value += price;
    }
    return t;
}

QString exportHeader()
{
    // exportLine writes its fields in this order; the kiadev column is filled from megjev.
    return QStringLiteral("doktipus|lbetu|lszam|lszam2|kelet|szerzo|cim|kotet|kiadev|egysszam|szakj|raktj|beszmod|ar|"
                          "pnem|gynyt|lhely");
}

QString exportLine(const QVariantMap& row)
{
    // kelet is written only when it is after the due sentinel; otherwise the field stays empty.
    const QDate kelet = dateOf(row.value(QStringLiteral("kelet")));
    const QStringList fields = {
        text(row, "doktipus"),
        text(row, "lbetu"),
        reports::positiveInteger(row.value(QStringLiteral("lszam"))),
        reports::positiveInteger(row.value(QStringLiteral("lszam2"))),
        db::datetext::displayIfAfter(kelet, db::datetext::dueSentinel()),
        text(row, "szerzo"),
        text(row, "cim"),
        text(row, "kotet"),
        text(row, "megjev"),
        reports::positiveInteger(row.value(QStringLiteral("egyszam"))),
        text(row, "szakj"),
        text(row, "raktj"),
        text(row, "beszmod"),
        reports::priceText(row.value(QStringLiteral("ar"))),
        text(row, "pnem"),
        text(row, "gynyt"),
        text(row, "lhely"),
    };
    // Each field, the last one too, is followed by '|', so the 17 fields give 17 pipes and the
    // line ends with one.
    QString line;
    for (const QString& field : fields)
        line += field + QLatin1Char('|');
    return line;
}

int exportBook(db::Connection& db, const QString& path, QString* error)
{
    // Lines are collected by the writer and only committed at the end: a failed commit returns -1
    // with the error text, otherwise the number of lines written.
    platform::TextFileWriter out(path);
    out.writeLine(exportHeader());
    // Ordering by doktipus first keeps each document type together in the file.
    QSqlQuery query = db.exec(QStringLiteral("select * from lkonyv order by doktipus,lbetu,lszam,id"));
    int count = 0;
    const db::RowMapper mapper(query);
    while (query.next()) {
        out.writeLine(exportLine(mapper.map(query)));
        ++count;
    }
    return out.commit(error) ? count : -1;
}

QString exportDoneMessage(const QString& path)
{
    return QStringLiteral("Kész, az adatok a %1 fájlban találhatók").arg(QDir::toNativeSeparators(path));
}

Statement accessionStatement(int year, const QString& type)
{
    // beszdatum is a text column: a new copy gets the four-digit year; a date typed by hand
    // starts with the year as well ("2024.03.15."), so the year is matched as a prefix.
    return { QStringLiteral(
                 "select distinct konyv.id,szakj,raktj,szerzo,fc,isbn,kotes,konyv.doktipus,lbetu,lszam,lhely "
                 "from konyv,kpld where kpld.beszdatum like ? and konyv.doktipus=? and konyv.id=kpld.id "
                 "order by lbetu,lszam"),
        { QString::number(year) + QLatin1Char('%'), type } };
}

QString accessionLine(const QVariantMap& row)
{
    // Non-empty fields are joined with two spaces; empty ones leave no gap.
    const QString two = QStringLiteral("  ");
    QString line = text(row, "szakj");
    for (const char* column : { "raktj", "szerzo", "fc" }) {
        const QString value = text(row, column);
        if (!value.isEmpty())
            line += two + value;
    }
    const QString isbn = text(row, "isbn");
    const QString binding = text(row, "kotes");
    if (!isbn.isEmpty()) {
        // The ISBN field may hold two numbers split by '#': "963#964" gives "ISBN 963" and "ISBN
        // 964", and the binding follows the first after four spaces.
        const int hash = isbn.indexOf(QLatin1Char('#'));
        QString first = QStringLiteral("ISBN ") + (hash < 0 ? isbn : isbn.left(hash));
        const QString second = hash < 0 ? QString() : QStringLiteral("ISBN ") + isbn.mid(hash + 1);
        if (!binding.isEmpty())
            first += QStringLiteral("    ") + binding;
        if (first.size() > 1)
            line += two + first;
        // second is empty when the ISBN has no '#', and is then left out.
        if (second.size() > 1)
            line += two + second;
    } else if (!binding.isEmpty()) {
        line += two + binding;
    }
    const QString letter = text(row, "lbetu");
    if (!letter.isEmpty())
        line += two + letter;
    const QString number = reports::positiveInteger(row.value(QStringLiteral("lszam")));
    if (!number.isEmpty())
        line += two + number;
    const QString location = text(row, "lhely");
    if (!location.isEmpty())
        line += two + location;
    return line;
}

QString accessionCountText(int count)
{
    return QStringLiteral("Beszerzett dokumentumok száma: %1").arg(count);
}

QString accessionDoneMessage(const QString& path)
{
    return QStringLiteral("A gyarapodási jegyzék elkészült.\nLista a \"%1\" file-ba elmentve!")
        .arg(QDir::toNativeSeparators(path));
}

QStringList Breakdown::headings() const
{
    return { QStringLiteral("Lelőhely"), QStringLiteral("db") };
}

QList<QStringList> Breakdown::cells() const
{
    QList<QStringList> out;
    for (const LocationCount& l : locations)
        out << QStringList { l.name, QString::number(l.units) };
    out << QStringList { QStringLiteral("Összesen:"), QString::number(total) };
    return out;
}

Statement breakdownStatement(int year)
{
    // Lot numbers start with the year and a slash, so 2024 matches "2024/%".
    return { QStringLiteral("select * from lkonyv where gynyt like ?"),
        { QString::number(year) + QStringLiteral("/%") } };
}

// One counter per given name, in the given order, each starting at zero; empty names never match.
Breakdown locationBreakdown(const QStringList& names, const QList<QVariantMap>& lines)
{
    Breakdown b;
    for (const QString& name : names)
        b.locations << LocationCount { name, 0 };
    for (const QVariantMap& line : lines) {
        const QString location = text(line, "lhely");
        const qint64 units = line.value(QStringLiteral("egyszam")).toLongLong();
        // Lines without a location or without positive units count nowhere, not even in the total.
        if (location.isEmpty() || units <= 0)
            continue;
        // Only the first matching name is increased.
        const QString key = location.left(kLocationWidth);
        for (LocationCount& l : b.locations) {
            if (!l.name.isEmpty() && l.name == key) {
                l.units += units;
                break;
            }
        }
        // The total also takes lines whose location matches no name, so it can be larger than the
        // sum of the rows.
        b.total += units;
    }
    return b;
}

QStringList locations(db::Connection& db, bool skipEmpty)
{
    QStringList out;
    for (const QVariantMap& row : db.rows(QStringLiteral("select lhely from lhely order by lhely"))) {
        const QString name = row.value(QStringLiteral("lhely")).toString();
        // With skipEmpty the empty location name is left out of the list.
        if (!skipEmpty || !name.isEmpty())
            out << name;
    }
    return out;
}

} // namespace zentar::registers::inventorybook
