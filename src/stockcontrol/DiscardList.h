#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// What the "Selejtjegyzék" window computes and writes, without widgets: the lines of a discard
// list (table selejtj), the item lookup in the inventory book and the catalogue, the write-off,
// the search over the discarded stock, the two text files and the printout's counters.
namespace zentar::stockcontrol::discard {

struct Statement {
    QString sql;
    db::Params params;
};

QStringList documentTypes(); // "Könyv" … "Mikrofilm"
QStringList reasons(); // the five reasons a librarian chooses
inline QString shortageReason()
{
    return QStringLiteral("Áll. ell. hiány");
}
QStringList allReasons(); // the five and the stock check's shortage

// The list's lines in one of the three orders of "Listázás sorrendje:".
enum class Order { InventoryNumber = 0, Author = 1, Title = 2 };
Statement listStatement(const QString& list, Order order);
// The statements of the list's row set.
QString insertSql();
QString updateSql();
QString deleteSql();

// "Jegyzék összege összesen:" and "<n> db".
struct Totals {
    double sum = 0;
    int lines = 0;
    QString sumText() const; // shortest decimal form when greater than 0, else "0"
    QString linesText() const { return QStringLiteral("%1 db").arg(lines); }
};
Totals totals(db::Connection& db, const QString& list);

// The item search of the upper panel.
struct Lookup {
    enum class Result { Found, NotRegistered, CopyOnly, AlreadyDiscarded };
    Result result = Result::NotRegistered;
    QVariantMap line; // the first inventory line found
    int count = 0; // "Darab:"
    QString message; // empty when found
};
Lookup findItem(db::Connection& db, const QString& type, const QString& letter, qint64 number);

// The list number of an earlier line with the same inventory number and type, or empty.
QString earlierList(db::Connection& db, const QString& type, const QString& letter, qint64 number);
QString earlierWarning(const QString& list);

// "Selejtjegyzékre tesz": appends a line built from the found inventory line; returns its id.
struct NewLine {
    QString list;
    QString type;
    QString letter;
    qint64 number = 0;
    QVariantMap found; // the inventory line (may be empty)
    int count = 0; // "Darab:"
    QString reason;
};
int addLine(db::Connection& db, const NewLine& line);

// "Selejtezés": every line of the list, each in its own transaction.
struct WriteOffResult {
    int written = 0; // lines whose catalogue copy and inventory line were dealt with
    int ambiguous = 0; // more than one inventory line: nothing written for that line
    int onLoan = 0; // the copy is lent out: the line is left for a later run
    int skipped = 0; // no inventory number or no document type
    QString status; // the status line
};
// `progress(done, total)` is called after each line.
WriteOffResult writeOff(db::Connection& db, const QString& list, const std::function<void(int, int)>& progress = {});

// "Keresés a selejtezett állományban:".
enum class SearchBy { Author = 0, Title = 1, InventoryNumber = 2 };
// Nothing (an empty statement) for an inventory number that is not a whole number.
Statement discardedSearch(SearchBy by, const QString& text);

// The two text files.
inline QString savedFileName()
{
    return QStringLiteral("selejt.txt");
}
inline QString listFileName()
{
    return QStringLiteral("selejtjegyzék.txt");
}
QStringList savedLines(const QList<QVariantMap>& rows);
QStringList listFileLines(const QString& list, const QString& type, const QList<QVariantMap>& rows);
QString fileMessage(const QString& path);

// The printout's counters: units by subject class and by reason.
struct Counters {
    // "0", "1,2,3" / "908, 92/99", "4,8", "5,91", "6", "7", "Szépirodalom"
    qint64 subject[7] = {};
    qint64 reason[6] = {}; // in the order of allReasons()
    qint64 units = 0;
    double value = 0;
    qint64 subjectTotal() const;
};
// The subject class of a notation: 0..5 for the six classes, 6 for fiction.
int subjectClass(const QString& szakj);
Counters count(const QList<QVariantMap>& rows);

QString helpText();

} // namespace zentar::stockcontrol::discard
