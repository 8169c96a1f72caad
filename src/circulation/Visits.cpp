/*
 * Database queries and rules behind visits, internet use and event types. For visits it covers
 * month lists, old-visit cleanup, group kinds and counts, count checks and the month report
 * layout. For internet use it finds readers and records a use. The functions share no state, and
 * each takes the connection it works on. The two that write wrap their statements in a
 * db::Transaction that is committed at the end.
 */
#include "circulation/Visits.h"

#include "db/DbError.h"
#include "db/Keys.h"
#include "db/Like.h"

namespace zentar::circulation::visits {

QStringList monthNames()
{
    return { QStringLiteral("január"), QStringLiteral("február"), QStringLiteral("március"), QStringLiteral("április"),
        QStringLiteral("május"), QStringLiteral("június"), QStringLiteral("július"), QStringLiteral("augusztus"),
        QStringLiteral("szeptember"), QStringLiteral("október"), QStringLiteral("november"),
        QStringLiteral("december") };
}

QStringList listDepartments()
{
    // The first entry is the one monthList reads as "no department filter".
    return { QStringLiteral("Egész könyvtár"), QStringLiteral("Gyerek"), QStringLiteral("Felnőtt") };
}

std::pair<QDate, QDate> monthSpan(int year, int month)
{
    const QDate first(year, month, 1);
    // A half-open span from the first of the month to the first of the next; for month 12,
    // addMonths rolls over into January of the following year.
    return { first, first.addMonths(1) };
}

QList<QVariantMap> monthList(db::Connection& db, int year, int month, const QString& department)
{
    const auto [from, to] = monthSpan(year, month);
    // A blank department or "Egész könyvtár" lists every department; any other text must equal
    // reszleg exactly.
    if (department.trimmed().isEmpty() || department == QStringLiteral("Egész könyvtár"))
        return db.rows(QStringLiteral("select * from latogat1 where datum >= ? and datum < ? order by datum, sorszam"),
            { from, to });
    return db.rows(
        QStringLiteral("select * from latogat1 where datum >= ? and datum < ? and reszleg = ? order by datum, sorszam"),
        { from, to, department });
}

QDate cleanUpLimit(const QDate& today)
{
    // The first of today's month, three years back. Any day of month M in year Y gives the first
    // of M in Y−3, so that whole month is kept.
    return QDate(today.year(), today.month(), 1).addYears(-3);
}

int deleteOlderThanThreeYears(db::Connection& db, const QDate& today)
{
    const QDate limit = cleanUpLimit(today);
    db::Transaction transaction(db);
    // The count is taken in the same transaction, just before a delete with the same condition,
    // and is the number the caller reports.
    const int count = db.scalar(QStringLiteral("select count(*) from latogato where datum < ?"), { limit }).toInt();
    db.exec(QStringLiteral("delete from latogato where datum < ?"), { limit });
    transaction.commit();
    return count;
}

QStringList groupKinds(db::Connection& db)
{
    QStringList kinds;
    for (const QVariantMap& row : db.rows(QStringLiteral("select latogato from latogat2 order by latogato")))
        kinds << row.value(QStringLiteral("latogato")).toString();
    return kinds;
}

QStringList librarianNames(db::Connection& db)
{
    QStringList names;
    for (const QVariantMap& row : db.rows(QStringLiteral("select nev from kvtaros order by nev")))
        names << row.value(QStringLiteral("nev")).toString();
    return names;
}

QList<int> groupCounts(const QStringList& groups, const QList<QVariantMap>& rows)
{
    // counts[i] belongs to groups[i]. A row whose csoport is blank, or not found exactly (case and
    // spaces included), adds nothing. For example, groups A, B and rows A, A, B, X give 2, 1.
    QList<int> counts(groups.size(), 0);
    for (const QVariantMap& row : rows) {
        const QString group = row.value(QStringLiteral("csoport")).toString();
        if (group.trimmed().isEmpty())
            continue;
        const qsizetype at = groups.indexOf(group);
        if (at >= 0)
            ++counts[at];
    }
    return counts;
}

QString countProblem(const QString& caption, const QVariant& value)
{
    // An empty count is accepted here; the visitor form stores it as 0.
    if (value.isNull())
        return {};
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // Text that is not a whole number, a negative number, or one above 9999 is refused, with the
    // caption and the value in the message.
    if (!ok || n < 0 || n > 9999)
        return QStringLiteral("%1 0 és 9999 közötti egész szám lehet: %2").arg(caption, value.toString());
    return {};
}

platform::report::ReportDefinition monthReport(int year, int month)
{
    using namespace platform::report;
    ReportDefinition definition;
    definition.title = QStringLiteral("Látogató lista");
    definition.orientation = QPageLayout::Landscape;
    definition.font = Font().withSize(8);
    // monthNames().value gives an empty name for a month outside 1–12 instead of failing.
    definition.pageHeader << Line(
        { Cell(QStringLiteral("Látogató lista   %1. %2").arg(year).arg(monthNames().value(month - 1))),
            Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        Font().withBold().withSize(11));
    definition.columns
        << Column(QStringLiteral("datum"), QStringLiteral("Dátum"), 0, 19)
        << Column(QStringLiteral("reszleg"), QStringLiteral("Részleg"), 20, 16)
        << Column(QStringLiteral("csoport"), QStringLiteral("Csoport megnevezése"), 37, 40)
        << Column(QStringLiteral("nev"), QStringLiteral("Név, csoportvezető"), 78, 62)
        << Column(QStringLiteral("tema"), QStringLiteral("Téma"), 141, 52)
        << Column(QStringLiteral("vezeto"), QStringLiteral("Könyvtáros"), 194, 40)
        << Column(QStringLiteral("gyerek"), QStringLiteral("Gyerek"), 235, 18, Qt::AlignRight).summed()
        << Column(QStringLiteral("felnott"), QStringLiteral("Felnőtt"), 256, 20, Qt::AlignRight).summed();
    // The label for the two summed columns goes at 194, the same position argument given to the
    // Könyvtáros column.
    definition.sumLabelX = 194;
    return definition;
}

} // namespace zentar::circulation::visits

namespace zentar::circulation::internet {

QString category(const QString& readerDepartment)
{
    // A reader department beginning with G in either case counts as "gy"; everything else, blanks
    // included, counts as "f". So "Gyerek" gives "gy" and "Felnőtt" gives "f".
    return readerDepartment.trimmed().startsWith(QLatin1Char('G'), Qt::CaseInsensitive) ? QStringLiteral("gy")
                                                                                        : QStringLiteral("f");
}

namespace {
const QString readerColumns = QStringLiteral("id, nev, vonalkod, reszleg, szulido, anev");
}

std::optional<QVariantMap> readerByBarcode(db::Connection& db, const QString& barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // When several readers share one barcode, the one with the lowest id is returned.
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("select first 1 %1 from olvaso where vonalkod = ? order by id").arg(readerColumns), { code });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<QVariantMap> readersByName(db::Connection& db, const QString& text)
{
    // Blank text returns no readers without running a query, and readers without a barcode are
    // never listed.
    if (text.trimmed().isEmpty())
        return {};
    const db::TextMatch match = db::matchText(QStringLiteral("nev"), text.trimmed(), db::Match::Prefix);
    return db.rows(QStringLiteral("select %1 from olvaso where %2 and vonalkod is not null order by nev, id")
                       .arg(readerColumns, match.sql),
        { match.value });
}

int recordUse(
    db::Connection& db, const QDate& date, const QString& department, const QString& barcode, QString* refusal)
{
    const QString code = barcode.trimmed();
    const std::optional<QVariantMap> reader = readerByBarcode(db, code);
    // A missing reader is reported before an invalid date, and an empty barcode gets its own
    // message. Each refusal returns 0 and writes nothing.
    if (!reader) {
        if (refusal)
            *refusal = code.isEmpty() ? QStringLiteral("Adja meg az olvasó vonalkódját!")
                                      : QStringLiteral("Nincs ilyen vonalkódú olvasó: %1").arg(code);
        return 0;
    }
    if (!date.isValid()) {
        if (refusal)
            *refusal = QStringLiteral("Válassza ki a napot a naptárban!");
        return 0;
    }
    // Key allocation and the insert share one transaction.
    db::Transaction transaction(db);
    const int id = db::nextKey(db, QStringLiteral("internet"), QStringLiteral("id"));
    // An empty department is stored as null, and olvkat comes from the reader's department through
    // category.
    db.exec(QStringLiteral("insert into internet (id, datum, reszleg, olvkod, olvkat) values (?, ?, ?, ?, ?)"),
        { id, date, department.isEmpty() ? QVariant() : QVariant(department), code,
            category(reader->value(QStringLiteral("reszleg")).toString()) });
    transaction.commit();
    return id;
}

QList<QVariantMap> dayList(db::Connection& db, const QDate& date)
{
    return db.rows(QStringLiteral("select * from internet where datum = ? order by id"), { date });
}

} // namespace zentar::circulation::internet

namespace zentar::circulation::events {

QList<std::pair<QString, QString>> types()
{
    // Pairs of a stored one-letter code and its display name.
    return { { QStringLiteral("k"), QStringLiteral("Könyvtári") },
        { QStringLiteral("m"), QStringLiteral("KözMűvelődés") },
        { QStringLiteral("b"), QStringLiteral("Befogadott") } };
}

} // namespace zentar::circulation::events
