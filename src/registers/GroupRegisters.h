#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>

// The group registers of accessions (table csoplkvgy) and deletions (table csoplkvt): importing
// an accession lot from the inventory book or a discard list as one register entry, the lists
// and the quarterly summaries. No widgets: the windows call these, tests call them directly.
namespace zentar::registers::group {

// The six subject classes in column order: 0, 1-3(-9), 4/8, 5-91, 6, 7.
inline const QStringList& subjectColumns()
{
    static const QStringList columns { QStringLiteral("szj0"), QStringLiteral("szj13"), QStringLiteral("szj48"),
        QStringLiteral("szj59"), QStringLiteral("szj6"), QStringLiteral("szj7") };
    return columns;
}

// The subject class (index into subjectColumns()) of a notation, or -1 when it counts in none.
// Accessions: "0"; "1", "2", "3" and "9" except "91"; "8"; "5" and "91"; "6"; "7" — "4" and
// letters count nowhere. Deletions (`withFour`): the same, but "4" counts with "8".
int subjectClass(const QString& notation, bool withFour);

// The document-type column of a stored type label ("Könyv" → konyv, "AV" → av, …), or empty.
QString typeColumn(const QString& doktipus);
// The seven document-type columns.
const QStringList& typeColumns();

// ----------------------------------------------------------------------------------------------
// Accessions

struct AccessionImport {
    enum class Result { Imported, Empty, NoLines, NoUnits };
    Result result = Result::Empty;
    int lines = 0; // inventory-book lines of the lot (shown beside "db")
    QString message; // what to tell the librarian ("Nincs ilyen rekord!", ...)
    QStringList warnings; // shown while the import goes on ("Nincs megadva lelőhely!")
    QVariantMap entry; // the entry written
};

// The entry of one lot: the lkonyv lines of `gynyt` (in lszam order) summed into one csoplkvgy
// row of `year` and `quarter`, written in one transaction. Nothing is written for an empty lot
// number, a lot without lines or a last line without units.
AccessionImport importAccessions(db::Connection& db, int year, int quarter, const QString& gynyt, bool grant);

// The entry the lines make, without writing it (sorszam not set): the counting rules.
QVariantMap accessionEntry(const QList<QVariantMap>& lines, QStringList* warnings = nullptr);

// "Pályázat" as stored: "P" when ticked, null otherwise.
QVariant grantValue(bool ticked);
// Whether a stored value means ticked ("P", or "True" of older entries).
bool isGrant(const QVariant& value);

// ----------------------------------------------------------------------------------------------
// Deletions

struct DeletionImport {
    enum class Result { Imported, Empty, NoLines, BadDate };
    Result result = Result::Empty;
    int lines = 0;
    QString message;
    QVariantMap entry;
};

// The deletion reasons of the discard lists, in the order of the register's reason columns
// ("Áll. ell. hiány" counts with "Elveszett").
const QStringList& deletionReasonColumns();

// The entry of one discard list: every selejtj line of `list` summed into one csoplkvt row with
// `ev` = `year`, `nev` = `quarter`, `kelet` = `dateText` and its running number from the year
// `dateText` begins with; written in one transaction.
DeletionImport importDeletions(db::Connection& db, int year, int quarter, const QString& list, const QString& dateText);

// The entry the lines make, without writing it (sorszam, ev, nev, kelet not set).
QVariantMap deletionEntry(const QList<QVariantMap>& lines);

// ----------------------------------------------------------------------------------------------
// Lists and summaries of both registers

enum class Register { Accessions, Deletions };

QString tableName(Register reg);
// Every column of the register's table, in table order.
const QStringList& columnsOf(Register reg);

struct Statement {
    QString sql;
    db::Params params;
};
// "Lista": the year (quarter 0) or one quarter.
Statement listStatement(Register reg, int year, int quarter);

// The summary grid: its headings (first empty) and its rows (label first), for a quarter (one
// row) or the whole year (quarter 0: four quarter rows and "Év össz.").
struct Summary {
    QStringList headings;
    QList<QStringList> rows;
};
Summary summary(db::Connection& db, Register reg, int year, int quarter);
// The summary grid's headings (the first empty).
QStringList summaryHeadings(Register reg);

// The sums of the numeric columns of one quarter: column → sum (0 for no entries).
QVariantMap quarterSums(db::Connection& db, Register reg, int year, int quarter);

// Half to the even whole number (2.5 → 2, 3.5 → 4), as the yearly value is rounded.
double roundHalfEven(double value);

// The help texts of the two windows.
QString accessionsHelp();
QString deletionsHelp();

} // namespace zentar::registers::group
