/*
 * Holds the widget-free logic of the old-book catalogue: column lists and statements for rkonyv,
 * rkvpld, rcim and regikep, the record search, saving with the title index, and the values for a
 * copy. OldBookSearch::run turns a criterion and text into a select on the row set and opens it.
 * OldBookRecords::save stamps the current row, gives a new row its key, then applies it with a
 * callback that rewrites the record's rcim rows.
 */
#include "oldbooks/OldBookRecords.h"

#include "db/Keys.h"
#include "db/Like.h"
#include "db/RowSet.h"
#include "db/Statements.h"

namespace zentar::oldbooks {

namespace {
QStringList split(const char* columns)
{
    // The split does not trim, so the column lists below must not contain spaces.
    return QString::fromLatin1(columns).split(QLatin1Char(','));
}
} // namespace

QStringList recordColumns()
{
    // The order here is the order of the rkonyv statements, with the key id first.
    return split("id,nyilvszam,jelzet,szerzo,fc,ac,pc,pac,ecim,szerad,kiadjel,kiadas,kiado,nyomda,nyomdasz,"
                 "kiadev1,kiadev2,ter,kotet,coll,sorozat,sorszam,tartalom,nyelv,posesor,exlibris,pecset,kotes,"
                 "targy,eszerz,ekiadas,ekiado,enyomda,enyomdasz,epos,elib,epecs,megj,hiv,kvtaros1,rdatum,"
                 "kvtaros2,mdatum");
}

QStringList copyColumns()
{
    return split("sorszam,id,lbetu,lszam,lszam2,vonalkod,kotszam,lhely,statusz,megj,tulaj,alldatum,kvtaros1,"
                 "rdatum,kvtaros2,mdatum");
}

QStringList titleColumns()
{
    return split("sorszam,id,cim");
}

QStringList pictureColumns()
{
    return split("id,konyvkod,kepnev,kepfile");
}

void setRecordStatements(db::RowSet& rows)
{
    // The last argument is the key column. It is id for rkonyv and regikep, and sorszam for rkvpld
    // and rcim.
    db::setTableStatements(rows, QStringLiteral("rkonyv"), recordColumns(), QStringLiteral("id"));
}

void setCopyStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("rkvpld"), copyColumns(), QStringLiteral("sorszam"));
}

void setTitleStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("rcim"), titleColumns(), QStringLiteral("sorszam"));
}

void setPictureStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("regikep"), pictureColumns(), QStringLiteral("id"));
}

// --- search -----------------------------------------------------------------------------------

QStringList OldBookSearch::captions()
{
    return { QStringLiteral("Nyilv. szám"), QStringLiteral("Szerző"), QStringLiteral("Főcím"),
        QStringLiteral("Sorszám") };
}

OldBookSearch::Criterion OldBookSearch::fromCaption(const QString& caption)
{
    // indexOf gives -1 for an unknown caption, and 0 for "Nyilv. szám". Both fall to the default.
    switch (captions().indexOf(caption)) {
    case 1:
        return Criterion::Author;
    case 2:
        return Criterion::Title;
    case 3:
        return Criterion::Key;
    default:
        return Criterion::RegistrationNumber;
    }
}

void OldBookSearch::openNothing(db::RowSet& records)
{
    // The condition is never true, so the row set opens with no rows.
    records.setSelect(QStringLiteral("select * from rkonyv where 1 = 0"));
    records.open();
}

int OldBookSearch::run(Criterion criterion, const QString& text, db::RowSet& records)
{
    // The author and the title are matched on their search form (db::matchText), so a typed
    // text ending inside a Hungarian double letter ("kovác", "sz") finds what it should.
    switch (criterion) {
    case Criterion::RegistrationNumber:
        // The text is bound as typed, untrimmed, and matched with "=".
        records.setSelect(QStringLiteral("select * from rkonyv where nyilvszam = ? order by id"), { text });
        break;
    case Criterion::Author: {
        // 30 typed characters at most (kPatternLength - 1). The match supplies the SQL condition
        // and the bound value.
        const db::TextMatch m = db::matchText(QStringLiteral("szerzo"), text, db::Match::Prefix, kPatternLength - 1);
        records.setSelect(
            QStringLiteral("select * from rkonyv where %1 order by szerzo, fc, id").arg(m.sql), { m.value });
        break;
    }
    case Criterion::Title: {
        const db::TextMatch m = db::matchText(QStringLiteral("fc"), text, db::Match::Prefix, kPatternLength - 1);
        records.setSelect(
            QStringLiteral("select * from rkonyv where %1 order by fc, szerzo, id").arg(m.sql), { m.value });
        break;
    }
    case Criterion::Key: {
        bool ok = false;
        // "  42 " gives 42. "4.2" and "abc" fail to convert. "3000000000" is above 2147483647.
        // Every failure opens an empty result and returns 0.
        const qlonglong key = text.trimmed().toLongLong(&ok);
        if (!ok || key <= 0 || key > std::numeric_limits<qint32>::max()) {
            openNothing(records);
            return 0;
        }
        records.setSelect(QStringLiteral("select * from rkonyv where id = ?"), { int(key) });
        break;
    }
    }
    records.open();
    return records.count();
}

// --- records ----------------------------------------------------------------------------------

QStringList OldBookRecords::titleFields()
{
    return split("fc,ac,pc,pac,ecim,sorozat");
}

QStringList OldBookRecords::titlesOf(const QVariantMap& record)
{
    QStringList titles;
    for (const QString& column : titleFields()) {
        // A field counts only when it is not blank. The title is taken untrimmed. Example: fc
        // "Biblia", ac "  ", sorozat "X" gives ["Biblia", "X"].
        if (present(record.value(column)))
            titles << textOf(record, column);
    }
    return titles;
}

void OldBookRecords::writeTitleIndex(int id, const QVariantMap& record) const
{
    // The next number is taken before the old rows are deleted, and the new rows are numbered on
    // from it without gaps.
    int number = db::nextKey(s_.db, QStringLiteral("rcim"), QStringLiteral("sorszam"));
    s_.db.exec(QStringLiteral("delete from rcim where id = ?"), { id });
    for (const QString& title : titlesOf(record))
        s_.db.exec(QStringLiteral("insert into rcim (sorszam, id, cim) values (?, ?, ?)"), { number++, id, title });
}

void OldBookRecords::save(db::RowSet& records) const
{
    // A row that is only being browsed is put into editing, so saving it unchanged still applies
    // the stamps.
    if (!records.isEditing())
        records.edit();
    if (records.state() == db::RowSet::State::Insert) {
        records.setValue(QStringLiteral("kvtaros1"), s_.librarian);
        records.setValue(QStringLiteral("rdatum"), s_.today);
    } else {
        // The creator correcting the record on the day of creation is no modification.
        const bool otherLibrarian = records.value(QStringLiteral("kvtaros1")).toString() != s_.librarian;
        const bool otherDay = records.value(QStringLiteral("rdatum")).toDate() != s_.today;
        // Both must differ. Example: creator A on day 1 gives no modifier stamp when A saves on
        // day 2, or when B saves on day 1. It does when B saves on day 2.
        if (otherLibrarian && otherDay) {
            records.setValue(QStringLiteral("kvtaros2"), s_.librarian);
            records.setValue(QStringLiteral("mdatum"), s_.today);
        }
    }
    // The record and its index rows are written together or not at all: a failing write leaves
    // the row set in editing with what was typed.
    if (records.state() == db::RowSet::State::Insert)
        records.setValue(QStringLiteral("id"), db::nextKey(s_.db, QStringLiteral("rkonyv"), QStringLiteral("id")));
    records.apply([this](const QVariantMap& row) { writeTitleIndex(row.value(QStringLiteral("id")).toInt(), row); });
}

QStringList OldBookRecords::copiedColumns()
{
    return split("szerzo,fc,pc,szerad,kiadjel,kiadev1,kiadev2,nyomda,nyomdasz,ter,megj,kotes");
}

QVariantMap OldBookRecords::copyValues(const QVariantMap& shown)
{
    QVariantMap values;
    // Only filled carried-over columns are copied, so empty ones start null in the new row.
    for (const QString& column : copiedColumns()) {
        if (present(shown.value(column)))
            values.insert(column, shown.value(column));
    }
    return values;
}

} // namespace zentar::oldbooks
