/*
 * Builds and runs the queries behind the periodical title search bar, its stepping and its save.
 * The caller's row set is passed into each call and is reopened on each result; the class itself
 * holds only the connection, used for the neighbour lookups in step, the new key and the title
 * index write in save. A caption chosen in the bar becomes a Criterion through fromCaption, and
 * that criterion decides both how search filters and how step moves.
 */
#include "periodicals/Titles.h"

#include "db/Keys.h"
#include "db/Like.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"
#include "periodicals/PeriodicalIndex.h"

namespace zentar::periodicals {

namespace {

// Used only by the title criterion of search.
constexpr int kTitlePatternLength = 30; // the "%" included

const QString kTable = QStringLiteral("periodika");

} // namespace

QStringList Titles::captions()
{
    return { QStringLiteral("Cím"), QStringLiteral("Nyilv. szám"), QStringLiteral("Sorszám") };
}

// The case numbers follow the order of captions(): "Nyilv. szám" is index 1 and "Sorszám" index 2.
// "Cím" (0) and any unknown caption (-1) both fall to the default, Title.
Titles::Criterion Titles::fromCaption(const QString& caption)
{
    switch (captions().indexOf(caption)) {
    case 1:
        return Criterion::RegistrationNumber;
    case 2:
        return Criterion::Key;
    default:
        return Criterion::Title;
    }
}

QStringList Titles::columns()
{
    // The stamp columns kvtaros1, rdatum, kvtaros2 and mdatum that save fills are part of this
    // list.
    return QStringLiteral("id,nyilvkod,nyilvszam,fc,ac,melleklap,elozmeny,folyt,pc,pac,szer,szerk,kiadjel,szam,"
                          "testulet,kiadas,kiado,ter,kiadev,indev,megszun,megj,sc,issn,tszo,eto,utalo,per,beszerzes,"
                          "nyelv,orszag,szallito,szlaszam,elofizar,pnem,kvtaros1,rdatum,kvtaros2,mdatum")
        .split(QLatin1Char(','));
}

void Titles::setStatements(db::RowSet& titles)
{
    db::setTableStatements(titles, kTable, columns(), QStringLiteral("id"));
}

QString Titles::numberRequiredMessage(Criterion criterion)
{
    // Called only for the two number criteria, so anything but RegistrationNumber gets the
    // "Sorszám" text.
    return criterion == Criterion::RegistrationNumber ? QStringLiteral("Nyilv. szám szerint csak számot kereshet!")
                                                      : QStringLiteral("Sorszám szerint csak számot kereshet!");
}

void Titles::openWhere(db::RowSet& titles, const QString& column, const QVariant& value)
{
    // The column name goes into the SQL text and the value is bound as a parameter; callers pass
    // only "id" or "nyilvszam". Ordering by id keeps titles sharing a registration number in key
    // order.
    titles.setSelect(QStringLiteral("select * from periodika where %1 = ? order by id").arg(column), { value });
    titles.open();
}

Outcome Titles::search(Criterion criterion, const QString& text, db::RowSet& titles)
{
    if (criterion == Criterion::Title) {
        // At most 29 typed characters: the pattern of 30 keeps room for its "%".
        const db::TextMatch match
            = db::matchText(QStringLiteral("fc"), text.trimmed(), db::Match::Prefix, kTitlePatternLength - 1);
        // match.sql is the condition on fc and match.value its bound pattern; id after fc gives
        // titles with equal names a fixed order, so next and previous in step move predictably.
        titles.setSelect(
            QStringLiteral("select * from periodika where %1 order by fc, id").arg(match.sql), { match.value });
        titles.open();
        return { titles.count(), {} };
    }
    const std::optional<int> number = typedKey(text);
    // Text that is no whole number leaves the row set as it was: the count returned is that of its
    // current contents, together with the message.
    if (!number)
        return { titles.count(), numberRequiredMessage(criterion) };
    openWhere(titles, criterion == Criterion::Key ? QStringLiteral("id") : QStringLiteral("nyilvszam"), *number);
    return { titles.count(), {} };
}

bool Titles::step(Criterion criterion, bool forward, db::RowSet& titles)
{
    if (criterion == Criterion::Title)
        return forward ? titles.next() : titles.previous();
    const QString column = criterion == Criterion::Key ? QStringLiteral("id") : QStringLiteral("nyilvszam");
    // A title being entered has no number of its own yet: stepping starts from nothing.
    const qlonglong current = titles.state() == db::RowSet::State::Insert ? 0 : titles.value(column).toLongLong();
    // The nearest existing number: keys and registration numbers may have gaps, and stepping into
    // a gap would show an empty screen.
    const QVariant found = forward
        ? db_.scalar(QStringLiteral("select min(%1) from periodika where %1 > ?").arg(column), { current })
        : db_.scalar(QStringLiteral("select max(%1) from periodika where %1 < ? and %1 >= 1").arg(column), { current });
    // Null means no number exists beyond the current one in that direction. Example: current
    // nyilvszam 12, with 13 and 14 unused and 15 present, forward finds 15.
    if (found.isNull() || found.toLongLong() < 1)
        return false;
    // Reopens the row set on just that number, so the next step starts from it.
    openWhere(titles, column, found.toInt());
    return true;
}

QString Titles::save(db::RowSet& titles, const Stamp& stamp)
{
    // With neither an edit buffer nor a current row nothing is written and no message is returned.
    if (!titles.isEditing() && titles.currentIndex() < 0)
        return {};
    // A main title made only of spaces counts as missing.
    if (titles.value(QStringLiteral("fc")).toString().trimmed().isEmpty())
        return titleRequiredMessage();
    if (titles.state() == db::RowSet::State::Insert) {
        // The key is set before apply so the index callback below finds it in the written row.
        titles.setValue(QStringLiteral("id"), db::nextKey(db_, kTable, QStringLiteral("id")));
        titles.setValue(QStringLiteral("kvtaros1"), stamp.librarian);
        titles.setValue(QStringLiteral("rdatum"), stamp.today);
    } else {
        titles.setValue(QStringLiteral("kvtaros2"), stamp.librarian);
        titles.setValue(QStringLiteral("mdatum"), stamp.today);
    }
    // The row and its index in one transaction: when either fails nothing is stored and the
    // typed data stays in the buffer.
    titles.apply([this](const QVariantMap& row) {
        // The index is rebuilt from the row as written, so it uses the key given above to a new
        // title.
        writeTitleIndex(db_, row.value(QStringLiteral("id")).toInt(), titleIndex(row));
    });
    return {};
}

} // namespace zentar::periodicals
