#pragma once

#include "periodicals/Records.h"

#include <QString>
#include <QStringList>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The periodical titles (table periodika): the search bar of "Bibliográfia", "<<" / ">>", and
// the save of a title with its name and title index.
class Titles {
public:
    enum class Criterion { Title, RegistrationNumber, Key };

    // "Cím" (the default), "Nyilv. szám", "Sorszám".
    static QStringList captions();
    // Anything not named searches by title.
    static Criterion fromCaption(const QString& caption);

    // Every column of periodika, in order.
    static QStringList columns();
    // The row set's insert, update and delete statements (by id).
    static void setStatements(db::RowSet& titles);

    explicit Titles(db::Connection& db)
        : db_(db)
    {
    }

    // Runs the search and opens `titles` on its result. "Cím" finds the titles that begin with
    // the trimmed text's first 29 characters, letter case aside (accented capitals included), in
    // title order; "Nyilv. szám" and "Sorszám" need a whole number.
    Outcome search(Criterion criterion, const QString& text, db::RowSet& titles);

    // "&<<" (forward false) / "&>>". "Cím": the previous / next row of the result. "Nyilv. szám"
    // and "Sorszám": the nearest registration number / key below or above the current title's
    // (never below 1, never above the highest). False when nothing moved.
    bool step(Criterion criterion, bool forward, db::RowSet& titles);

    // Saves the current row of `titles` (its edit buffer): a new title gets the key max(id) + 1
    // and the creator's stamps, an existing one the modifier's; the row and its rebuilt index are
    // written in one transaction. Returns a message when nothing was written because of the input.
    QString save(db::RowSet& titles, const Stamp& stamp);

    static QString titleRequiredMessage() { return QStringLiteral("Főcím megadása kötelező!"); }
    static QString numberRequiredMessage(Criterion criterion);

private:
    void openWhere(db::RowSet& titles, const QString& column, const QVariant& value);

    db::Connection& db_;
};

} // namespace zentar::periodicals
