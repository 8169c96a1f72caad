#pragma once

#include "catalogue/BookSession.h"
#include "db/Like.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zentar::db {
class RowSet;
}

namespace zentar::catalogue::book {

// How a cataloguing window searches: the criteria it offers, the document types it finds, and
// where the windows differ (the author through the index or the record, the title from its
// beginning or anywhere, messages when nothing is found, stepping after an inventory search).
struct SearchStyle {
    QStringList captions; // the criteria offered, in order; the first is the default
    QStringList docTypes; // the document types of the records found
    int patternLength = 50; // the typed text with its "%" at most
    db::Match titleMatch = db::Match::Prefix;
    QString titleOrder = QStringLiteral("fc");
    int authorIndexLimit = 0; // above 0: the author through kszerzo, at most this many records
    bool messages = true; // "Nincs ilyen ..." when nothing is found
    QString inventoryMessage = QStringLiteral("Nincs ilyen leltári számú dokumentum");
    bool stepByInventoryNumber = false; // "<<" / ">>" go to the previous / next inventory number

    // The book window and its video and multimedia modes.
    static SearchStyle book(const QString& docType);
    static SearchStyle soundRecording();
    // Theses and dissertations together.
    static SearchStyle thesis();
};

// The search bar of a cataloguing window: its criteria, each limited to the window's document
// types, and the "<<" / ">>" stepping. The found records go into the window's record set.
class BookSearch {
public:
    enum class Criterion { Title, Author, InventoryNumber, Barcode, Key };

    // "Főcím", "Szerző", "Leltári szám", "Vonalkód", "Sorszám": the book window's order.
    static QStringList captions();
    // Anything not named searches by title.
    static Criterion fromCaption(const QString& caption);

    BookSearch(db::Connection& db, const QString& docType)
        : BookSearch(db, SearchStyle::book(docType))
    {
    }
    BookSearch(db::Connection& db, SearchStyle style)
        : db_(db)
        , style_(std::move(style))
    {
    }

    const SearchStyle& style() const { return style_; }

    struct Outcome {
        int count = 0; // the number the count label shows
        QString message; // "Nincs ilyen ..." when nothing was found (none for the title search)
    };

    // Runs the search and opens `records` on its result. The title and author patterns are the
    // trimmed text in lower case plus "%", at most 50 characters.
    Outcome run(Criterion criterion, const QString& text, db::RowSet& records);

    // "<<" (forward false) / ">>". By inventory number or barcode: the previous / next copy hit and
    // its record; by key: the nearest record of the document type below / above the current one;
    // otherwise the previous / next row of the record set. False when nothing moved.
    bool step(Criterion criterion, bool forward, db::RowSet& records);

    // The number the count label shows after a step.
    int count(Criterion criterion, const db::RowSet& records) const;

    const QList<int>& copyHits() const { return copyHits_; }

private:
    void openKey(int id, db::RowSet& records);
    // " and doktipus in (?, ...)" with the style's types appended to `params`.
    QString typeCondition(const QString& column, QVariantList& params) const;
    bool stepInventoryNumber(bool forward, db::RowSet& records);

    db::Connection& db_;
    SearchStyle style_;
    QList<int> copyHits_; // record keys of the copies found by inventory number or barcode
    int copyHit_ = -1;
    qlonglong inventoryNumber_ = 0; // the number shown, when stepping by inventory number
};

} // namespace zentar::catalogue::book
