#pragma once

#include "periodicals/Records.h"

#include <QStringList>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The articles (table cikk) of the "Cikkek" tab: search, "<<" / ">>", save with the article's
// name and title index, delete.
class Articles {
public:
    enum class Criterion { Title, Author, Key };

    // "Cikk címe" (the default), "Szerző", "Sorszám".
    static QStringList captions();
    static Criterion fromCaption(const QString& caption);

    static QStringList columns();
    static void setStatements(db::RowSet& rows);
    // The data set before the first search: no article.
    static void openEmpty(db::RowSet& rows);

    explicit Articles(db::Connection& db)
        : db_(db)
    {
    }

    // "Cikk címe" and "Szerző" find the articles whose title / author field begins with the text;
    // "Sorszám" needs a whole number.
    Outcome search(Criterion criterion, const QString& text, db::RowSet& rows);
    // "Sorszám": the nearest stored key below / above the current article's; otherwise the
    // previous / next row of the result. False when nothing moved.
    bool step(Criterion criterion, bool forward, db::RowSet& rows);

    // Stores the current row with its rebuilt index in one transaction; a new article gets its key
    // (max(id) + 1) before its index rows are written. Returns a message when nothing was written
    // because of the input.
    QString save(db::RowSet& rows, const Stamp& stamp);
    // Deletes the current article and its index rows in one transaction.
    void remove(db::RowSet& rows);

    static QString titleRequiredMessage() { return QStringLiteral("A cikk címét meg kell adni!"); }
    static QString keyRequiredMessage() { return QStringLiteral("Sorszám szerint csak számot kereshet!"); }

private:
    void openKey(db::RowSet& rows, int id);

    db::Connection& db_;
};

} // namespace zentar::periodicals
