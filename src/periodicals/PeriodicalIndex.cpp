/*
 * Derives the searchable name and title forms of a periodical title or an article, and rewrites
 * their index rows. Field text is split into "#"-separated pieces, each cleaned by a piece rule,
 * and collected in IndexForms, which drops empty forms and repeats but keeps the order of first
 * appearance. Each write function works in one transaction: it reads the next free sorszam of each
 * index table, deletes the row's old entries and inserts one row per form with consecutive keys.
 */
#include "periodicals/PeriodicalIndex.h"

#include "db/Keys.h"
#include "periodicals/Codes.h"

namespace zentar::periodicals {

namespace {

// The cut comes before the trimming, so blanks within the first 30 characters use up part of the
// length.
constexpr int kPieceLength = 30;
constexpr int kShortestTitlePiece = 2;
constexpr int kShortestPseudonym = 3;

// A missing column gives an empty string, since the default QVariant converts to an empty QString.
QString text(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// At most one leading character is dropped, after the cut: a piece starting with a blank keeps at
// most 29 characters.
QString withoutLeadingMark(const QString& piece)
{
    QString out = piece.left(kPieceLength);
    if (!out.isEmpty()
        && (out.front() == QLatin1Char(' ') || out.front() == QLatin1Char('#') || out.front() == QLatin1Char('[')))
        out.remove(0, 1);
    return out;
}

// Each form gets the next key, then the fixed values, then the form itself, matching the column
// order of `sql`. Example: firstKey 41 and forms {A, B} give rows keyed 41 and 42.
void insertRows(db::Connection& db, const QString& sql, int firstKey, const db::Params& fixed, const QStringList& forms)
{
    int key = firstKey;
    for (const QString& form : forms) {
        db::Params params { key++ };
        params << fixed << form;
        db.exec(sql, params);
    }
}

} // namespace

QString titlePiece(const QString& piece)
{
    const QString out = withoutLeadingMark(piece).trimmed();
    // Example: a piece " a" becomes "a", shorter than 2 characters, so it gives no form.
    return out.size() < kShortestTitlePiece ? QString() : out;
}

QString articlePiece(const QString& piece)
{
    // Unlike titlePiece there is no shortest length: a one-character piece is kept.
    QString out = withoutLeadingMark(piece);
    if (out.endsWith(QLatin1Char('#')))
        out.chop(1);
    return out.trimmed();
}

QString pseudonymForm(const QString& pseudonym)
{
    const QString text = pseudonym.trimmed();
    // Example: "ab" has 2 characters after trimming, so it gives no form.
    if (text.size() < kShortestPseudonym)
        return {};
    QString inside;
    bool bracketed = false;
    qsizetype from = 0;
    // Each complete pair moves the search past its "]", so the last pair wins: "[ab] x [cd]" gives
    // "cd". An "[" with no "]" after it ends the search and keeps any earlier pair.
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        inside = text.mid(open + 1, close - open - 1);
        bracketed = true;
        from = close + 1;
    }
    // Text taken from brackets is not cut to 30 characters; only the whole-text case is.
    return (bracketed ? inside : text.left(kPieceLength)).trimmed();
}

void IndexForms::add(const QString& form)
{
    // Repeats are compared exactly, so forms that differ only in case are both kept.
    if (!form.isEmpty() && !forms_.contains(form))
        forms_ << form;
}

void IndexForms::addWhole(const QString& text)
{
    add(text.trimmed());
}

void IndexForms::addPieces(const QString& field, QString (*rule)(const QString&))
{
    // split keeps empty pieces, which the rules turn into empty forms and add() then drops.
    if (field.isEmpty())
        return;
    for (const QString& piece : field.split(QLatin1Char('#')))
        add(rule(piece));
}

IndexRows titleIndex(const QVariantMap& title)
{
    // Names and titles are separate lists, so the same text can appear in both.
    IndexForms names;
    names.addPieces(text(title, "szer"), titlePiece);
    names.addPieces(text(title, "szerk"), titlePiece);

    IndexForms titles;
    titles.addWhole(text(title, "fc"));
    titles.addWhole(text(title, "ac"));
    titles.addPieces(text(title, "melleklap"), titlePiece);
    titles.addWhole(text(title, "elozmeny"));
    titles.addPieces(text(title, "folyt"), titlePiece);
    titles.addWhole(text(title, "pc"));
    titles.addWhole(text(title, "pac"));
    return { names.forms(), titles.forms() };
}

IndexRows articleIndex(const QVariantMap& article)
{
    IndexForms names;
    names.addWhole(text(article, "szerzo"));
    names.addWhole(pseudonymForm(text(article, "alnev")));
    names.addPieces(text(article, "tft"), articlePiece);

    IndexForms titles;
    for (const char* column : { "ujsagcim", "ccim", "cac" })
        titles.addWhole(text(article, column));
    return { names.forms(), titles.forms() };
}

void writeTitleIndex(db::Connection& db, int id, const IndexRows& index)
{
    db::Transaction transaction(db);
    const int firstName = db::nextKey(db, QStringLiteral("pszerzo"), QStringLiteral("sorszam"));
    const int firstTitle = db::nextKey(db, QStringLiteral("pcim"), QStringLiteral("sorszam"));
    // Old entries are found by id, so every earlier form of this title goes, whatever its key.
    db.exec(QStringLiteral("delete from pszerzo where id = ?"), { id });
    db.exec(QStringLiteral("delete from pcim where id = ?"), { id });
    // Each row also carries the title's id and codes::DocType, between its key and its form.
    insertRows(db, QStringLiteral("insert into pszerzo (sorszam, id, doktipus, szerzo) values (?, ?, ?, ?)"), firstName,
        { id, codes::DocType }, index.names);
    insertRows(db, QStringLiteral("insert into pcim (sorszam, id, doktipus, cim) values (?, ?, ?, ?)"), firstTitle,
        { id, codes::DocType }, index.titles);
    transaction.commit();
}

void deleteArticleIndex(db::Connection& db, int id)
{
    db::Transaction transaction(db);
    db.exec(QStringLiteral("delete from cszerzo where id = ?"), { id });
    db.exec(QStringLiteral("delete from ccim where id = ?"), { id });
    transaction.commit();
}

void writeArticleIndex(db::Connection& db, int id, const IndexRows& index)
{
    db::Transaction transaction(db);
    const int firstName = db::nextKey(db, QStringLiteral("cszerzo"), QStringLiteral("sorszam"));
    const int firstTitle = db::nextKey(db, QStringLiteral("ccim"), QStringLiteral("sorszam"));
    // The old article entries go the same way as in a single delete, between reading the keys and
    // inserting.
    deleteArticleIndex(db, id);
    insertRows(db, QStringLiteral("insert into cszerzo (sorszam, id, szerzo) values (?, ?, ?)"), firstName, { id },
        index.names);
    insertRows(
        db, QStringLiteral("insert into ccim (sorszam, id, cim) values (?, ?, ?)"), firstTitle, { id }, index.titles);
    transaction.commit();
}

} // namespace zentar::periodicals
