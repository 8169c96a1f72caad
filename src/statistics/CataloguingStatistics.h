#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

namespace zentar::db {
class Connection;
}

// The librarians' cataloguing work counted by day or month, stated without widgets: records
// created (KK), records modified (MK) and copies created (PK) in the general catalogue, and
// records created in the old-book catalogue. Librarians are identified by name, as the
// cataloguing windows stamp them (the first 40 characters).
namespace zentar::statistics::cataloguing {

inline constexpr int maxLibrarians = 5;

// "Január" .. "December", "Év összesen" (index 12).
const QStringList& monthChoices();

// The period proposed on opening: the previous month (December of the previous year in January).
QPair<int, int> proposedPeriod(const QDate& today);

// The names of the librarians with the cataloguing right (the second character of their rights
// string is "1"), by name.
QStringList cataloguers(db::Connection& db);

// The counts of one librarian in one row (a day or a month).
struct Counts {
    int kk = 0;
    int mk = 0;
    int pk = 0;
    int old = 0;
};

struct Table {
    QStringList librarians; // at most five, in the order given
    QStringList codes; // their codes ("" when the name has no librarian row)
    QStringList rowCaptions; // "1" .. "31", or the month names
    QList<QList<Counts>> rows; // [row][librarian]
    QList<Counts> totals; // [librarian]
};

// The counts of the first five of `librarians` for every day of the month (`month` 1-12) or,
// with month 13 ("Év összesen"), for every month of the year.
Table count(db::Connection& db, int year, int month, const QStringList& librarians);
// One day's counts of the first five of `librarians`.
QList<Counts> countDay(db::Connection& db, const QDate& day, const QStringList& librarians);

// The "Könyv" grid: two heading rows ("Nap" / the codes above each librarian's middle column, then
// "KK", "MK", "PK"), one row per day or month, and "Össz:"; 16 columns.
QList<QStringList> bookGrid(const Table& table);
// The "Régi könyv" grid: the headings row ("Nap" and the librarians' names), one row per day or
// month with each librarian's old books, and "Össz:".
QList<QStringList> oldBookGrid(const Table& table);
// The "Napi lista" grid: one row per librarian (name, code, KK, MK, PK, old books) and "Össz:".
QStringList dayHeadings();
QList<QStringList> dayGrid(const QStringList& librarians, const QStringList& codes, const QList<Counts>& counts);

// The copies of the stock: every copy that is not "Selejtezve".
int stockTotal(db::Connection& db);

} // namespace zentar::statistics::cataloguing
