/*
 * Reads and writes the pelofiz rows of one title through a row set that the caller owns. open()
 * selects the rows by title key, save() fills in the key and the title before applying, and
 * remove() checks pcardex for received issues before deleting. The class keeps only the
 * connection; the caller decides when each call runs.
 */
#include "periodicals/Subscriptions.h"

#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"

namespace zentar::periodicals {

QStringList Subscriptions::columns()
{
    return { QStringLiteral("id"), QStringLiteral("ujsagid"), QStringLiteral("lhely"), QStringLiteral("statusz"),
        QStringLiteral("megorzes"), QStringLiteral("orzdatum") };
}

void Subscriptions::setStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("pelofiz"), columns(), QStringLiteral("id"));
}

void Subscriptions::open(db::RowSet& rows, int titleId)
{
    rows.setSelect(QStringLiteral("select * from pelofiz where ujsagid = ? order by id"), { titleId });
    rows.open();
}

QString Subscriptions::save(db::RowSet& rows, int titleId)
{
    // This is checked before isEditing(), so without a stored title even an untouched row gets the
    // message.
    if (titleId <= 0)
        return titleRequiredMessage();
    if (!rows.isEditing())
        return {};
    // Only a new row draws a key, and an edited row keeps its id; ujsagid is set in both cases.
    if (rows.state() == db::RowSet::State::Insert)
        rows.setValue(QStringLiteral("id"), db::nextKey(db_, QStringLiteral("pelofiz"), QStringLiteral("id")));
    rows.setValue(QStringLiteral("ujsagid"), titleId);
    rows.apply();
    return {};
}

QString Subscriptions::removalBlocked(const db::RowSet& rows)
{
    if (rows.state() == db::RowSet::State::Insert || rows.currentIndex() < 0)
        return {};
    const int id = rows.value(QStringLiteral("id")).toInt();
    if (db_.scalar(QStringLiteral("select count(*) from pcardex where elofizid = ?"), { id }).toInt() > 0)
        return hasIssuesMessage();
    return {};
}

QString Subscriptions::remove(db::RowSet& rows)
{
    // A row that was never stored is only dropped from the row set, without a database call.
    if (rows.state() == db::RowSet::State::Insert) {
        rows.cancel();
        return {};
    }
    if (rows.currentIndex() < 0)
        return {};
    const QString blocked = removalBlocked(rows);
    if (!blocked.isEmpty())
        return blocked;
    rows.remove();
    return {};
}

} // namespace zentar::periodicals
