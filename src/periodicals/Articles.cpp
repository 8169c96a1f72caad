/*
 * Runs the article searches, key stepping, saving and deleting for the "Cikkek" tab against the
 * connection db_, always working on a db::RowSet passed in by the caller. The static helpers map
 * the criterion captions, list the columns and set the row set's statements. search and step
 * refill or move that row set. save and remove keep each article's index rows in step with the
 * article through the row set's transaction callbacks.
 */
#include "periodicals/Articles.h"

#include "db/Keys.h"
#include "db/Like.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"
#include "periodicals/PeriodicalIndex.h"

namespace zentar::periodicals {

namespace {
const QString kTable = QStringLiteral("cikk");
}

QStringList Articles::captions()
{
    return { QStringLiteral("Cikk címe"), QStringLiteral("Szerző"), QStringLiteral("Sorszám") };
}

Articles::Criterion Articles::fromCaption(const QString& caption)
{
    // An unknown caption gives -1 and falls to the default: "Szerző" → 1 → Author, "xyz" → -1 →
    // Title.
    switch (captions().indexOf(caption)) {
    case 1:
        return Criterion::Author;
    case 2:
        return Criterion::Key;
    default:
        return Criterion::Title;
    }
}

QStringList Articles::columns()
{
    return QStringLiteral("id,ujsagid,ccim,cac,szerzo,alnev,ujsagcim,issn,szam,ter,tft,annotacio,nyelv,megj,tszo,"
                          "lhely,tartalom,kvtaros1,rdatum,kvtaros2,mdatum")
        .split(QLatin1Char(','));
}

void Articles::setStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, kTable, columns(), QStringLiteral("id"));
}

void Articles::openEmpty(db::RowSet& rows)
{
    // The condition on key 0 opens the set with its columns; step and remove treat keys below 1 as
    // no article.
    rows.setSelect(QStringLiteral("select * from cikk where id = 0"));
    rows.open();
}

void Articles::openKey(db::RowSet& rows, int id)
{
    rows.setSelect(QStringLiteral("select * from cikk where id = ?"), { id });
    rows.open();
}

Outcome Articles::search(Criterion criterion, const QString& text, db::RowSet& rows)
{
    switch (criterion) {
    case Criterion::Title:
    case Criterion::Author: {
        const bool byTitle = criterion == Criterion::Title;
        const db::TextMatch match = db::matchText(
            byTitle ? QStringLiteral("ccim") : QStringLiteral("szerzo"), text.trimmed(), db::Match::Prefix);
        // id ends each order, so equal titles or authors keep a fixed order.
        rows.setSelect(QStringLiteral("select * from cikk where %1 order by %2")
                           .arg(match.sql, byTitle ? QStringLiteral("ccim, id") : QStringLiteral("szerzo, ccim, id")),
            { match.value });
        rows.open();
        return { rows.count(), {} };
    }
    case Criterion::Key: {
        const std::optional<int> id = typedKey(text);
        // A non-number leaves the rows as they were and returns their count with the message.
        if (!id)
            return { rows.count(), keyRequiredMessage() };
        openKey(rows, *id);
        return { rows.count(), {} };
    }
    }
    return {};
}

bool Articles::step(Criterion criterion, bool forward, db::RowSet& rows)
{
    if (criterion != Criterion::Key)
        return forward ? rows.next() : rows.previous();
    // A new unsaved row counts as key 0. Example: with stored keys 3, 7 and 9 and current 7,
    // forward gives 9 and backward gives 3; from a new row, forward gives 3 and backward finds
    // nothing.
    const int current = rows.state() == db::RowSet::State::Insert ? 0 : rows.value(QStringLiteral("id")).toInt();
    // Deleted articles leave gaps in the keys; stepping goes to the nearest stored one.
    const QVariant found = forward
        ? db_.scalar(QStringLiteral("select min(id) from cikk where id > ?"), { current })
        : db_.scalar(QStringLiteral("select max(id) from cikk where id < ? and id >= 1"), { current });
    // Null means no stored key lies beyond the current one, and the rows are left unchanged.
    if (found.isNull() || found.toInt() < 1)
        return false;
    openKey(rows, found.toInt());
    return true;
}

QString Articles::save(db::RowSet& rows, const Stamp& stamp)
{
    // With no row at all there is nothing to write, which is reported as no message.
    if (!rows.isEditing() && rows.currentIndex() < 0)
        return {};
    // Checked before any stamp or key is set, so a refused save changes nothing in the row.
    if (rows.value(QStringLiteral("ccim")).toString().trimmed().isEmpty())
        return titleRequiredMessage();
    if (rows.state() == db::RowSet::State::Insert) {
        rows.setValue(QStringLiteral("id"), db::nextKey(db_, kTable, QStringLiteral("id")));
        rows.setValue(QStringLiteral("kvtaros1"), stamp.librarian);
        rows.setValue(QStringLiteral("rdatum"), stamp.today);
    } else {
        rows.setValue(QStringLiteral("kvtaros2"), stamp.librarian);
        rows.setValue(QStringLiteral("mdatum"), stamp.today);
    }
    // The key is in the row before it is written, so its index rows carry it; row and index go
    // in one transaction.
    rows.apply([this](const QVariantMap& row) {
        // Each apply rebuilds the article's index from the row being written.
        writeArticleIndex(db_, row.value(QStringLiteral("id")).toInt(), articleIndex(row));
    });
    return {};
}

void Articles::remove(db::RowSet& rows)
{
    // A new, unsaved article is only dropped.
    if (rows.state() == db::RowSet::State::Insert) {
        rows.cancel();
        return;
    }
    const int id = rows.value(QStringLiteral("id")).toInt();
    if (rows.currentIndex() < 0 || id <= 0)
        return;
    removeInTransaction(db_, rows, [&] { deleteArticleIndex(db_, id); });
}

} // namespace zentar::periodicals
