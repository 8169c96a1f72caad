#pragma once

#include "catalogue/BookSession.h"

#include <QString>
#include <QStringList>

namespace zentar::catalogue::reference {
class ReferenceDatabase;
}

// "ISBN Import" of the book window: a complete record copied from the reference database into the
// catalogue and saved at once, as a new record of the window's document type.
namespace zentar::catalogue::book {

inline QString isbnNotFoundMessage()
{
    return QStringLiteral("Ez a könyv sajnos nincs az adatbázisban.");
}

struct IsbnImportOutcome {
    int id = 0; // the key of the saved record; 0 when nothing was saved
    QString message; // why nothing was saved
};

// Looks `isbn` up (reference::isbnKey: hyphens and blanks aside, ISBN-10 or ISBN-13) and saves the
// found book as a new record through the record save of the book window: a new key, the document
// type of `session`, the librarian and today, the author and title index rows, in one transaction.
// Every column of the found row that is not empty (the price only when greater than 0) is copied,
// except its key and the columns in `skippedColumns` (those the window's mode does not use); the
// language and currency a new record starts with stay when the row has none, and the shelf mark
// comes from the Cutter table when the row has none. It never asks whether the library already
// holds the book: taking it twice gives two records. Throws db::DbError (the record unsaved).
IsbnImportOutcome importByIsbn(const Session& session, reference::ReferenceDatabase& reference, const QString& isbn,
    const QStringList& skippedColumns = {});

} // namespace zentar::catalogue::book
