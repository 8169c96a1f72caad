/*
 * Writes cataloguing records to the database. save stamps the current RowSet row and hands
 * RowSet::apply a callback that rebuilds the record's author and title index through rebuildIndex,
 * so both land together. duplicate inserts a copy under a new key inside its own transaction, and
 * saveAnalytic stamps a part and rewrites its host's analytic index the same way save does. The
 * RecordKind in kind_ picks the index function, whether titles added by hand survive, and whether
 * the window's document type overrides the record's. The subject and publisher methods add to
 * lookup lists after a length check and an existence check.
 */
#include "catalogue/BookRecords.h"

#include "catalogue/RecordIndex.h"
#include "db/Keys.h"
#include "db/RowSet.h"

namespace zentar::catalogue::book {

// The index comes from the new fields. When hand titles are kept, the titles the stored fields
// produced are passed so they can be told apart from hand-added rows. An empty stored map (a new
// record or a duplicate) passes none.
void BookRecords::rebuildIndex(int id, const QVariantMap& record, const QVariantMap& stored)
{
    const RecordIndex index = kind_.index(record);
    if (kind_.keepHandTitles)
        writeRecordIndexKeepingHandTitles(
            s_.db, id, s_.docType, index, stored.isEmpty() ? QStringList() : kind_.index(stored).titles);
    else
        writeRecordIndex(s_.db, id, s_.docType, index);
    // Every kpld row with this record's id gets the window's type, so the copies follow the
    // record.
    if (kind_.typeChosen)
        s_.db.exec(QStringLiteral("update kpld set doktipus = ? where id = ?"), { s_.docType, id });
}

QString BookRecords::save(db::RowSet& records)
{
    // A title of only spaces counts as missing, and the message returns before any value is set.
    if (kind_.titleRequired && records.value(QStringLiteral("fc")).toString().trimmed().isEmpty())
        return titleRequiredMessage();
    const bool isNew = records.state() == db::RowSet::State::Insert;
    // The index rows the stored fields made, told apart from rows added by hand.
    const QVariantMap stored = isNew ? QVariantMap() : records.rowAt(records.currentIndex());
    if (isNew) {
        // New rows get a fresh key and the recorded stamps (kvtaros1, rdatum). Edited rows get the
        // modified stamps (kvtaros2, mdatum) instead.
        records.setValue(QStringLiteral("id"), db::nextKey(s_.db, QStringLiteral("konyv"), QStringLiteral("id")));
        records.setValue(QStringLiteral("doktipus"), s_.docType);
        records.setValue(QStringLiteral("kvtaros1"), s_.librarian);
        records.setValue(QStringLiteral("rdatum"), s_.today);
    } else {
        // An edited record keeps its own document type unless the kind forces the window's type or
        // the column is empty.
        if (kind_.typeChosen || records.value(QStringLiteral("doktipus")).toString().isEmpty())
            records.setValue(QStringLiteral("doktipus"), s_.docType);
        records.setValue(QStringLiteral("kvtaros2"), s_.librarian);
        records.setValue(QStringLiteral("mdatum"), s_.today);
    }
    // The record and its index rows are one transaction: a failing index leaves the record unsaved.
    records.apply([&](const QVariantMap& row) { rebuildIndex(row.value(QStringLiteral("id")).toInt(), row, stored); });
    // An empty string tells the caller the row was written.
    return {};
}

QStringList BookRecords::duplicatedColumns()
{
    return QStringLiteral("szakj,raktj,szerzo,kiegadat,fc,ac,pc,pac,szerad,kiadjel,kiadas,kiadev,nyomda,ter,sc1,"
                          "issn,sc2,sorszam,megj,tartmeg,isbn,kotes,ar,tmt,kotet,eto,tft,tszo,mt,utalo")
        .split(QLatin1Char(','));
}

QStringList BookRecords::soundDuplicatedColumns()
{
    return QStringLiteral("szakj,raktj,szerzo,fc,ac,pc,szerad,kiadas,ter,sc1,isbn,ar,eto,tft,mt,tszo,megj")
        .split(QLatin1Char(','));
}

int BookRecords::duplicate(const QVariantMap& record, const QString& language)
{
    QVariantMap row;
    for (const QString& column : duplicatedColumns())
        row.insert(column, record.value(column));
    // Key allocation, the insert and the index rows are committed together at the end.
    db::Transaction transaction(s_.db);
    const int id = db::nextKey(s_.db, QStringLiteral("konyv"), QStringLiteral("id"));
    row.insert(QStringLiteral("id"), id);
    row.insert(QStringLiteral("doktipus"), s_.docType);
    row.insert(QStringLiteral("kvtaros1"), s_.librarian);
    row.insert(QStringLiteral("rdatum"), s_.today);
    // nyelv is not among the duplicated columns, so an empty language leaves it out of the insert
    // altogether.
    if (!language.isEmpty())
        row.insert(QStringLiteral("nyelv"), language);
    // The statement's columns and its named parameters both come from the same map.
    s_.db.execNamed(insertStatement(QStringLiteral("konyv"), row.keys()), row);
    rebuildIndex(id, row);
    transaction.commit();
    return id;
}

void BookRecords::saveAnalytic(db::RowSet& analytics, int hostId)
{
    if (analytics.state() == db::RowSet::State::Insert)
        analytics.setValue(QStringLiteral("id"), db::nextKey(s_.db, QStringLiteral("kv_an"), QStringLiteral("id")));
    // The host link and the date and librarian stamps are set on every save, not only on new
    // parts.
    analytics.setValue(QStringLiteral("konyvid"), hostId);
    analytics.setValue(QStringLiteral("datum"), s_.today);
    analytics.setValue(QStringLiteral("kvtaros"), s_.librarian);
    // All the host's analytic rows are rewritten from kv_an, so saving a part again replaces its
    // rows instead of adding a second set; the host's own save leaves these rows alone. The part
    // and the rewritten rows are one transaction: a failing rebuild leaves the part unsaved.
    analytics.apply([this, hostId](const QVariantMap&) { rebuildAnalyticIndex(s_.db, hostId); });
}

bool BookRecords::addSubject(const QString& text)
{
    // Blank text is refused before any database access.
    if (text.trimmed().isEmpty())
        return false;
    db::requireFits(s_.db, QStringLiteral("targyszo"), QStringLiteral("targyszo"), text, QStringLiteral("Tárgyszó"));
    // The existence check is an exact comparison of the text as given, untrimmed.
    if (s_.db.scalar(QStringLiteral("select count(*) from targyszo where targyszo = ?"), { text }).toInt() > 0)
        return false;
    s_.db.exec(QStringLiteral("insert into targyszo (id, targyszo) values (?, ?)"),
        { db::nextKey(s_.db, QStringLiteral("targyszo"), QStringLiteral("id")), text });
    return true;
}

bool BookRecords::addPublisher(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    db::requireFits(s_.db, QStringLiteral("kiadok"), QStringLiteral("kiado"), text, QStringLiteral("Kiadó"));
    if (s_.db.scalar(QStringLiteral("select count(*) from kiadok where kiado = ?"), { text }).toInt() > 0)
        return false;
    // Unlike targyszo, the kiadok insert supplies no id.
    s_.db.exec(QStringLiteral("insert into kiadok (kiado) values (?)"), { text });
    return true;
}

QString BookRecords::appendSubject(const QString& headings, const QString& picked, const QString& separator)
{
    // For example, headings "A", picked "B" and separator "#" give "A#B". Empty headings give just
    // "B", with no leading separator.
    return headings.isEmpty() ? picked : headings + separator + picked;
}

QString BookRecords::appendReference(const QString& references, const QString& author)
{
    // The arrow is added even to an empty field: references "" and author "B" give "-->B".
    return references + QStringLiteral("-->") + author;
}

} // namespace zentar::catalogue::book
