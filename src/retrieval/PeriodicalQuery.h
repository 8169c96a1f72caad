#pragma once

#include "retrieval/CatalogueQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The statements of "Keresés: Időszaki kiadványok": one criterion over the periodical titles
// (periodika with its title and name index pcim, pszerzo, and the received issues in pcardex).
// Every hit list names each title once per distinct row and ends with the title's key, `id`.
// Typed text is compared from its beginning, letter case aside (db::matchText), as a bound
// parameter; "%" and "_" typed by the librarian stay wildcards.
namespace zentar::retrieval::periodical {

enum class Criterion {
    Title = 0, // "Cím": every title form of the title index (supplements, preceding titles ...)
    Author, // "Szerző": the name index
    Place, // "Kiadás"
    Year, // "Kiadási év": the whole text
    Issn,
    Tmt,
    Udc, // "ETO"
    Subject, // "Témakör"
    InventoryNumber, // "Leltári szám": the titles with an issue of that number
    RegistrationNumber, // "Nyilv. szám"
};
inline constexpr int kCriterionCount = 10;

QStringList criterionCaptions();

// "Kérem adjon meg pontosabb adatot!" for a text of at most 2 characters (blanks around it not
// counted) — except for the inventory and registration numbers, which are compared whole and
// may be short; "A keresett szám csak számjegyekből állhat!" when such a number is no whole
// number; empty when the search may run.
QString checkText(Criterion criterion, const QString& text);

// The statement of a criterion (text checked). "Kiadási év", "Leltári szám" and "Nyilv. szám"
// compare the whole trimmed text; the others its beginning, at most 39 typed characters. The
// "TMT" criterion reads periodika.tmt, which only older databases have: without the column the
// statement finds nothing.
Statement statement(Criterion criterion, const QString& text, bool haveTmtColumn = true);

// The grid: "Cím és egyéb címadatok", "Megjegyzés", "Tárgyszó", the criterion's column, the key
// hidden.
QList<GridColumn> gridColumns(Criterion criterion);

HitList search(db::Connection& db, Criterion criterion, const QString& text);

// The status line after a search.
QString afterSearchStatus();

// "Lapadatok": the issues of a title in a year, all subscriptions together, by issue number.
Statement issuesStatement(int titleId, int year);
QStringList issueColumns(); // ev, evfolyam, szam1, szam, ar, megj, vonalkod, lszam1
QStringList issueCaptions();

// "Cardex": the issue numbers of a title received in a year, all subscriptions together,
// ascending, each once, numbers above 0 only.
QList<int> cardexNumbers(db::Connection& db, int titleId, int year);

} // namespace zentar::retrieval::periodical
