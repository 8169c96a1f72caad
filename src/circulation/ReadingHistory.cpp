/*
 * Runs the reading-history queries over kolcsdok, the lending events, looked up by reader, by
 * document or by period. Each query is turned into a Result holding lower-case column names and
 * rows of values. Every public query goes through run, which also finds the title and date
 * columns, so lines can format any Result the same way. Captions and column widths are returned
 * for the calling widgets, which use them to list the choices and lay out the period view.
 */
#include "circulation/ReadingHistory.h"

#include "db/DateText.h"
#include "db/Like.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace zentar::circulation::history {

namespace {

// Column names are lower-cased so indexOf finds "cim" and "datum" whatever case the database
// reports. Either index stays -1 when the select lacks that column, and lines checks for that.
Result run(db::Connection& db, const QString& sql, const db::Params& params)
{
    Result result;
    QSqlQuery query = db.exec(sql, params);
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns << record.fieldName(i).toLower();
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        result.rows << row;
    }
    result.titleColumn = int(result.columns.indexOf(QStringLiteral("cim")));
    result.dateColumn = int(result.columns.indexOf(QStringLiteral("datum")));
    return result;
}

} // namespace

QStringList readerCaptions()
{
    return { QStringLiteral("Neve"), QStringLiteral("Nyilv. száma"), QStringLiteral("Vonalkódja") };
}

// First resolves the input to one reader id: the lowest positive id matching the exact name, the
// barcode or the registration number. It then lists that reader's events, newest first.
Result ofReader(db::Connection& db, ReaderBy by, const QString& input)
{
    const QString t = input.trimmed();
    QVariant id;
    if (by == ReaderBy::Name) {
        const db::TextMatch m = db::matchText(QStringLiteral("nev"), t, db::Match::Exact);
        id = db.scalar(QStringLiteral("select first 1 id from olvaso where %1 and id > 0 order by id").arg(m.sql),
            { m.value });
    } else if (by == ReaderBy::Barcode) {
        id = db.scalar(
            QStringLiteral("select first 1 id from olvaso where vonalkod = ? and id > 0 order by id"), { t });
    } else {
        // Input that does not parse as a number leaves id invalid and leads to the empty result
        // below.
        bool ok = false;
        const qlonglong number = t.toLongLong(&ok);
        if (ok)
            id = db.scalar(
                QStringLiteral("select first 1 id from olvaso where nyilvszam = ? and id > 0 order by id"), { number });
    }
    // No match, or a non-positive id, runs a select that matches no row, so the caller still gets
    // the same columns with no rows.
    if (!id.isValid() || id.toLongLong() <= 0)
        return run(db, QStringLiteral("select cim, datum, doktipus, dokvkod from kolcsdok where 1 = 0"), {});
    return run(db,
        QStringLiteral(
            "select cim, datum, doktipus, dokvkod from kolcsdok where olvid = ? order by datum desc, id desc"),
        { id });
}

QStringList documentCaptions()
{
    return { QStringLiteral("Vonalkód"), QStringLiteral("Cím") };
}

Result ofDocument(db::Connection& db, DocumentBy by, const QString& input)
{
    // Barcode looks up the exact dokvkod.
    if (by == DocumentBy::Barcode)
        return run(db,
            QStringLiteral("select kolcsdok.cim, kolcsdok.datum, olvaso.nev, olvaso.allvaros, olvaso.allcim, "
                           "olvaso.szulido, kolcsdok.olvid, olvaso.id, dokvkod from kolcsdok, olvaso "
                           "where dokvkod = ? and kolcsdok.olvid = olvaso.id order by datum desc, kolcsdok.id desc"),
            { input.trimmed() });
    // Any other choice matches the input anywhere in the title. Both selects join olvaso to show
    // who borrowed the document, so events whose olvid names no reader are left out.
    const db::TextMatch m = db::matchText(QStringLiteral("cim"), input.trimmed(), db::Match::Substring);
    return run(db,
        QStringLiteral("select cim, datum, nev, allvaros, allcim, szulido, dokvkod, olvid, olvaso.id "
                       "from kolcsdok, olvaso where %1 and kolcsdok.olvid = olvaso.id "
                       "order by datum desc, kolcsdok.id desc")
            .arg(m.sql),
        { m.value });
}

QStringList monthCaptions()
{
    return { QStringLiteral("Január"), QStringLiteral("Február"), QStringLiteral("Március"), QStringLiteral("Április"),
        QStringLiteral("Május"), QStringLiteral("Június"), QStringLiteral("Július"), QStringLiteral("Augusztus"),
        QStringLiteral("Szeptermber"), QStringLiteral("Október"), QStringLiteral("November"),
        QStringLiteral("December"), QStringLiteral("Év összesen") };
}

Result ofPeriod(db::Connection& db, int year, int month)
{
    // A month outside 1..12 selects the whole year, which matches the last caption "Év összesen".
    // The select below treats the range as half-open: from is included and until is not.
    const db::DateRange range = month >= 1 && month <= 12 ? db::monthRange(year, month) : db::yearRange(year);
    return run(db,
        QStringLiteral("select kolcsdok.cim, kolcsdok.doktipus, kolcsdok.datum, olvaso.nev, olvaso.allvaros, "
                       "olvaso.allcim, olvaso.szulido, kolcsdok.olvid, olvaso.id from kolcsdok, olvaso "
                       "where datum >= ? and datum < ? and kolcsdok.olvid = olvaso.id "
                       "order by datum desc, kolcsdok.id desc"),
        { range.from, range.until });
}

QList<int> periodColumnWidths()
{
    return { 140, 180, 0, 120, 90, 100, 50, -1 };
}

QStringList lines(const Result& result, int maxLength)
{
    QStringList out;
    for (const QVariantList& row : result.rows) {
        // A Result without a title or date column contributes an empty part, so every row still
        // gives a line.
        const QString title = result.titleColumn >= 0 ? row.value(result.titleColumn).toString().trimmed() : QString();
        const QVariant d = result.dateColumn >= 0 ? row.value(result.dateColumn) : QVariant();
        const QDate date = d.typeId() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
        const QString line = title + QStringLiteral("  ") + db::datetext::display(date);
        // A maxLength of 0 or less leaves the lines uncut.
        out << (maxLength > 0 ? line.left(maxLength) : line);
    }
    return out;
}

} // namespace zentar::circulation::history
