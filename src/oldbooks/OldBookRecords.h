#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zentar::db {
class RowSet;
}

// The old-book catalogue without widgets: the statements over rkonyv, rcim, rkvpld and
// regikep, the record search, saving a record with its title index, and "Másolás".
namespace zentar::oldbooks {

// Who works and when: written into the creator and modifier stamps.
struct Session {
    db::Connection& db;
    QString librarian;
    QDate today;
};

// The columns of the tables, in the order of their statements.
QStringList recordColumns(); // rkonyv
QStringList copyColumns(); // rkvpld
QStringList titleColumns(); // rcim
QStringList pictureColumns(); // regikep

// Insert, update and delete statements of the row sets over the four tables.
void setRecordStatements(db::RowSet& rows);
void setCopyStatements(db::RowSet& rows);
void setTitleStatements(db::RowSet& rows);
void setPictureStatements(db::RowSet& rows);

// " Keresé&s" and the "&<<" / "&>>" stepping of "Bibliográfia".
class OldBookSearch {
public:
    enum class Criterion { RegistrationNumber, Author, Title, Key };

    // "Nyilv. szám" (the default), "Szerző", "Főcím", "Sorszám".
    static QStringList captions();
    // Anything not named searches by registration number.
    static Criterion fromCaption(const QString& caption);

    // The longest pattern of the author and title searches, its "%" included.
    static constexpr int kPatternLength = 31;

    // Opens `records` on the records found and returns their number. The registration number
    // is matched exactly as typed; the author and the title from their beginning, letter case
    // aside (db::matchText; at most 30 typed characters; "%" and "_" work as wildcards); the key
    // as a whole number (any other text finds nothing).
    static int run(Criterion criterion, const QString& text, db::RowSet& records);
    // Opens `records` on no record (the window before any search).
    static void openNothing(db::RowSet& records);
};

// Saving a record and "Másolás".
class OldBookRecords {
public:
    explicit OldBookRecords(const Session& session)
        : s_(session)
    {
    }

    // Writes the current row of `records` with its title index in one transaction: a new row
    // gets the next key and the creator's stamp; a stored one gets the modifier's stamp only
    // when both the creator and the day of creation differ from who saves and today. The
    // record's rcim rows are replaced by one row per filled title field. Throws db::DbError
    // (and then nothing is written and the row stays in editing).
    void save(db::RowSet& records) const;

    // The title fields a record is found by, in the order their rcim rows are numbered.
    static QStringList titleFields();
    // The filled title fields of a record, in that order.
    static QStringList titlesOf(const QVariantMap& record);
    // Replaces the rcim rows of record `id` (numbered on from the highest number + 1).
    void writeTitleIndex(int id, const QVariantMap& record) const;

    // The columns "Másolás" carries over into the new record.
    static QStringList copiedColumns();
    // The values a copy of `shown` starts with: the carried-over columns that are filled.
    static QVariantMap copyValues(const QVariantMap& shown);

    // The message shown when a saved record has no key.
    static QString saveFailedMessage()
    {
        return QStringLiteral("Az adatok mentésekor hiba lépett fel!\nKérem mentsen újból!");
    }

private:
    Session s_;
};

// A value counts as present when it is neither null nor blank.
inline bool present(const QVariant& value)
{
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}
inline QString textOf(const QVariantMap& row, const QString& column)
{
    return row.value(column).toString();
}

} // namespace zentar::oldbooks
