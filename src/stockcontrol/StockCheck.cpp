/*
 * Builds and runs the SQL behind a stock check over the konyv and kpld tables. It covers the stock
 * and shortage lists, the count and value of copies seen in a check year, discard lists written to
 * selejtj, written-off marks on copies and barcode scans. Lists come both as a Statement (SQL plus
 * parameters, for a row set to open) and as direct queries, and they share kColumns with its
 * written-off filter and addLocation's optional location clause. makeDiscardList and
 * markWrittenOff take rows of those lists and read the column names kColumns gives, such as lbetu,
 * lszam, ar and pldsorszam. Each writing function runs its statements inside one db::Transaction
 * and commits only after the last one.
 */
#include "stockcontrol/StockCheck.h"

#include "db/Keys.h"
#include "reports/Formats.h"
#include "stockcontrol/DiscardList.h"

namespace zentar::stockcontrol::stockcheck {

namespace {

// The copy columns every list carries: the copy's own key (pldsorszam) and the record's document
// type let "Ellenőrzés" mark exactly the listed copy. A copy whose status is empty is in stock.
const QString kColumns = QStringLiteral(
    "konyv.id, konyv.doktipus, kpld.sorszam as pldsorszam, kpld.lbetu, kpld.lszam, konyv.szakj, konyv.raktj, "
    "konyv.szerzo, konyv.fc, konyv.ar, kpld.statusz, kpld.lhely, kpld.kotszam, kpld.alldatum, kpld.tulaj "
    "from konyv join kpld on konyv.id = kpld.id where coalesce(kpld.statusz, '') <> 'Selejtezve'");

// An empty location and the whole-library entry both mean that no location filter is added.
bool everywhere(const QString& location)
{
    return location.isEmpty() || location == wholeLibrary();
}

// A chosen location is matched by its whole name, so a long name is matched as well as a short one.
void addLocation(QString& sql, db::Params& params, const QString& location)
{
    if (everywhere(location))
        return;
    // kColumns already ends in a where clause, so "and" joins this one; the value is pushed at the
    // same moment, so in shortageStatement it lands after type, year and owner, matching the
    // placeholder order.
    sql += QStringLiteral(" and kpld.lhely = ?");
    params << location;
}

// Null, empty and blank values become null, anything else its text: an lbetu of "  " is written as
// null, "A" as "A".
QVariant textOrNull(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toString());
}

} // namespace

// The order shown is the combo order on the tab; "Könyv" is also Request's default type.
QStringList documentTypes()
{
    return { QStringLiteral("Könyv"), QStringLiteral("AV"), QStringLiteral("Multimédia"), QStringLiteral("Hangzó") };
}

QStringList locations(db::Connection& db)
{
    QStringList names;
    for (const QVariantMap& row : db.rows(QStringLiteral("select lhely from lhely order by lhely"))) {
        const QString name = row.value(QStringLiteral("lhely")).toString();
        // Blank names are skipped, but kept names are not trimmed, so they still equal kpld.lhely
        // exactly when addLocation compares them.
        if (!name.trimmed().isEmpty())
            names << name;
    }
    return names;
}

QString defaultListName(int year)
{
    // A year of 2030 gives "2030/", left for the user to complete.
    return QString::number(year) + QLatin1Char('/');
}

Statement stockListStatement(const QString& location)
{
    // The stock list ignores type, owner and year; only the location narrows it, sorted by
    // inventory number and then letter.
    QString sql = QStringLiteral("select ") + kColumns;
    db::Params params;
    addLocation(sql, params, location);
    sql += QStringLiteral(" order by kpld.lszam, kpld.lbetu");
    return { sql, params };
}

QList<QVariantMap> stockList(db::Connection& db, const QString& location)
{
    const Statement s = stockListStatement(location);
    return db.rows(s.sql, s.params);
}

QList<QVariantMap> shortageList(db::Connection& db, const Request& request)
{
    const Statement s = shortageStatement(request);
    return db.rows(s.sql, s.params);
}

Statement shortageStatement(const Request& request)
{
    // A copy counts as missing when its alldatum differs from the check year or is null; the
    // explicit null test is needed because "<>" against null is not true in SQL. Copies with lszam
    // 0 or less are left out.
    QString sql = QStringLiteral("select ") + kColumns
        + QStringLiteral(" and konyv.doktipus = ? and (kpld.alldatum <> ? or kpld.alldatum is null)"
                         " and kpld.tulaj = ? and kpld.lszam > 0");
    db::Params params { request.type, request.year, request.owner };
    addLocation(sql, params, request.location);
    // ShelfMark sorts by szakj, raktj and then number; InventoryNumber sorts by letter and then
    // number.
    sql += request.order == Order::ShelfMark ? QStringLiteral(" order by konyv.szakj, konyv.raktj, kpld.lszam")
                                             : QStringLiteral(" order by kpld.lbetu, kpld.lszam");
    return { sql, params };
}

QString Found::text() const
{
    // A count of 3 and a value of 4500 give "3 db  " followed by reports::decimalText(4500) and
    // ",-Ft".
    return QStringLiteral("%1 db  %2,-Ft").arg(count).arg(reports::decimalText(value));
}

Found found(db::Connection& db, const Request& request)
{
    // Takes the same type, owner and location filters as the shortage but requires alldatum to
    // equal the year; only positive prices are summed, so a null or negative ar adds nothing.
    QString sql = QStringLiteral("select count(*) as n, sum(case when konyv.ar > 0 then konyv.ar else 0 end) as v "
                                 "from konyv join kpld on konyv.id = kpld.id "
                                 "where coalesce(kpld.statusz, '') <> 'Selejtezve' and konyv.doktipus = ? "
                                 "and kpld.alldatum = ? and kpld.tulaj = ?");
    db::Params params { request.type, request.year, request.owner };
    addLocation(sql, params, request.location);
    Found f;
    const QList<QVariantMap> rows = db.rows(sql, params);
    if (!rows.isEmpty()) {
        f.count = rows.first().value(QStringLiteral("n")).toInt();
        f.value = rows.first().value(QStringLiteral("v")).toDouble();
    }
    return f;
}

int listCount(const QList<QVariantMap>& rows)
{
    return int(rows.size());
}

// Follows found()'s price rule: prices 2500, null and -1 sum to 2500.
double listValue(const QList<QVariantMap>& rows)
{
    double sum = 0;
    for (const QVariantMap& row : rows) {
        const double ar = row.value(QStringLiteral("ar")).toDouble();
        if (ar > 0)
            sum += ar;
    }
    return sum;
}

QString countText(int count)
{
    // The count alone, e.g. 12 gives "12 db".
    return QStringLiteral("%1 db").arg(count);
}

QString valueText(double value)
{
    return QStringLiteral("Összeg: %1,-Ft").arg(reports::decimalText(value));
}

int makeDiscardList(
    db::Connection& db, const QString& name, const QString& type, const QList<QVariantMap>& rows, Mode mode)
{
    db::Transaction transaction(db);
    int number = 0;
    if (mode == Mode::Make) {
        // Make removes the earlier lines of this list name and type only, and numbering restarts
        // at 1.
        db.exec(QStringLiteral("delete from selejtj where doktipus = ? and jegyzek = ?"), { type, name });
    } else {
        // Continue numbers after the highest sorszam of the list name across every type; a null
        // max reads as 0, and qMax turns a negative into 0. With an existing max of 7 the new
        // lines are 8, 9 and so on.
        number = db.scalar(QStringLiteral("select max(sorszam) from selejtj where jegyzek = ?"), { name }).toInt();
        number = qMax(0, number);
    }
    // The key is fetched once inside the transaction and then incremented per row, so n rows take
    // n consecutive ids from the returned one.
    int id = db::nextKey(db, QStringLiteral("selejtj"), QStringLiteral("id"));
    for (const QVariantMap& row : rows) {
        const QVariant ar = row.value(QStringLiteral("ar"));
        // Each line stands for one copy (db 1, currency HUF) with the shortage reason; cim takes
        // the record's fc, and a price that is not positive is stored as null.
        db.exec(QStringLiteral("insert into selejtj (id, sorszam, jegyzek, lbetu, lszam, szerzo, cim, ar, pnem, szakj, "
                               "raktj, lhely, kotszam, db, torles, doktipus) "
                               "values (?,?,?,?,?,?,?,?,'HUF',?,?,?,?,1,?,?)"),
            { id++, ++number, name, textOrNull(row.value(QStringLiteral("lbetu"))), row.value(QStringLiteral("lszam")),
                textOrNull(row.value(QStringLiteral("szerzo"))), textOrNull(row.value(QStringLiteral("fc"))),
                !ar.isNull() && ar.toDouble() > 0 ? ar : QVariant(), textOrNull(row.value(QStringLiteral("szakj"))),
                textOrNull(row.value(QStringLiteral("raktj"))), textOrNull(row.value(QStringLiteral("lhely"))),
                textOrNull(row.value(QStringLiteral("kotszam"))), discard::shortageReason(), type });
    }
    transaction.commit();
    // Equals the lines inserted, since each row inserts exactly once when no statement throws.
    return int(rows.size());
}

// For each row it looks up the lowest-id discard line with the same inventory number and type, and
// with the same letter when the row has one. A blank letter leaves the letter column out of the
// lookup, so a line with any letter matches. Rows on no list are skipped. A matched copy, found by
// pldsorszam, gets status Selejtezve and a note naming the list, which drops it from every later
// kColumns query.
int markWrittenOff(db::Connection& db, const QList<QVariantMap>& rows)
{
    db::Transaction transaction(db);
    int marked = 0;
    for (const QVariantMap& row : rows) {
        const QString letter = row.value(QStringLiteral("lbetu")).toString().trimmed();
        const QVariant number = row.value(QStringLiteral("lszam"));
        const QVariant type = row.value(QStringLiteral("doktipus"));
        const QString list = letter.isEmpty()
            ? db.scalar(QStringLiteral("select first 1 jegyzek from selejtj where lszam = ? and doktipus = ? "
                                       "order by id"),
                    { number, type })
                  .toString()
            : db.scalar(QStringLiteral("select first 1 jegyzek from selejtj where lbetu = ? and lszam = ? "
                                       "and doktipus = ? order by id"),
                    { letter, number, type })
                  .toString();
        if (list.isEmpty())
            continue;
        db.exec(QStringLiteral("update kpld set statusz = 'Selejtezve', megj = ? where sorszam = ?"),
            { QStringLiteral("Selejtjegyzék: ") + list, row.value(QStringLiteral("pldsorszam")) });
        ++marked;
    }
    transaction.commit();
    return marked;
}

ScanResult scan(db::Connection& db, const QString& barcode, const QString& year, const QString& owner)
{
    // A blank barcode returns Kind::Empty with no database access.
    ScanResult result;
    result.barcode = barcode.trimmed();
    if (result.barcode.isEmpty())
        return result;
    db::Transaction transaction(db);
    // Every non-blank scan is stored in alell, even when it turns out unknown or refused.
    db.exec(QStringLiteral("insert into alell (id, vonalkod) values (?, ?)"),
        { db::nextKey(db, QStringLiteral("alell"), QStringLiteral("id")), result.barcode });
    const QList<QVariantMap> copies
        = db.rows(QStringLiteral(
                      "select first 1 sorszam, tulaj, alldatum, statusz from kpld where vonalkod = ? order by sorszam"),
            { result.barcode });
    if (copies.isEmpty()) {
        result.kind = ScanResult::Kind::Unknown;
        result.message = QStringLiteral("Ismeretlen vonalkód: ") + result.barcode;
    } else {
        const QVariantMap& copy = copies.first();
        const QString tulaj = copy.value(QStringLiteral("tulaj")).toString();
        // The checks run in this order, so a written-off copy of another owner is reported as
        // written off, and a copy of another owner is never marked seen.
        if (copy.value(QStringLiteral("statusz")).toString() == QStringLiteral("Selejtezve")) {
            result.kind = ScanResult::Kind::WrittenOff;
            result.message = QStringLiteral("Selejtezett példány: ") + result.barcode;
        } else if (tulaj != owner) {
            result.kind = ScanResult::Kind::OtherOwner;
            result.message = QStringLiteral("Más tulajdonos példánya (%1): %2")
                                 .arg(tulaj.isEmpty() ? QStringLiteral("nincs megadva") : tulaj, result.barcode);
        } else if (copy.value(QStringLiteral("alldatum")).toString() == year) {
            result.kind = ScanResult::Kind::Twice;
            result.message = QStringLiteral("Már beolvasva: ") + result.barcode;
        } else {
            result.kind = ScanResult::Kind::Seen;
            // Setting alldatum to the year moves the copy out of that year's shortage list and
            // into found(); the message stays empty.
            db.exec(QStringLiteral("update kpld set alldatum = ? where sorszam = ?"),
                { year, copy.value(QStringLiteral("sorszam")) });
        }
    }
    transaction.commit();
    return result;
}

} // namespace zentar::stockcontrol::stockcheck
