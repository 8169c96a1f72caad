#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The name and title index of the periodical titles (pszerzo, pcim) and of the articles
// (cszerzo, ccim): the searchable forms derived from a row, rewritten on every save of the row.
namespace zentar::periodicals {

// Piece rule of a title's "#"-separated fields: the first 30 characters, one leading blank, "#"
// or "[" dropped, the blanks around it trimmed; empty when shorter than 2 characters.
QString titlePiece(const QString& piece);
// Piece rule of an article's further authors (tft): the first 30 characters, one leading blank,
// "#" or "[" dropped, a trailing "#" dropped, the blanks around it trimmed.
QString articlePiece(const QString& piece);
// The name a pseudonym (or monogram) adds: none when it is not longer than 2 characters; the
// text inside the last "[...]" pair when it has one; otherwise its first 30 characters.
QString pseudonymForm(const QString& pseudonym);

// The forms of one index in the order they are added, each at most once.
class IndexForms {
public:
    // A whole field, trimmed, when not empty.
    void addWhole(const QString& text);
    // Each piece of a "#"-separated field, after `rule`, when not empty.
    void addPieces(const QString& field, QString (*rule)(const QString&));

    const QStringList& forms() const { return forms_; }

private:
    void add(const QString& form);
    QStringList forms_;
};

struct IndexRows {
    QStringList names;
    QStringList titles;
};

// A title's index (periodika columns, lower-case names): names from szer, then szerk; titles fc,
// ac, the pieces of melleklap, elozmeny, the pieces of folyt, pc, pac.
IndexRows titleIndex(const QVariantMap& title);
// An article's index (cikk columns): names szerzo whole, the pseudonym's form, the pieces of tft;
// titles the periodical's title (ujsagcim), ccim, cac.
IndexRows articleIndex(const QVariantMap& article);

// Replaces the index rows of title `id` (pszerzo, pcim with doktipus "Periodika"). The new rows get
// keys from max(sorszam) + 1 upwards, read before the old rows go, so they are always new numbers.
// One transaction (the caller's when it has one).
void writeTitleIndex(db::Connection& db, int id, const IndexRows& index);
// The same for article `id` (cszerzo, ccim).
void writeArticleIndex(db::Connection& db, int id, const IndexRows& index);
// Deletes the index rows of article `id`.
void deleteArticleIndex(db::Connection& db, int id);

} // namespace zentar::periodicals
