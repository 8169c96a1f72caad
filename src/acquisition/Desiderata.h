#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace zentar::db {
class RowSet;
}

// The desiderata list (table desid): documents the library wants, doubling as the order list;
// entries are archived once dealt with, and a book entry can be taken into the catalogue.
namespace zentar::acquisition::desiderata {

QStringList columns();
// The insert, update and delete statements of a row set over desid (the row found by its key).
void setStatements(db::RowSet& rows);

QStringList kinds(); // "Könyv" first: the default
QStringList purchasePlaces(); // the offered bookshops and distributors; free text is allowed too
QStringList loanStatuses();
QStringList locations(db::Connection& db); // table lhely, in order

// The search of the entry tab: author or title starting with the typed text (case aside).
enum class SearchBy { Author, Title };
struct Statement {
    QString sql;
    db::Params params;
};
Statement search(SearchBy by, const QString& typed);

// " Lista" of the list tab and of the archive tab.
enum class Order { Author, Title, PurchasePlace };
Statement currentList(Order order);
Statement archiveList(Order order);

// "Ár összesen: " + the sum of every entry's price (archived ones too), as a whole number.
QString priceTotalText(db::Connection& db);

// True when the catalogue holds a record of the entry's kind with this author and title.
bool inCatalogue(db::Connection& db, const QString& kind, const QString& author, const QString& title);
inline QString duplicateNotice()
{
    return QStringLiteral("A dokumentum már szerepel az adatbázisban!");
}

// Before an entry is written: its date (today when empty), its librarian and, for a new entry or
// one without a key, the key. Throws db::DbError.
void prepareSave(db::Connection& db, db::RowSet& rows, const QDate& today, const QString& librarian);

// "Lista arhíválása": every listed entry marked archived, in one transaction.
void archive(db::Connection& db, const QList<int>& ids);
// "Archív lista törlése": the listed archived entries deleted, in one transaction.
void deleteEntries(db::Connection& db, const QList<int>& ids);

// The printed list (plain lines, each at most 80 characters) and the lines of "desiderata.txt".
QStringList printLines(const QList<QVariantMap>& rows);
QStringList fileLines(const QList<QVariantMap>& rows);
inline QString fileName()
{
    return QStringLiteral("desiderata.txt");
}

// "Érkeztetés": a book entry becomes a catalogue record through the book window's record save
// (key, document type "Könyv", librarian, date, author and title index). The text to show in
// the status line comes back, and the new record's key when one was made.
struct Arrival {
    QString status;
    int recordId = 0;
};
Arrival arrive(db::Connection& db, const QVariantMap& entry, const QString& librarian, const QDate& today);

} // namespace zentar::acquisition::desiderata
