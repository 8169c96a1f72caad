#pragma once

#include "retrieval/CatalogueQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statements of "Keresés: Régi könyvek": one criterion over the old-book catalogue (rkonyv,
// its searchable titles in rcim). Where a record carries a uniform heading beside the field as
// printed (author, place, publisher, printing house, printer, possessor, ex libris, stamp), both
// are searched. Typed text is compared from its beginning, letter case aside (db::matchText), as
// a bound parameter; "%" and "_" typed by the librarian stay wildcards.
namespace zentar::retrieval::oldbook {

// The criteria in the order the drop-down list offers them.
enum class Criterion {
    RegistrationNumber = 0, // "Nyilv. szám"
    ShelfMark, // "Jelzet"
    Author, // "Szerző"
    Title, // "Cím"
    Place, // "Kiadás helye"
    Publisher, // "Kiadó neve"
    PrintingHouse, // "Nyomda"
    Printer, // "Nyomdász"
    Year, // "Kiadási év"
    Language, // "Nyelv"
    Possessor, // "Possessor"
    ExLibris, // "Ex libris"
    Stamp, // "Pecsét"
    Binding, // "Kötés"
    Subject, // "Tárgy"
};
inline constexpr int kCriterionCount = 15;

QStringList criterionCaptions();

// Why the search may not run: "Válassza ki a keresés módját!" without a criterion (index out of
// range), "Kérem adjon meg pontosabb adatot!" for a text shorter than 4 characters (blanks around
// it not counted) under any criterion after "Jelzet"; empty when it may run.
QString checkText(int criterion, const QString& text);

// The statement of a criterion. "Nyilv. szám" compares the whole (trimmed) text and lists every
// row; the others list each record once ("distinct") and, except "Jelzet", order the hits by the
// matched columns, then author and title. The last column is always the record key, `id`.
Statement statement(Criterion criterion, const QString& text);

// The grid's columns for the columns of a hit list: each column captioned by what it holds,
// the record key hidden. The criterion's own column (printing house to subject) is captioned by
// the criterion.
QList<GridColumn> gridColumns(Criterion criterion, const QStringList& columns);

// The hits of a criterion; tagged places, publishers, printing houses and printers are listed
// as they read (see shownValue).
HitList search(db::Connection& db, Criterion criterion, const QString& text);

} // namespace zentar::retrieval::oldbook
