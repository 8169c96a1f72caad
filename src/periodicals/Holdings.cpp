/*
 * Builds the queries and text lines of the holdings list. openTitles and openIssues set a select
 * on the caller's row set and open it. gaps finds the numbers missing between received issues. The
 * line builders and typedYear work on plain values; only gaps(titleId, year) reads through the
 * stored connection.
 */
#include "periodicals/Holdings.h"

#include "db/RowSet.h"

#include <algorithm>
#include <cmath>

namespace zentar::periodicals {

void Holdings::openTitles(db::RowSet& rows, std::optional<int> year, bool currentOnly)
{
    if (year) {
        // distinct is needed because a title with several issues in the year joins to several
        // pcardex rows.
        rows.setSelect(
            QStringLiteral("select distinct fc, indev, megszun, elofizar, periodika.id from periodika, pcardex "
                           "where periodika.id = pcardex.ujsagid and pcardex.ev = ? order by fc, periodika.id"),
            { *year });
    } else if (currentOnly) {
        // A title is current while its "Megszűnt:" is empty.
        rows.setSelect(QStringLiteral("select fc, indev, megszun, elofizar, id from periodika "
                                      "where megszun is null or trim(megszun) = '' order by fc, id"));
    } else {
        rows.setSelect(QStringLiteral("select fc, indev, megszun, elofizar, id from periodika order by fc, id"));
    }
    rows.open();
}

void Holdings::openIssues(db::RowSet& rows, int titleId, int year)
{
    rows.setSelect(QStringLiteral("select szam, szam1 from pcardex where ujsagid = ? and ev = ? order by szam1, szam"),
        { titleId, year });
    rows.open();
}

QList<int> Holdings::gaps(QList<int> received)
{
    // Numbers of 0 or below are dropped first; nothing left means no gaps.
    received.erase(std::remove_if(received.begin(), received.end(), [](int n) { return n <= 0; }), received.end());
    if (received.isEmpty())
        return {};
    // After sorting, each pair of neighbours adds the numbers strictly between them. For example,
    // {5, 1, 3, 3} sorts to 1, 3, 3, 5 and gives 2, 4. Duplicates add nothing, and nothing below
    // the lowest number is ever reported.
    std::sort(received.begin(), received.end());
    QList<int> out;
    for (int i = 1; i < received.size(); ++i)
        for (int n = received.at(i - 1) + 1; n < received.at(i); ++n)
            out << n;
    return out;
}

QList<int> Holdings::gaps(int titleId, int year)
{
    QList<int> numbers;
    for (const QVariantMap& row :
        db_.rows(QStringLiteral("select szam1 from pcardex where ujsagid = ? and ev = ? and szam1 > 0 order by szam1"),
            { titleId, year }))
        numbers << row.value(QStringLiteral("szam1")).toInt();
    return gaps(numbers);
}

QStringList Holdings::printLines(const QList<QVariantMap>& titles)
{
    QStringList out;
    for (const QVariantMap& row : titles)
        out << (row.value(QStringLiteral("id")).toString() + QStringLiteral(".   ")
            + row.value(QStringLiteral("fc")).toString())
                   .left(80);
    return out;
}

QStringList Holdings::fileLines(const QList<QVariantMap>& titles)
{
    QStringList out;
    for (const QVariantMap& row : titles) {
        QString line = row.value(QStringLiteral("fc")).toString();
        const double price = row.value(QStringLiteral("elofizar")).toDouble();
        if (price > 0)
            line += QStringLiteral("|") + QString::number(qint64(std::floor(price)));
        out << line;
    }
    return out;
}

// ok starts true, and a blank field gives no year. "  2024 " gives 2024. "1799" and "20x4" set ok
// to false.
std::optional<int> Holdings::typedYear(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    *ok = true;
    if (trimmed.isEmpty())
        return std::nullopt;
    const int year = trimmed.toInt(ok);
    if (!*ok || year < 1800 || year > 9999) {
        *ok = false;
        return std::nullopt;
    }
    return year;
}

} // namespace zentar::periodicals
