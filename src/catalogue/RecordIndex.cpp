/*
 * Derives the author and title forms of a record from its fields and writes them into kszerzo and
 * kcim. indexEntry and indexEntries cut "#"-separated fields into entries. IndexForms collects
 * forms in order, with an optional duplicate check, and the three per-kind functions decide which
 * columns feed which index. replaceIndex writes a record's own rows and rebuildAnalyticIndex
 * writes the rows of a host's analytic records, each in one transaction.
 */
#include "catalogue/RecordIndex.h"

#include "catalogue/BulkInsert.h"
#include "catalogue/CodeLists.h"
#include "db/Keys.h"

namespace zentar::catalogue {

namespace {

constexpr int kEntryLength = 30;
const QString kReferenceArrow = QStringLiteral("-->");

QString text(const QVariantMap& record, const char* column)
{
    return record.value(QString::fromLatin1(column)).toString();
}

// Keys run consecutively from firstKey, one per form, in the order of forms; an empty list inserts
// nothing.
void insertRows(
    db::Connection& db, const QString& sql, int firstKey, int id, const QString& doktipus, const QStringList& forms)
{
    BulkInsert insert(db, sql);
    int key = firstKey;
    for (const QString& form : forms)
        insert.run({ key++, doktipus, id, form });
}

const QString kInsertAuthor = QStringLiteral("insert into kszerzo (sorszam, doktipus, id, szerzo) values (?, ?, ?, ?)");
const QString kInsertTitle = QStringLiteral("insert into kcim (sorszam, doktipus, id, cim) values (?, ?, ?, ?)");

} // namespace

// The cut comes before the stripping, so leading spaces use up part of the 30 characters. Only a
// leading "[" is dropped; a closing "]" stays, so "  [Smith, John]#" gives "Smith, John]".
QString indexEntry(const QString& piece)
{
    QString entry = piece.left(kEntryLength);
    qsizetype start = 0;
    while (start < entry.size() && (entry.at(start).isSpace() || entry.at(start) == QLatin1Char('[')))
        ++start;
    qsizetype end = entry.size();
    while (end > start && (entry.at(end - 1).isSpace() || entry.at(end - 1) == QLatin1Char('#')))
        --end;
    return entry.mid(start, end - start);
}

QStringList indexEntries(const QString& field)
{
    QStringList entries;
    // "A#B##C" gives three entries; the empty piece between the two "#" is dropped.
    for (const QString& piece : field.split(QLatin1Char('#'))) {
        const QString entry = indexEntry(piece);
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

void IndexForms::add(const QString& form, bool skipDuplicate)
{
    // Empty forms are never stored. Duplicates are skipped only when asked, so titles added whole
    // may repeat.
    if (form.isEmpty() || (skipDuplicate && forms_.contains(form)))
        return;
    forms_ << form;
}

void IndexForms::addWhole(const QString& text, bool skipDuplicate)
{
    add(text.trimmed(), skipDuplicate);
}

void IndexForms::addEntries(const QString& field)
{
    for (const QString& entry : indexEntries(field))
        add(entry, true);
}

void IndexForms::addReferences(const QString& field, bool headings)
{
    for (const QString& piece : field.split(QLatin1Char('#'))) {
        // Only the first arrow of a piece counts. "Smith, J.-->Smith, John" adds "Smith, J." and,
        // with headings, "Smith, John", each through the entry rule.
        const qsizetype arrow = piece.indexOf(kReferenceArrow);
        if (arrow < 0)
            continue;
        add(indexEntry(piece.left(arrow)), true);
        if (headings)
            add(indexEntry(piece.mid(arrow + kReferenceArrow.size())), true);
    }
}

void IndexForms::addVolumeTitles(const QString& field)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype open = field.indexOf(QLatin1Char('<'), from);
        // A "<" without a later ">" ends the scan, so "<First> <Second" adds only "First". Unlike
        // the entry rule, no "[" is stripped here, and duplicates are kept.
        if (open < 0)
            return;
        const qsizetype close = field.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            return;
        add(field.mid(open + 1, close - open - 1).left(kEntryLength).trimmed(), false);
        from = close + 1;
    }
}

RecordIndex bookRecordIndex(const QVariantMap& record)
{
    IndexForms authors;
    authors.addWhole(text(record, "szerzo"), true);
    authors.addEntries(text(record, "tft"));
    authors.addEntries(text(record, "mt"));
    authors.addReferences(text(record, "utalo"));

    IndexForms titles;
    // Whole titles take no duplicate check, so identical fc and pc give two rows. The entries
    // added after them are checked against everything added before.
    for (const char* column : { "fc", "ac", "pc", "pac" })
        titles.addWhole(text(record, column), false);
    for (const char* column : { "sc1", "sc2", "tartmeg" })
        titles.addEntries(text(record, column));
    titles.addVolumeTitles(text(record, "kotet"));
    return { authors.forms(), titles.forms() };
}

RecordIndex soundRecordIndex(const QVariantMap& record)
{
    IndexForms authors;
    authors.addWhole(text(record, "szerzo"), true);
    authors.addEntries(text(record, "tft"));
    authors.addEntries(text(record, "mt"));
    authors.addReferences(text(record, "utalo"), false);

    IndexForms titles;
    for (const char* column : { "fc", "ac", "pc", "sc1" })
        titles.addWhole(text(record, column), false);
    titles.addEntries(text(record, "tartmeg"));
    return { authors.forms(), titles.forms() };
}

RecordIndex thesisRecordIndex(const QVariantMap& record)
{
    IndexForms authors;
    authors.addWhole(text(record, "szerzo"), true);
    authors.addEntries(text(record, "tft"));
    authors.addEntries(text(record, "mt"));

    IndexForms titles;
    for (const char* column : { "fc", "ac", "pc", "pac" })
        titles.addWhole(text(record, column), false);
    return { authors.forms(), titles.forms() };
}

namespace {

// Rows whose doktipus is null count as the record's own. In SQL, "doktipus <> ?" is not true for
// null, so without the null test those rows would never be deleted. The excluded value marks the
// rows that rebuildAnalyticIndex writes for a host.
const QString kOwnRows = QStringLiteral(" where id = ? and (doktipus is null or doktipus <> ?)");

// Writes the index rows; `removeTitles` deletes the record's title rows that are to go.
template <typename RemoveTitles>
void replaceIndex(
    db::Connection& db, int id, const QString& doktipus, const RecordIndex& index, RemoveTitles removeTitles)
{
    db::Transaction transaction(db);
    const int firstAuthor = db::nextKey(db, QStringLiteral("kszerzo"), QStringLiteral("sorszam"));
    const int firstTitle = db::nextKey(db, QStringLiteral("kcim"), QStringLiteral("sorszam"));
    // Authors are always replaced whole; only the deletion of titles differs between the two
    // writers.
    db.exec(QStringLiteral("delete from kszerzo") + kOwnRows, { id, codes::doktipus::Analytic });
    removeTitles();
    insertRows(db, kInsertAuthor, firstAuthor, id, doktipus, index.authors);
    insertRows(db, kInsertTitle, firstTitle, id, doktipus, index.titles);
    transaction.commit();
}

} // namespace

void writeRecordIndex(db::Connection& db, int id, const QString& doktipus, const RecordIndex& index)
{
    replaceIndex(db, id, doktipus, index, [&] {
        db.exec(QStringLiteral("delete from kcim") + kOwnRows, { id, codes::doktipus::Analytic });
    });
}

void writeRecordIndexKeepingHandTitles(
    db::Connection& db, int id, const QString& doktipus, const RecordIndex& index, const QStringList& previousTitles)
{
    replaceIndex(db, id, doktipus, index, [&] {
        // Rows are deleted one by one by key. Example: previousTitles {A, B}, new titles {B, C},
        // stored rows A, B, H. A and B go, H stays as typed by hand, and B and C are inserted.
        const QList<QVariantMap> rows
            = db.rows(QStringLiteral("select sorszam, cim from kcim") + kOwnRows, { id, codes::doktipus::Analytic });
        for (const QVariantMap& row : rows) {
            const QString title = row.value(QStringLiteral("cim")).toString();
            if (previousTitles.contains(title) || index.titles.contains(title))
                db.exec(QStringLiteral("delete from kcim where sorszam = ?"), { row.value(QStringLiteral("sorszam")) });
        }
    });
}

void rebuildAnalyticIndex(db::Connection& db, int hostId)
{
    db::Transaction transaction(db);
    const int firstAuthor = db::nextKey(db, QStringLiteral("kszerzo"), QStringLiteral("sorszam"));
    const int firstTitle = db::nextKey(db, QStringLiteral("kcim"), QStringLiteral("sorszam"));
    const QString analytic = codes::doktipus::Analytic;
    // Only the analytic rows of the host are replaced; its own rows, written by writeRecordIndex,
    // are untouched.
    db.exec(QStringLiteral("delete from kszerzo where id = ? and doktipus = ?"), { hostId, analytic });
    db.exec(QStringLiteral("delete from kcim where id = ? and doktipus = ?"), { hostId, analytic });
    IndexForms authors;
    IndexForms titles;
    for (const QVariantMap& part :
        db.rows(QStringLiteral("select * from kv_an where konyvid = ? order by id"), { hostId })) {
        // Authors here take no duplicate check, so two parts by the same author give two rows.
        authors.addWhole(text(part, "szerzo"), false);
        for (const char* column : { "fc", "ac", "pc", "pac", "kiadjel" })
            titles.addWhole(text(part, column), false);
    }
    insertRows(db, kInsertAuthor, firstAuthor, hostId, analytic, authors.forms());
    insertRows(db, kInsertTitle, firstTitle, hostId, analytic, titles.forms());
    transaction.commit();
}

} // namespace zentar::catalogue
