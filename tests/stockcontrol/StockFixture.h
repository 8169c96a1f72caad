/*
 * A small catalogue is written straight into the database for the stock-control tests, with every
 * key taken from db::nextKey on its table. Records get one author and one title index row and a
 * price of 1000 by default, which the stock check sums. Copies start with status '3 hét' and no
 * check date, so they count as unchecked stock until a test changes them. Inventory and
 * discard-list lines cost 1500 HUF, and empty letters or types are stored as null.
 */
#pragma once

// A small catalogue for the stock-control tests: records with their author and title index rows,
// copies and inventory lines, written straight into the tables.
#include "db/Keys.h"
#include "support/TestDatabase.h"

namespace zentar::test {

class StockTest : public DbTest {
protected:
    // A record with one author and one title index row; returns its id.
    int addRecord(const QString& author, const QString& title, const QString& type = QStringLiteral("Könyv"),
        const QVariant& szakj = {}, double ar = 1000)
    {
        // The shelf mark is the author's first letter plus "12", so "Arany János" gives "A12".
        const int id = db::nextKey(db, QStringLiteral("konyv"), QStringLiteral("id"));
        db.exec(QStringLiteral("insert into konyv (id, doktipus, szerzo, fc, szakj, raktj, ar) values (?,?,?,?,?,?,?)"),
            { id, type, author, title, szakj, author.left(1) + QStringLiteral("12"), ar });
        db.exec(QStringLiteral("insert into kszerzo (sorszam, doktipus, id, szerzo) values (?,?,?,?)"),
            { db::nextKey(db, QStringLiteral("kszerzo"), QStringLiteral("sorszam")), type, id, author });
        db.exec(QStringLiteral("insert into kcim (sorszam, doktipus, id, cim) values (?,?,?,?)"),
            { db::nextKey(db, QStringLiteral("kcim"), QStringLiteral("sorszam")), type, id, title });
        return id;
    }
    // A copy of the record; returns its sorszam.
    int addCopy(int record, qint64 lszam, const QString& barcode, const QString& lbetu = {},
        const QString& location = QStringLiteral("Felnőtt"), const QVariant& owner = QStringLiteral("OWN"),
        const QVariant& alldatum = {}, const QString& type = QStringLiteral("Könyv"))
    {
        const int sorszam = db::nextKey(db, QStringLiteral("kpld"), QStringLiteral("sorszam"));
        db.exec(
            QStringLiteral("insert into kpld (sorszam, id, vonalkod, lbetu, lszam, lhely, statusz, tulaj, alldatum, "
                           "doktipus) values (?,?,?,?,?,?,'3 hét',?,?,?)"),
            { sorszam, record, barcode, lbetu.isEmpty() ? QVariant() : QVariant(lbetu), lszam, location, owner,
                alldatum, type });
        return sorszam;
    }
    int addInventoryLine(qint64 lszam, const QString& lbetu = {}, const QString& type = QStringLiteral("Könyv"),
        const QString& title = QStringLiteral("Cím"))
    {
        const int id = db::nextKey(db, QStringLiteral("lkonyv"), QStringLiteral("id"));
        // One unit at 1500 HUF is the price the discard window totals when an item is added.
        db.exec(QStringLiteral("insert into lkonyv (id, doktipus, lbetu, lszam, cim, szerzo, egyszam, ar, pnem, "
                               "megvane) values (?,?,?,?,?,'Szerző',1,1500,'HUF','i')"),
            { id, type, lbetu.isEmpty() ? QVariant() : QVariant(lbetu), lszam, title });
        return id;
    }
    void addListLine(const QString& list, qint64 lszam, const QString& type = QStringLiteral("Könyv"),
        const QString& lbetu = {}, const QString& reason = QStringLiteral("Elhasználódás"), const QVariant& szakj = {},
        int units = 1, double ar = 1500)
    {
        // A non-positive lszam or an empty type is stored as null.
        db.exec(QStringLiteral("insert into selejtj (id, jegyzek, doktipus, lbetu, lszam, szerzo, cim, db, ar, pnem, "
                               "szakj, torles) values (?,?,?,?,?,'Szerző','Cím',?,?,'HUF',?,?)"),
            { db::nextKey(db, QStringLiteral("selejtj"), QStringLiteral("id")), list,
                type.isEmpty() ? QVariant() : QVariant(type), lbetu.isEmpty() ? QVariant() : QVariant(lbetu),
                lszam > 0 ? QVariant(lszam) : QVariant(), units, ar, szakj, reason });
    }
    int count(const QString& sql, const db::Params& params = {}) { return db.scalar(sql, params).toInt(); }
    // Every konyvtar row is updated. The library name and town set here are the ones that appear
    // on the printed headers.
    void setOwnCode(const QString& code)
    {
        db.exec(QStringLiteral("update konyvtar set kvtkod = ?, kvtnev = 'Petőfi Iskola Könyvtára', "
                               "telepules = 'Kecskemét'"),
            { code });
    }
};

} // namespace zentar::test
