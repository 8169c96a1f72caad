#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

// The statements of the catalogue search: one criterion at a time, optionally narrowed by a second
// value and by the shelving location. Every hit query joins the copies (kpld) with an inner join,
// so a record without copies is never found, and because the location is selected under
// "distinct", a record with copies at several locations is listed once per location.
// The typed texts reach the engine as bound parameters; "%" and "_" typed by the librarian keep
// working as wildcards of the "like" comparison.
namespace zentar::retrieval {

// The criteria in the order the drop-down list offers them.
enum class Criterion {
    Author = 0, // "Szerző, rendező, főszereplő"
    Title, // "Cím"
    Subject, // "Tárgyszó"
    Publication, // "Megjelenés"
    Year, // "Kiadási év"
    Printer, // "Nyomda"
    Udc, // "ETO"
    Isbn,
    Issn,
    Tmt,
    Language, // "Nyelv"
    InventoryNumber, // "Leltári szám"
    Barcode, // "Vonalkód"
    AudiobookList, // "Hangoskönyv lista"
};

enum class MatchType {
    Substring, // "Részlet egyezése" (the default)
    Exact, // "Pontos megfelelés"
    Prefix, // "Szó eleji egyezés"
};

inline const QString kEverywhere = QStringLiteral("Mindenhol");
inline const QString kAllTypes = QStringLiteral("Mind");

QStringList criterionCaptions();
QStringList matchTypeCaptions();
// "Mind", "Könyv", "AV", "Multimédia", "Hangzó" (the newest-acquisitions list only).
QStringList documentTypeChoices();
// The second value is offered for the author, title, year and inventory-number criteria.
bool takesSecondValue(Criterion criterion);

struct SearchRequest {
    Criterion criterion = Criterion::Author;
    QString text;
    QString second;
    QString location; // "Mindenhol" or empty: everywhere
    MatchType match = MatchType::Substring;
};

struct Statement {
    QString sql;
    db::Params params;
};

// "Kérem adjon meg pontosabb adatot!" when the text is shorter than 2 characters (any criterion
// but the inventory number, the audiobook list included); empty when the search may run.
QString checkRequest(const SearchRequest& request);

// The match pattern: lower-cased, trimmed, wrapped by match type, at most 32 characters.
QString matchPattern(const QString& text, MatchType match);

// The hits of a request as one statement, the engine removing duplicates and sorting: the
// definition of what a search finds and in which order. `search` finds the same rows in the same
// order without it (see there). `subjectPattern` replaces the subject pattern (the synonym
// fallback). Texts are compared through db::matchText (the search form of the column), so a text
// ending inside a Hungarian two-letter letter finds what a plain comparison finds; a prefix
// without wildcards compares with "starting with" over the indexes on the search forms.
Statement searchStatement(const SearchRequest& request, const QString& subjectPattern = {});
// The preferred heading of a synonym: the row whose synonym is the text, letter case aside.
Statement synonymStatement(const QString& text);
// The subject pattern made from a preferred heading: "%" + heading lower-cased + "%".
QString synonymSubjectPattern(const QString& heading);
// The 100 copies with the highest inventory numbers, of a document type and at a location.
Statement newestStatement(const QString& documentType, const QString& location);

// A column of the hit grid: caption and width in pixels (0: hidden).
struct GridColumn {
    QString caption;
    int width = 0;
};
QList<GridColumn> searchColumns(Criterion criterion);
QList<GridColumn> newestColumns();

class HitSource;

// The rows of a hit list, with their column names (lower case) in select order. A list made by
// `search` holds only the keys of its hits (record, volume, location and the matched heading or
// copy value); the record's other columns are read from the database when a row is first asked
// for, a few hundred records at a time, so a list of ten thousand hits stays small. Other lists
// (the newest acquisitions, lists made by hand) hold their rows in `rows`.
struct HitList {
    enum class Kind { None, Search, Newest };
    Kind kind = Kind::None;
    Criterion criterion = Criterion::Author;
    QStringList columns;
    QList<QVariantList> rows;
    std::shared_ptr<const HitSource> source;

    // Every hit: a list still being listed page by page is completed first.
    int count() const;
    // The hits listed so far (all of them once the list is complete).
    int available() const;
    bool complete() const;
    // Lists the next page of a list still being listed; false when it is complete. A database
    // failure ends the listing, and error() says what it was.
    bool fetchMore() const;
    std::optional<db::DbError> error() const;
    int columnIndex(const QString& name) const { return int(columns.indexOf(name)); }
    // The value of the first column of that name; null when the list has no such column.
    QVariant value(int row, const QString& name) const;
    QVariant value(int row, int column) const;
    int recordId(int row) const { return value(row, QStringLiteral("id")).toInt(); }
};

HitList runStatement(db::Connection& db, const Statement& statement);

// Lists listed page by page, so that the first screen is there at once and the rest follows while
// the grid is shown. A language search that matches many records (most catalogues are in one
// language) walks the titles' collation keys (retrieval/TitleKey.h) instead of reading and sorting
// every copy of the catalogue first; a part search by author, title, subject, publication, printer
// or TMT reads the matching rows with their first sort values, sorts them and reads the copies (and
// any further sort values) page by page. These are the limits
// (tests make them small).
struct ListPaging {
    int fromRecords = 5000; // a language search is listed page by page from this many records on
    int firstPage = 300; // records (headings) read for the first pages
    int page = 2000; // records (headings) read for each further page
    int screenful = 100; // a part search lists first pages until it has this many hits
};
ListPaging listPaging();
void setListPaging(const ListPaging& paging);

// Runs the search of a request, with the subject-synonym fallback: when a subject search finds
// nothing and the raw text is a synonym in targyszo, the search runs again with its heading.
// The engine only selects the matching index rows or records with their copies — narrow rows,
// unsorted — and the duplicates are removed and the hits sorted here, under the Hungarian
// collation of the text columns (QCollator, hu_HU: the order the engine's HU_HU collation gives).
// Sorting the wide hit rows in the engine spilled to temporary files: seconds and about 100 MB
// for ten thousand hits. A language search of many records and a part search by author, title,
// subject, publication, printer or TMT come back listed page by page (ListPaging): available()
// hits at once, the rest as fetchMore() or count() asks.
HitList search(db::Connection& db, const SearchRequest& request);
HitList newest(db::Connection& db, const QString& documentType, const QString& location);

} // namespace zentar::retrieval
