/*
 * Supplies the fixed pieces of a book cataloguing session: the library's own code, the three
 * window modes, the column lists of the record, copy and analytic tables, and the SQL a db::RowSet
 * needs to write each table back. Every setXStatements function goes through setStatements, which
 * derives the insert, update and delete statements from one table name, one column list and one
 * key column. A row set therefore needs its statements set before it saves anything.
 */
#include "catalogue/BookSession.h"

#include "catalogue/CodeLists.h"
#include "db/RowSet.h"
#include "db/Statements.h"

namespace zentar::catalogue::book {

// Only the first row of konyvtar counts, and its kvtkod is cut to six characters, so "ABCDEFGH"
// becomes "ABCDEF". No row at all gives an empty string.
QString readOwnLibraryCode(db::Connection& db)
{
    const QList<QVariantMap> rows = db.rows(QStringLiteral("select kvtkod from konyvtar"));
    if (rows.isEmpty())
        return {};
    return rows.first().value(QStringLiteral("kvtkod")).toString().left(6);
}

Mode Mode::book()
{
    // Of the three modes, only the book mode has an empty column list and ends with true.
    return {codes::doktipus::Book, QStringLiteral("Katalogizálás: könyv"), {}, QStringLiteral("ISBN:"), true};
}

Mode Mode::video()
{
    return {codes::doktipus::Video, QStringLiteral("Katalogizálás: AV (video)"),
            {QStringLiteral("kiegadat"), QStringLiteral("nyomda")}, QStringLiteral("Azonosító szám:"), false};
}

Mode Mode::multimedia()
{
    return {codes::doktipus::Multimedia, QStringLiteral("Katalogizálás: multimédia"),
            {QStringLiteral("kiegadat"), QStringLiteral("pc"), QStringLiteral("pac"), QStringLiteral("nyomda")},
            QStringLiteral("Azonosító jel:"), false};
}

// The names are split at each comma and keep the order written. The insert and update statements
// of konyv follow this order.
QStringList recordColumns()
{
    return QStringLiteral("id,doktipus,szakj,raktj,szerzo,kiegadat,fc,ac,pc,pac,szerad,kiadjel,kiadas,kiadev,"
                          "nyomda,ter,sc1,issn,sc2,sorszam,megj,tartmeg,isbn,kotes,ar,pnem,tmt,kotet,eto,tft,tszo,"
                          "nyelv,mt,utalo,inev,icim,jegy,tanar,szak,kvtaros1,rdatum,kvtaros2,mdatum,irmufaj")
        .split(QLatin1Char(','));
}

QStringList copyColumns()
{
    return QStringLiteral("sorszam,id,vonalkod,lbetu,lszam,lszam2,kotszam,lhely,statusz,rendszam,uk,beszhely,"
                          "beszmod,gynyt,tnyt,szlaszam,beszdatum,alldatum,tulaj,megj,nemz,doktipus,kvtaros1,rdatum,"
                          "kvtaros2,mdatum")
        .split(QLatin1Char(','));
}

QStringList analyticColumns()
{
    return QStringLiteral("id,konyvid,szerzo,fc,ac,pc,pac,szerad,kiadjel,kiadas,kiadev,issn,megj,isbn,tmt,ter,tft,"
                          "tszo,mt,nyelv,utalo,sc,ann,kvtaros,datum")
        .split(QLatin1Char(','));
}

QString insertStatement(const QString& table, const QStringList& columns)
{
    return db::insertStatement(table, columns);
}

QString updateStatement(const QString& table, const QStringList& columns, const QString& key)
{
    return db::updateStatement(table, columns, key);
}

namespace {

// The delete statement binds the old key value, so for kpld it reads "delete from kpld where
// sorszam=:old_sorszam". The same key is passed to the update statement.
void setStatements(db::RowSet& rows, const QString& table, const QStringList& columns, const QString& key)
{
    rows.setInsertSql(insertStatement(table, columns));
    rows.setUpdateSql(updateStatement(table, columns, key));
    rows.setDeleteSql(QStringLiteral("delete from %1 where %2=:old_%2").arg(table, key));
}

} // namespace

void setRecordStatements(db::RowSet& rows)
{
    setStatements(rows, QStringLiteral("konyv"), recordColumns(), QStringLiteral("id"));
}

void setCopyStatements(db::RowSet& rows)
{
    setStatements(rows, QStringLiteral("kpld"), copyColumns(), QStringLiteral("sorszam"));
}

void setAnalyticStatements(db::RowSet& rows)
{
    setStatements(rows, QStringLiteral("kv_an"), analyticColumns(), QStringLiteral("id"));
}

// The author and title indexes share one layout: sorszam, doktipus, id and a form column, which is
// szerzo in kszerzo and cim in kcim. Both are keyed on sorszam.
void setIndexStatements(db::RowSet& rows, bool authors)
{
    const QString form = authors ? QStringLiteral("szerzo") : QStringLiteral("cim");
    setStatements(rows, authors ? QStringLiteral("kszerzo") : QStringLiteral("kcim"),
                  {QStringLiteral("sorszam"), QStringLiteral("doktipus"), QStringLiteral("id"), form},
                  QStringLiteral("sorszam"));
}

void setSubjectStatements(db::RowSet& rows)
{
    setStatements(rows, QStringLiteral("targyszo"),
                  {QStringLiteral("id"), QStringLiteral("reszleg"), QStringLiteral("targyszo"),
                   QStringLiteral("szinonima")},
                  QStringLiteral("id"));
}

void setPublisherStatements(db::RowSet& rows)
{
    setStatements(rows, QStringLiteral("kiadok"), {QStringLiteral("kiado")}, QStringLiteral("kiado"));
}

} // namespace zentar::catalogue::book
