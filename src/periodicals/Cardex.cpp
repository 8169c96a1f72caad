/*
 * Reads and writes the issue rows of one title, subscription and year through a db::RowSet the
 * caller passes in, using the connection db_ for keys and direct queries. open fills the row set
 * in one of three orders. stampRow sets the key, librarian, date, title and subscription, and save
 * stamps and writes the row being edited. nextIssue appends a row copied from the highest-numbered
 * issue and stores it, or starts issue 1 without storing it. years and issueNumbers feed the
 * choice lists, and overviewCell maps an issue number to its cell on the 15 × 25 overview.
 */
#include "periodicals/Cardex.h"

#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/TableStatements.h"

namespace zentar::periodicals {

QStringList Cardex::columns()
{
    return { QStringLiteral("id"), QStringLiteral("ujsagid"), QStringLiteral("elofizid"), QStringLiteral("ev"),
        QStringLiteral("evfolyam"), QStringLiteral("szam1"), QStringLiteral("szam"), QStringLiteral("ar"),
        QStringLiteral("pnem"), QStringLiteral("vonalkod"), QStringLiteral("lbetu"), QStringLiteral("lszam1"),
        QStringLiteral("lszam2"), QStringLiteral("megj"), QStringLiteral("kvtaros"), QStringLiteral("datum") };
}

void Cardex::setStatements(db::RowSet& rows)
{
    db::setTableStatements(rows, QStringLiteral("pcardex"), columns(), QStringLiteral("id"));
}

void Cardex::open(db::RowSet& rows, int titleId, int subscriptionId, int year, Order order)
{
    // id ends each order, so rows with equal numbers keep a fixed order.
    const char* orderBy = order == Order::Newest ? "szam1 desc"
        : order == Order::ByVolumeNewest         ? "evfolyam, szam1 desc"
                                                 : "evfolyam, szam1";
    rows.setSelect(QStringLiteral("select * from pcardex where ujsagid = ? and elofizid = ? and ev = ? order by %1, id")
                       .arg(QLatin1String(orderBy)),
        { titleId, subscriptionId, year });
    rows.open();
}

void Cardex::stampRow(db::RowSet& rows, int titleId, int subscriptionId, const Stamp& stamp)
{
    // Only a new row without a key gets one, so stamping the same row twice keeps its key.
    if (rows.state() == db::RowSet::State::Insert && rows.value(QStringLiteral("id")).toInt() <= 0)
        rows.setValue(QStringLiteral("id"), db::nextKey(db_, QStringLiteral("pcardex"), QStringLiteral("id")));
    rows.setValue(QStringLiteral("kvtaros"), stamp.librarian);
    rows.setValue(QStringLiteral("datum"), stamp.today);
    // Title and subscription always come from the arguments, whatever the row held before.
    rows.setValue(QStringLiteral("ujsagid"), titleId);
    rows.setValue(QStringLiteral("elofizid"), subscriptionId);
}

void Cardex::save(db::RowSet& rows, int titleId, int subscriptionId, const Stamp& stamp)
{
    // Nothing is written when no row is being entered or changed.
    if (!rows.isEditing())
        return;
    stampRow(rows, titleId, subscriptionId, stamp);
    rows.apply();
}

Cardex::Next Cardex::nextIssue(db::RowSet& rows, int titleId, int subscriptionId, int year, const Stamp& stamp)
{
    const QList<QVariantMap> highest
        = db_.rows(QStringLiteral("select first 1 ev, evfolyam, szam, ar, szam1 from pcardex "
                                  "where ujsagid = ? and elofizid = ? and ev = ? and szam1 > 0 order by szam1 desc"),
            { titleId, subscriptionId, year });
    // The row is appended before the result is looked at, so both outcomes leave a new current
    // row.
    rows.append();
    if (highest.isEmpty()) {
        rows.setValue(QStringLiteral("ev"), year);
        rows.setValue(QStringLiteral("szam1"), 1);
        return Next::Started;
    }
    const QVariantMap& last = highest.first();
    const int ev = last.value(QStringLiteral("ev")).toInt();
    // By the query's condition ev equals year; a non-positive value falls back to year.
    rows.setValue(QStringLiteral("ev"), ev > 0 ? ev : year);
    rows.setValue(QStringLiteral("evfolyam"), last.value(QStringLiteral("evfolyam")));
    rows.setValue(QStringLiteral("szam"), last.value(QStringLiteral("szam")));
    // A zero or missing price is not copied, which leaves the new row's price empty.
    if (last.value(QStringLiteral("ar")).toDouble() > 0)
        rows.setValue(QStringLiteral("ar"), last.value(QStringLiteral("ar")));
    // Example: a highest stored issue of 12 gives 13.
    rows.setValue(QStringLiteral("szam1"), last.value(QStringLiteral("szam1")).toInt() + 1);
    save(rows, titleId, subscriptionId, stamp);
    return Next::Stored;
}

bool Cardex::removable(const db::RowSet& rows)
{
    if (rows.state() == db::RowSet::State::Insert || rows.currentIndex() < 0)
        return false;
    // Example: year 2020 with issue 5 is removable; a missing year, year 0 or issue 0 is not.
    return !rows.value(QStringLiteral("ev")).isNull() && rows.value(QStringLiteral("ev")).toInt() != 0
        && rows.value(QStringLiteral("szam1")).toInt() > 0;
}

QList<int> Cardex::years(int titleId)
{
    QList<int> out;
    for (const QVariantMap& row :
        db_.rows(QStringLiteral("select distinct ev from pcardex where ujsagid = ? and ev > 0 order by ev desc"),
            { titleId }))
        out << row.value(QStringLiteral("ev")).toInt();
    return out;
}

QList<int> Cardex::issueNumbers(int titleId, int subscriptionId, int year)
{
    QList<int> out;
    for (const QVariantMap& row :
        db_.rows(QStringLiteral("select szam1 from pcardex where ujsagid = ? and elofizid = ? "
                                "and ev = ? and szam1 > 0 order by szam1"),
            { titleId, subscriptionId, year }))
        out << row.value(QStringLiteral("szam1")).toInt();
    return out;
}

std::optional<QPoint> Cardex::overviewCell(int number)
{
    if (number < 1 || number > OverviewRows * OverviewColumns)
        return std::nullopt;
    // Example: issue 1 → column 0, row 0; issue 26 → column 0, row 1; issue 375 → column 24, row
    // 14.
    return QPoint((number - 1) % OverviewColumns, (number - 1) / OverviewColumns);
}

QString Cardex::helpText()
{
    return QStringLiteral("Új lap: akkor nyomja meg, ha megjön a következő lap (autmatikusan adja az évet, "
                          "évszámot és árat\n"
                          "Beszúrás: az aktuális helyen beszúr egy üres rekordot (régiebbi évfolyam lapszámát "
                          "pótolhatja így");
}

} // namespace zentar::periodicals
