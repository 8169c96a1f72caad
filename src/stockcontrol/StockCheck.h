#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the "Állomány és hiánylista" window computes and writes, without widgets: the stock list
// of a location, the shortage of a check year, the copies found, discard lists made from the
// shortage, the written-off marks and the scanning of barcodes at a stock check.
namespace zentar::stockcontrol::stockcheck {

inline QString wholeLibrary()
{
    return QStringLiteral("Egész könyvtár");
}
QStringList documentTypes(); // "Könyv", "AV", "Multimédia", "Hangzó"
QStringList locations(db::Connection& db); // names of table lhely, in order, empty names left out

// The preset of "Selejtjegyzék megnevezése:": the year followed by "/".
QString defaultListName(int year);

enum class Order { InventoryNumber = 0, ShelfMark = 1 };

struct Request {
    QString type = QStringLiteral("Könyv");
    QString year; // the check year, as stored in kpld.alldatum
    QString owner; // kpld.tulaj
    QString location; // wholeLibrary() or empty: every location
    Order order = Order::InventoryNumber;
};

struct Statement {
    QString sql;
    db::Params params;
};

// "Állománylista": every copy of the location that is not written off, by inventory number.
Statement stockListStatement(const QString& location);
QList<QVariantMap> stockList(db::Connection& db, const QString& location);
// "Hiánylista": the copies of the type and owner at the location not seen in the check year.
Statement shortageStatement(const Request& request);
QList<QVariantMap> shortageList(db::Connection& db, const Request& request);

// "Ellenőrizve": the copies seen in the check year, and their value.
struct Found {
    int count = 0;
    double value = 0;
    QString text() const; // "<n> db  <value>,-Ft"
};
Found found(db::Connection& db, const Request& request);

// "Hiány:" and "Összeg:" of a list.
int listCount(const QList<QVariantMap>& rows);
double listValue(const QList<QVariantMap>& rows);
QString countText(int count); // "<n> db"
QString valueText(double value); // "Összeg: <value>,-Ft"

// "Selejtjegyzék elkészítése" (replaces the list's lines of that type) and "folytatása"
// (appends after the highest line number); either in one transaction. Returns the lines written.
enum class Mode { Make, Continue };
int makeDiscardList(
    db::Connection& db, const QString& name, const QString& type, const QList<QVariantMap>& rows, Mode mode);

// "Ellenőrzés": marks every copy of the list that stands on a discard list as written off.
// Returns the copies marked.
int markWrittenOff(db::Connection& db, const QList<QVariantMap>& rows);

// A scanned barcode at the stock check.
struct ScanResult {
    enum class Kind { Seen, Unknown, Twice, OtherOwner, WrittenOff, Empty };
    Kind kind = Kind::Empty;
    QString barcode;
    QString message; // for the list beside the field; empty when the copy was simply seen
};
// Stores the barcode in alell and marks its copy as seen in the check year (kpld.alldatum),
// both in one transaction. An unknown barcode, a copy already seen that year, a copy of another
// owner and a written-off copy are reported and not marked.
ScanResult scan(db::Connection& db, const QString& barcode, const QString& year, const QString& owner);

} // namespace zentar::stockcontrol::stockcheck
