/*
 * Builds the SQL and the text around the desid table: its column list and row-set statements, the
 * fixed pick lists, the search and list statements with their bound values, and the writes
 * (defaults and key before a save, archiving and deleting, each batch in one transaction). The
 * print and file line builders turn fetched rows into text, and an empty value drops out together
 * with its separator. arrive checks that the entry is a book whose title and year are not yet in
 * konyv, then fills a new konyv row and lets BookRecords save it. The functions keep no state of
 * their own; each works on the connection or rows it is given.
 */
#include "acquisition/Desiderata.h"

#include "catalogue/BookRecords.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Like.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"

#include <cmath>

namespace zentar::acquisition::desiderata {

QStringList columns()
{
    // setStatements hands this list, with id as the key column, to db::setTableStatements, so the
    // list decides which desid columns those statements cover.
    return QStringLiteral("id,doktipus,szerzo,cim,kiado,kiadev,beszhely,megj,datum,lhely,statusz,db,ar,kvtaros,archiv")
        .split(QLatin1Char(','));
}

void setStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("desid"), columns(), QStringLiteral("id"));
}

QStringList kinds()
{
    // The order matters: prepareSave and the entry tab's newEntry take the first item as the
    // default kind. catalogueType compares these exact texts, so a renamed kind there would be
    // treated as "Könyv".
    return { QStringLiteral("Könyv"), QStringLiteral("AV (hangosfilm)"), QStringLiteral("Multimédia"),
        QStringLiteral("Hangzó (zene)"), QStringLiteral("Egyéb") };
}

QStringList purchasePlaces()
{
    return { QStringLiteral("Könyvtárellátó Nonprofit Kft."), QStringLiteral("Libri"), QStringLiteral("Líra"),
        QStringLiteral("Alexandra"), QStringLiteral("Bookline"), QStringLiteral("Móra Könyvkiadó"),
        QStringLiteral("Kello"), QStringLiteral("Scolar"), QStringLiteral("Typotex"), QStringLiteral("Antikvárium") };
}

QStringList loanStatuses()
{
    return { QStringLiteral("Kölcsönözhető"), QStringLiteral("Kézi"), QStringLiteral("Segéd") };
}

QStringList locations(db::Connection& db)
{
    QStringList out;
    // One query per call, sorted by name. The entry tab puts an empty item in front of the result
    // so that no location can be chosen.
    for (const QVariantMap& row : db.rows(QStringLiteral("select lhely from lhely order by lhely")))
        out << row.value(QStringLiteral("lhely")).toString();
    return out;
}

Statement search(SearchBy by, const QString& typed)
{
    // Any value other than Author searches the title, and the results are sorted by the searched
    // column.
    const QString column = by == SearchBy::Author ? QStringLiteral("szerzo") : QStringLiteral("cim");
    // The typed text is cut to 40 characters, the same limit the entry tab's search field sets.
    // matchText gives back the condition and the value to bind to it.
    const db::TextMatch m = db::matchText(column, typed.left(40), db::Match::Prefix);
    return { QStringLiteral("select * from desid where ") + m.sql + QStringLiteral(" order by ") + column,
        { m.value } };
}

namespace {

QString orderBy(Order order)
{
    switch (order) {
    case Order::Author:
        return QStringLiteral(" order by doktipus, szerzo");
    case Order::Title:
        return QStringLiteral(" order by doktipus, cim");
    case Order::PurchasePlace:
        break;
    }
    // Reached for PurchasePlace and for any value the switch does not name. Every order sorts by
    // document type first.
    return QStringLiteral(" order by doktipus, megj");
}

// The catalogue's document type of a desiderata kind; empty for "Egyéb" (any record).
QString catalogueType(const QString& kind)
{
    // Only these exact texts are mapped; any other kind, an empty one included, counts as "Könyv".
    if (kind == QStringLiteral("AV (hangosfilm)"))
        return QStringLiteral("AV");
    if (kind == QStringLiteral("Multimédia"))
        return kind;
    if (kind == QStringLiteral("Hangzó (zene)"))
        return QStringLiteral("Hangzó");
    if (kind == QStringLiteral("Egyéb"))
        return {};
    return QStringLiteral("Könyv");
}

QVariant textOrNull(const QString& text)
{
    // An empty text becomes SQL null, so that the "is not distinct from" tests in inCatalogue and
    // arrive match a stored null. An empty string would not match it.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString text(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// "  <n> db" when the number of copies is greater than 0.
QString copies(const QVariantMap& row)
{
    // A missing or non-numeric db value gives 0, and nothing is shown. For example, db = 3 gives "
    // 3 db".
    const qlonglong n = row.value(QStringLiteral("db")).toLongLong();
    return n > 0 ? QStringLiteral("  %1 db").arg(n) : QString();
}

QString part(const QString& prefix, const QString& value)
{
    // Example: part(" ; ", "Európa") gives " ; Európa", while part(" ; ", "") gives an empty
    // string, separator included.
    return value.isEmpty() ? QString() : prefix + value;
}

} // namespace

Statement currentList(Order order)
{
    // A current entry is one whose archiv is null, and archiveList takes only 'i'. A row with any
    // other archiv value appears in neither list.
    return { QStringLiteral("select * from desid where archiv is null") + orderBy(order), {} };
}

Statement archiveList(Order order)
{
    return { QStringLiteral("select * from desid where archiv = 'i'") + orderBy(order), {} };
}

QString priceTotalText(db::Connection& db)
{
    const double sum = db.scalar(QStringLiteral("select sum(ar) from desid")).toDouble();
    // llround rounds halves away from zero: a sum of 1234.5 prints as "Ár összesen: 1235".
    return QStringLiteral("Ár összesen: ") + QString::number(qint64(std::llround(sum)));
}

bool inCatalogue(db::Connection& db, const QString& kind, const QString& author, const QString& title)
{
    // "is not distinct from" lets a null author or title match a null column, which a plain "="
    // would not.
    QString sql = QStringLiteral(
        "select count(*) from konyv where szerzo is not distinct from ? and fc is not distinct from ?");
    db::Params params { textOrNull(author), textOrNull(title) };
    const QString type = catalogueType(kind);
    // For "Egyéb" the type is empty and no type condition is added, so a record of any document
    // type counts.
    if (!type.isEmpty()) {
        sql += QStringLiteral(" and doktipus = ?");
        params << type;
    }
    return db.scalar(sql, params).toInt() > 0;
}

void prepareSave(db::Connection& db, db::RowSet& rows, const QDate& today, const QString& librarian)
{
    // The defaults are filled before the key is chosen, so even a form left partly blank gets a
    // kind and a date.
    if (rows.value(QStringLiteral("doktipus")).toString().isEmpty())
        rows.setValue(QStringLiteral("doktipus"), kinds().first());
    if (rows.value(QStringLiteral("datum")).isNull())
        rows.setValue(QStringLiteral("datum"), today);
    // An empty librarian name leaves the stored kvtaros as it was.
    if (!librarian.isEmpty())
        rows.setValue(QStringLiteral("kvtaros"), librarian);
    // A key is taken for a new row, or for a row whose id is null, 0 or negative (toInt turns null
    // into 0). nextKey reads it from the database at this point.
    if (rows.state() == db::RowSet::State::Insert || rows.value(QStringLiteral("id")).toInt() <= 0)
        rows.setValue(QStringLiteral("id"), db::nextKey(db, QStringLiteral("desid"), QStringLiteral("id")));
}

void archive(db::Connection& db, const QList<int>& ids)
{
    // One update per key. A DbError from any of them skips the commit and reaches the caller.
    db::Transaction transaction(db);
    for (const int id : ids)
        db.exec(QStringLiteral("update desid set archiv = 'i' where id = ?"), { id });
    transaction.commit();
}

void deleteEntries(db::Connection& db, const QList<int>& ids)
{
    db::Transaction transaction(db);
    for (const int id : ids)
        db.exec(QStringLiteral("delete from desid where id = ?"), { id });
    transaction.commit();
}

QStringList printLines(const QList<QVariantMap>& rows)
{
    // Three header lines (blank, column titles, blank) come before the entries.
    QStringList lines { QStringLiteral(" "),
        QStringLiteral("                 Szerző               Cím                Kiadás                 db"
                       "       Megjegyzés      Részleg"),
        QStringLiteral(" ") };
    for (const QVariantMap& row : rows) {
        // The author is followed by ":  " only when it is present, so a row without an author
        // starts directly with its title.
        const QString line = QStringLiteral("        ") + part(QString(), text(row, "szerzo"))
            + (text(row, "szerzo").isEmpty() ? QString() : QStringLiteral(":  ")) + text(row, "cim")
            + part(QStringLiteral(" ; "), text(row, "kiado")) + copies(row)
            + part(QStringLiteral("  "), text(row, "megj")) + part(QStringLiteral("  "), text(row, "lhely"));
        // Each line is cut to 80 characters, so a long title can push the remarks or the location
        // off the line.
        lines << line.left(80);
    }
    return lines;
}

QStringList fileLines(const QList<QVariantMap>& rows)
{
    // Unlike printLines, these lines are not cut and they include the purchase place and the
    // document type.
    QStringList lines { QString(), QStringLiteral("         Desiderata katalógus"), QString(),
        QStringLiteral("        Szerző        Cím       Kiadás      db  Beszerzési hely   Lelőhely   Megjegyzés"
                       "  Dokumentum típus"),
        QString() };
    for (const QVariantMap& row : rows) {
        lines << text(row, "szerzo") + part(QStringLiteral("  "), text(row, "cim"))
                + part(QStringLiteral("  "), text(row, "kiado")) + copies(row)
                + part(QStringLiteral("  "), text(row, "beszhely")) + part(QStringLiteral("  "), text(row, "lhely"))
                + part(QStringLiteral("  "), text(row, "megj")) + part(QStringLiteral("  "), text(row, "doktipus"));
    }
    return lines;
}

Arrival arrive(db::Connection& db, const QVariantMap& entry, const QString& librarian, const QDate& today)
{
    // Only "Könyv" entries are handled; every other kind gets this notice back and nothing is
    // written.
    if (text(entry, "doktipus") != QStringLiteral("Könyv"))
        return { QStringLiteral("Sajnos ez a funkció egyenlőre csak Könyvnél működik!") };
    // The same title of the same year is the same book, an empty year matching an empty one.
    const QVariant year = textOrNull(text(entry, "kiadev"));
    // The duplicate test uses title and year only, not the author. A null year matches a null
    // year.
    if (db.scalar(QStringLiteral("select count(*) from konyv where fc = ? and kiadev is not distinct from ?"),
              { text(entry, "cim"), year })
            .toInt()
        > 0)
        return { QStringLiteral("A dokumentum már szerepel az adatbázisban") };

    namespace book = catalogue::book;
    db::RowSet records(db);
    book::setRecordStatements(records);
    // Opening on key -1 gives the row set the konyv columns before append adds the new record.
    records.setSelect(QStringLiteral("select * from konyv where id = ?"), { -1 });
    records.open();
    records.append();
    records.setValue(QStringLiteral("fc"), textOrNull(text(entry, "cim")));
    records.setValue(QStringLiteral("szerzo"), textOrNull(text(entry, "szerzo")));
    records.setValue(QStringLiteral("kiadev"), year);
    records.setValue(QStringLiteral("kiadas"), textOrNull(text(entry, "kiado")));
    // The price is copied only when it is positive; otherwise the new record keeps its own
    // default.
    if (entry.value(QStringLiteral("ar")).toDouble() > 0)
        records.setValue(QStringLiteral("ar"), entry.value(QStringLiteral("ar")));
    const book::Session session { db, QStringLiteral("Könyv"), librarian, today, book::readOwnLibraryCode(db) };
    // An empty result means the save went through; any other text is the refusal, and it is
    // returned as the status.
    const QString refused = book::BookRecords(session).save(records);
    if (!refused.isEmpty())
        return { refused };
    // The id is read after the save, so it is the key that the save gave the record.
    return { QStringLiteral("Érkeztetés megtörtént!"), records.value(QStringLiteral("id")).toInt() };
}

} // namespace zentar::acquisition::desiderata
