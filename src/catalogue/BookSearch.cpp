/*
 * Finds catalogue records for the record tabs. A SearchStyle preset per window sets the captions,
 * the document types searched, the title matching, the author-index limit and the not-found
 * messages. BookSearch::run opens matching konyv rows into a RowSet by title, author, inventory
 * number, barcode or key. step then moves to a neighbouring hit, and count reports how many there
 * are. Inventory-number and barcode searches go through kpld copies and keep their state in
 * copyHits_, copyHit_ and inventoryNumber_; run resets that state, and step and count read it, so
 * those two depend on the last run.
 */
#include "catalogue/BookSearch.h"

#include "catalogue/CodeLists.h"
#include "db/Like.h"
#include "db/RowSet.h"

namespace zentar::catalogue::book {

namespace {

// Text such as "12a" or "" yields false, and Qt's toLongLong leaves 0 in *number.
bool readNumber(const QString& text, qlonglong* number)
{
    bool ok = false;
    *number = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

SearchStyle SearchStyle::book(const QString& docType)
{
    SearchStyle style;
    style.captions = BookSearch::captions();
    style.docTypes = { docType };
    return style;
}

// patternLength 31 lets a typed pattern of 30 characters through, because run passes one less. The
// limit of 30 routes author searches through the kszerzo index. With messages off, no not-found
// texts are returned.
SearchStyle SearchStyle::soundRecording()
{
    SearchStyle style;
    style.captions = { QStringLiteral("Szerző"), QStringLiteral("Főcím"), QStringLiteral("Sorszám"),
        QStringLiteral("Leltári szám"), QStringLiteral("Vonalkód") };
    style.docTypes = { codes::doktipus::Sound };
    style.patternLength = 31;
    style.titleOrder = QStringLiteral("szerzo");
    style.authorIndexLimit = 30;
    style.messages = false;
    return style;
}

// Both thesis types are searched, titles match anywhere in fc, and inventory stepping walks by
// number.
SearchStyle SearchStyle::thesis()
{
    SearchStyle style;
    style.captions = { QStringLiteral("Szerző"), QStringLiteral("Főcím"), QStringLiteral("Leltári szám"),
        QStringLiteral("Sorszám") };
    style.docTypes = { codes::doktipus::Thesis, codes::doktipus::Dissertation };
    style.titleMatch = db::Match::Substring;
    style.inventoryMessage = QStringLiteral("Nincs ilyen leltári számú könyv");
    style.stepByInventoryNumber = true;
    return style;
}

QStringList BookSearch::captions()
{
    return { QStringLiteral("Főcím"), QStringLiteral("Szerző"), QStringLiteral("Leltári szám"),
        QStringLiteral("Vonalkód"), QStringLiteral("Sorszám") };
}

BookSearch::Criterion BookSearch::fromCaption(const QString& caption)
{
    // Captions are matched by text against the book list, so other styles' captions in other
    // orders still map correctly. An unknown caption, or index 0, means Title.
    switch (captions().indexOf(caption)) {
    case 1:
        return Criterion::Author;
    case 2:
        return Criterion::InventoryNumber;
    case 3:
        return Criterion::Barcode;
    case 4:
        return Criterion::Key;
    default:
        return Criterion::Title;
    }
}

// Adds one placeholder per type and appends the types to params. With two thesis types this gives
// " and doktipus in (?,?)". Call it only after the parameters of earlier placeholders are already
// in the list.
QString BookSearch::typeCondition(const QString& column, QVariantList& params) const
{
    QStringList marks;
    for (const QString& type : style_.docTypes) {
        marks << QStringLiteral("?");
        params << type;
    }
    return QStringLiteral(" and %1 in (%2)").arg(column, marks.join(QLatin1Char(',')));
}

void BookSearch::openKey(int id, db::RowSet& records)
{
    records.setSelect(QStringLiteral("select * from konyv where id = ?"), { id });
    records.open();
}

BookSearch::Outcome BookSearch::run(Criterion criterion, const QString& text, db::RowSet& records)
{
    // Clearing the copy hits first stops step and count from reusing a previous search's hits.
    copyHits_.clear();
    copyHit_ = -1;
    inventoryNumber_ = 0;
    const QString typed = text.trimmed();
    switch (criterion) {
    case Criterion::Title:
    case Criterion::Author: {
        const bool byTitle = criterion == Criterion::Title;
        // Author searches always match by prefix, while title matching follows the style.
        const db::TextMatch m = db::matchText(byTitle ? QStringLiteral("fc") : QStringLiteral("szerzo"), typed,
            byTitle ? style_.titleMatch : db::Match::Prefix, style_.patternLength - 1);
        QVariantList params { m.value };
        if (!byTitle && style_.authorIndexLimit > 0) {
            // Through the author index: every form of a record (further authors, references)
            // finds it, ordered by the form found.
            const QString types = typeCondition(QStringLiteral("k.doktipus"), params);
            // Grouping by id with min(szerzo) lists each record once, sorted by its first matching
            // form. The match value precedes the type parameters, as its placeholder does.
            records.setSelect(QStringLiteral("select first %1 k.* from konyv k join (select id, min(szerzo) as forma "
                                             "from kszerzo where %2 group by id) s on s.id = k.id where 1 = 1%3 "
                                             "order by s.forma, k.fc")
                                  .arg(style_.authorIndexLimit)
                                  .arg(m.sql, types),
                params);
        } else {
            const QString types = typeCondition(QStringLiteral("doktipus"), params);
            records.setSelect(QStringLiteral("select * from konyv where %1%2 order by %3")
                                  .arg(m.sql, types, byTitle ? style_.titleOrder : QStringLiteral("szerzo, fc")),
                params);
        }
        records.open();
        Outcome out { records.count(), {} };
        // Only author searches report an empty result, and only when the style shows messages.
        if (records.isEmpty() && criterion == Criterion::Author && style_.messages)
            out.message = QStringLiteral("Nincs ilyen szerző");
        return out;
    }
    case Criterion::InventoryNumber:
    case Criterion::Barcode: {
        const bool byNumber = criterion == Criterion::InventoryNumber;
        qlonglong number = 0;
        // Barcodes are compared as text. An inventory number that does not parse runs no query and
        // falls through to an empty result.
        if (!byNumber || readNumber(typed, &number)) {
            QVariantList params { byNumber ? QVariant(number) : QVariant(typed) };
            const QString types = typeCondition(QStringLiteral("doktipus"), params);
            const QString sql = (byNumber ? QStringLiteral("select id from kpld where lszam = ?%1 order by sorszam")
                                          : QStringLiteral("select id from kpld where vonalkod = ?%1 order by sorszam"))
                                    .arg(types);
            // Each matching copy gives its record id in sorszam order, so several copies may name
            // the same record.
            for (const QVariantMap& row : db_.rows(sql, params))
                copyHits_ << row.value(QStringLiteral("id")).toInt();
        }
        if (!copyHits_.isEmpty() && copyHits_.first() > 0) {
            copyHit_ = 0;
            // The inventory number found is the starting point for stepInventoryNumber. It stays 0
            // for barcodes.
            inventoryNumber_ = number;
            openKey(copyHits_.first(), records);
            return { int(copyHits_.size()), {} };
        }
        // Opening an empty set clears the previous record from view.
        records.setSelect(QStringLiteral("select * from konyv where 1 = 0"));
        records.open();
        if (!style_.messages)
            return {};
        return { 0, byNumber ? style_.inventoryMessage : QStringLiteral("Nincs ilyen vonalkódú dokumentum") };
    }
    case Criterion::Key: {
        // Empty key text leaves the records as they are and just reports their count.
        if (typed.isEmpty())
            return { records.count(), {} };
        qlonglong key = 0;
        QVariantList params { 0 };
        if (readNumber(typed, &key)) {
            params = { key };
            const QString types = typeCondition(QStringLiteral("doktipus"), params);
            records.setSelect(QStringLiteral("select * from konyv where id = ?") + types, params);
        } else {
            records.setSelect(QStringLiteral("select * from konyv where 1 = 0"));
        }
        records.open();
        const bool missing = records.isEmpty() && style_.messages;
        return { records.count(), missing ? QStringLiteral("Nincs ilyen sorszámú dokumentum") : QString() };
    }
    }
    return {};
}

// Finds the copy with the nearest inventory number beyond the current one that has a positive id.
// Ties are broken by sorszam. For example, from 1005 going forward it opens the smallest lszam
// above 1005. The hit list is replaced by that single copy. At either end it returns false and the
// record stays.
bool BookSearch::stepInventoryNumber(bool forward, db::RowSet& records)
{
    QVariantList params { inventoryNumber_ };
    const QString types = typeCondition(QStringLiteral("doktipus"), params);
    const QList<QVariantMap> rows = db_.rows(
        QStringLiteral("select first 1 lszam, id from kpld where lszam %1 ?%2 and id > 0 order by lszam %3, sorszam")
            .arg(forward ? QStringLiteral(">") : QStringLiteral("<"), types,
                forward ? QStringLiteral("asc") : QStringLiteral("desc")),
        params);
    if (rows.isEmpty())
        return false;
    inventoryNumber_ = rows.first().value(QStringLiteral("lszam")).toLongLong();
    copyHits_ = { rows.first().value(QStringLiteral("id")).toInt() };
    copyHit_ = 0;
    openKey(copyHits_.first(), records);
    return true;
}

bool BookSearch::step(Criterion criterion, bool forward, db::RowSet& records)
{
    switch (criterion) {
    case Criterion::InventoryNumber:
    case Criterion::Barcode: {
        // copyHit_ is at least 0 only after run found a copy, so stepping needs a successful
        // search first.
        if (criterion == Criterion::InventoryNumber && style_.stepByInventoryNumber && copyHit_ >= 0)
            return stepInventoryNumber(forward, records);
        // With 3 hits at index 2, stepping forward gives target 3, which is out of range, so the
        // step is refused.
        const int target = copyHit_ + (forward ? 1 : -1);
        if (copyHit_ < 0 || target < 0 || target >= copyHits_.size())
            return false;
        copyHit_ = target;
        // A hit with a non-positive id is stepped onto but opens no record.
        if (copyHits_.at(target) > 0)
            openKey(copyHits_.at(target), records);
        return true;
    }
    case Criterion::Key: {
        // The nearest key of these document types in that direction: other types and deleted
        // records leave gaps in the keys that stepping passes over.
        const int current = records.value(QStringLiteral("id")).toInt();
        // A current id of zero or less gives no starting key.
        if (current <= 0)
            return false;
        QVariantList params { current };
        const QString types = typeCondition(QStringLiteral("doktipus"), params);
        const QVariant next = forward
            ? db_.scalar(QStringLiteral("select min(id) from konyv where id > ?") + types, params)
            : db_.scalar(QStringLiteral("select max(id) from konyv where id < ?") + types, params);
        // A null result means no key lies beyond in that direction.
        if (next.isNull() || next.toInt() <= 0)
            return false;
        openKey(next.toInt(), records);
        return true;
    }
    default:
        // Title and author results move the RowSet's own cursor.
        return forward ? records.next() : records.previous();
    }
}

int BookSearch::count(Criterion criterion, const db::RowSet& records) const
{
    // For copy searches the count is the number of copies found, even though only one record is
    // open.
    if ((criterion == Criterion::InventoryNumber || criterion == Criterion::Barcode) && copyHit_ >= 0)
        return int(copyHits_.size());
    return records.count();
}

} // namespace zentar::catalogue::book
