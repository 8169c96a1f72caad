/*
 * Keeps the invoice register of table kiadas: the SQL that lists and writes its rows, the per-year
 * numbering, the check before a row is saved, and three views of the same rows. setStatements and
 * listSql/listParams set up a row set for one year. prepareSave runs before each write and takes a
 * new row's number from nextNumber, using the year of the row's date. totals adds up the positive
 * amounts into Totals, whose cells() follow the order of totalsCaptions. listFileLines and
 * registerReport turn the same rows into the text list and the printed register.
 */
#include "acquisition/Invoices.h"

#include "db/DateText.h"
#include "db/DbError.h"
#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/Statements.h"
#include "reports/Formats.h"

#include <cmath>

namespace zentar::acquisition::invoices {

namespace report = platform::report;

QStringList columns()
{
    // The order here is the grid order and also the column order of the insert statement; every
    // name is bound as a parameter of the same name.
    return QStringLiteral(
        "datum,id,szallito,szlaszam,jel,konyv,av,hg,mmedia,mfilm,ossz,per,akonyv,aav,ahg,ammedia,gynyt")
        .split(QLatin1Char(','));
}

QStringList amountColumns()
{
    // A subset of columns(): datum, id, szallito, szlaszam, jel and gynyt are left out.
    return QStringLiteral("konyv,av,hg,mmedia,mfilm,ossz,per,akonyv,aav,ahg,ammedia").split(QLatin1Char(','));
}

void setStatements(db::RowSet& rows)
{
    const QString table = QStringLiteral("kiadas");
    rows.setInsertSql(db::insertStatement(table, columns()));
    QStringList assignments;
    // Every column, datum and id included, is assigned from its own parameter, as in
    // "datum=:datum,id=:id,...". This lets an update rewrite the key that the where clause matched
    // by its old values.
    for (const QString& c : columns())
        assignments << c + QStringLiteral("=:") + c;
    rows.setUpdateSql(QStringLiteral("update kiadas set ") + assignments.join(QLatin1Char(','))
        + QStringLiteral(" where datum=:old_datum and id=:old_id"));
    rows.setDeleteSql(QStringLiteral("delete from kiadas where datum=:old_datum and id=:old_id"));
}

// The whole year: an invoice of 1 January belongs to it, one of 1 January next year does not.
QString listSql()
{
    // The two placeholders take listParams' from and until, in that order.
    return QStringLiteral("select * from kiadas where datum >= ? and datum < ? order by id");
}

db::Params listParams(int year)
{
    const db::DateRange range = db::yearRange(year);
    return { range.from, range.until };
}

int nextNumber(db::Connection& db, int year)
{
    const db::DateRange range = db::yearRange(year);
    // The condition is the one listSql uses, so the numbers counted are exactly those of the
    // listed year.
    return db::nextKey(db, QStringLiteral("kiadas"), QStringLiteral("id"), QStringLiteral("datum >= ? and datum < ?"),
        { range.from, range.until });
}

void prepareSave(db::Connection& db, db::RowSet& rows)
{
    const QDate date = rows.value(QStringLiteral("datum")).toDate();
    // The date is checked first because a new row's number depends on the year of that date.
    if (!date.isValid())
        throw db::DbError(QStringLiteral("A dátum megadása kötelező!"));
    // On insert the id is always replaced, even one typed in the grid. A row whose date was moved
    // to another year is therefore numbered in that year.
    if (rows.state() == db::RowSet::State::Insert)
        rows.setValue(QStringLiteral("id"), nextNumber(db, date.year()));
    else if (rows.value(QStringLiteral("id")).isNull())
        throw db::DbError(QStringLiteral("A sorszám megadása kötelező!"));
}

QList<double> Totals::cells() const
{
    // grandTotal sits eighth, after periodicals. showTotals fills the table by index, so this
    // order must stay in step with totalsCaptions.
    return { book, av, sound, multimedia, microfilm, total, periodicals, grandTotal(), giftBook, giftAv, giftSound,
        giftMultimedia };
}

QStringList totalsCaptions()
{
    // There are twelve captions, one for each cell. The first "Össz." heads the summed ossz
    // column; the second heads grandTotal.
    return { QStringLiteral("Könyv"), QStringLiteral("AV"), QStringLiteral("Hangzó"), QStringLiteral("Mmédia"),
        QStringLiteral("Mfilm"), QStringLiteral("Össz."), QStringLiteral("Időszaki"), QStringLiteral("Össz."),
        QStringLiteral("Aj.könyv"), QStringLiteral("Aj. AV"), QStringLiteral("Aj. Hg"), QStringLiteral("Aj. mmédia") };
}

namespace {

double positive(const QVariantMap& row, const char* column)
{
    // A null or non-numeric cell converts to 0.
    const double d = row.value(QString::fromLatin1(column)).toDouble();
    // Negative amounts count as 0; for example, -5 adds nothing.
    return d > 0 ? d : 0;
}

// A part of a line of the saved list: the label and the amount, only when greater than 0.
QString amountPart(const QVariantMap& row, const char* label, const char* column)
{
    const double d = positive(row, column);
    return d > 0 ? QString::fromUtf8(label) + amountText(d) : QString();
}

} // namespace

Totals totals(const QList<QVariantMap>& rows)
{
    Totals t;
    for (const QVariantMap& row : rows) {
        // ossz is added up as stored, not rebuilt from the kinds; gynyt is not summed.
        t.book += positive(row, "konyv");
        t.av += positive(row, "av");
        t.sound += positive(row, "hg");
        t.multimedia += positive(row, "mmedia");
        t.microfilm += positive(row, "mfilm");
        t.total += positive(row, "ossz");
        t.periodicals += positive(row, "per");
        t.giftBook += positive(row, "akonyv");
        t.giftAv += positive(row, "aav");
        t.giftSound += positive(row, "ahg");
        t.giftMultimedia += positive(row, "ammedia");
    }
    return t;
}

QString amountText(double value)
{
    // Sums of two-decimal amounts: rounding to cents drops the binary noise of the additions.
    return reports::decimalText(std::round(value * 100.0) / 100.0);
}

QStringList listFileLines(const QList<QVariantMap>& rows)
{
    // Two empty lines come before the heading.
    QStringList lines { QString(), QString(), QStringLiteral("          Megrendelés lista") };
    for (const QVariantMap& row : rows) {
        // Each line starts with the date, a space, the number and ". ".
        QString line = db::datetext::display(row.value(QStringLiteral("datum")).toDate()) + QLatin1Char(' ')
            + row.value(QStringLiteral("id")).toString() + QStringLiteral(". ");
        const QString supplier = row.value(QStringLiteral("szallito")).toString();
        // A supplier is added after one more space only when it is not empty.
        if (!supplier.isEmpty())
            line += QLatin1Char(' ') + supplier;
        // Only five kinds appear on a row's line: mfilm, ossz and the gift columns are not
        // written.
        line += amountPart(row, "  Könyv: ", "konyv");
        line += amountPart(row, "  AV ", "av");
        line += amountPart(row, "  Hg: ", "hg");
        line += amountPart(row, "  Mmédia: ", "mmedia");
        line += amountPart(row, "  Idsz: ", "per");
        lines << line;
    }
    // The totals line is computed from the same rows, so it matches the lines above it. Unlike the
    // row parts, it also prints kinds whose total is 0.
    const Totals t = totals(rows);
    lines << QStringLiteral("Összesen: Könyv:") + amountText(t.book) + QStringLiteral(" AV: ") + amountText(t.av)
            + QStringLiteral(" Hg: ") + amountText(t.sound) + QStringLiteral(" Mmédia: ") + amountText(t.multimedia)
            + QStringLiteral(" Idsz: ") + amountText(t.periodicals);
    return lines;
}

report::ReportDefinition registerReport()
{
    report::ReportDefinition d;
    d.title = QStringLiteral("Kiadások nyomtatása");
    d.orientation = QPageLayout::Landscape;
    d.margins = report::Margins { 10, 10, 10, 15 };
    d.font = report::Font().withSize(10);
    d.pageHeader << report::Line(
        { report::Cell(QStringLiteral("Dokumentum beszerzések számlanyilvántartása"), 8.5) }, d.font.withBold());
    d.columnHeader << report::Line(
        { report::Cell(
            QStringLiteral("Dátum    sorszám               Szállító                              Könyv     AV"
                           "     Hangzó  Mmédia  Összesen  aj.könyv aj. AV  aj. Hg  aj.mmédia       Gynyt"),
            8.5) },
        d.font);
    // Amounts print when greater than 0; the sums under their columns on the last page.
    auto amount = [](const char* field, double x, double width) {
        return report::Column(QString::fromLatin1(field), QString(), x, width, Qt::AlignRight)
            .summed()
            .formatted([](const QVariant& v) { return reports::priceText(v); });
    };
    // The amounts end under the last letter of their heading in the heading line; each cell is
    // 20 mm wide to the left of that edge, so a long amount is never cut (cells may overlap, the
    // right-aligned texts do not).
    auto right = [&](const char* field, double rightEdge) { return amount(field, rightEdge - 20, 20); };
    // Worked example: right("konyv", 111) gives x 91 and width 20. The printed register has no
    // szlaszam, jel, mfilm or per column.
    d.columns << report::Column(QStringLiteral("datum"), QString(), 2.1, 22)
              << report::Column(QStringLiteral("id"), QString(), 19.1, 13.5, Qt::AlignRight)
              << report::Column(QStringLiteral("szallito"), QString(), 38.1, 51) << right("konyv", 111)
              << right("av", 122.4) << right("hg", 141.3) << right("mmedia", 157.3) << right("ossz", 176.2)
              << right("akonyv", 192.8) << right("aav", 204) << right("ahg", 216.3) << right("ammedia", 237)
              << report::Column(QStringLiteral("gynyt"), QString(), 239.2, 37.8);
    // This is the x of the szallito column.
    d.sumLabelX = 38.1;
    return d;
}

} // namespace zentar::acquisition::invoices
