/*
 * Builds the two printed stock-control lists over rows the caller has read: a landscape discard
 * list with a totals line, subject and reason summaries, place and date and a signature line, and
 * a portrait shortage list with a value and copy total. Both lists copy each row and add derived
 * fields whose names start with "_" (inventory number text, unit text, price text), accumulating
 * the totals in the same pass, then hand the augmented rows to report::layout. Columns are
 * positioned by finding their heading within the caption line and multiplying by the character
 * width of the fixed-pitch body font.
 */
#include "reports/StockControlReports.h"

#include "reports/Formats.h"

namespace zentar::reports::stockcontrol {

namespace report = platform::report;

namespace {

// Fixed-pitch fonts: every column starts under the first letter of its caption. The discard
// caption line is 215 characters: at 5.8 points it is 265 mm, inside the 277 mm of a landscape
// page between 10 mm margins.
constexpr double kDiscardSize = 5.8;
constexpr double kShortageSize = 6.5;
double charWidth(double size)
{
    // Same formula as the inventory book: 5.8 pt ≈ 1.232 mm and 6.5 pt ≈ 1.381 mm per character.
    return size * 25.4 / 72.0 * (1233.0 / 2048.0);
}

QString plain(const QVariant& v)
{
    return v.toString();
}

// Two decimals with a point, no grouping: 1234.5 gives "1234.50".
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

struct Columns {
    QString caption;
    double cw;
    // A column under `heading` of the caption line, `chars` characters wide.
    report::Column column(
        const QString& field, const QString& heading, int chars, Qt::Alignment align = Qt::AlignLeft) const
    {
        // indexOf takes the first occurrence, so a heading must not appear earlier in the caption
        // text; a heading not found gives −1, clamped to position 0. In the shortage caption
        // "Szakj" is at 14, so 14 × 1.381 ≈ 19.3 mm.
        const qsizetype at = qMax<qsizetype>(0, caption.indexOf(heading));
        report::Column c(field, QString(), double(at) * cw, chars * cw, align);
        c.format = plain;
        return c;
    }
};

} // namespace

QString discardCaption()
{
    return QStringLiteral(
        "Sorszám  Leltári szám              Szerző                                 Cím                          "
        "                                      db           Érték       Szakjelzet Raktári jelzet   Törlés oka      "
        "Lelőhely");
}

QString shortageCaption()
{
    return QStringLiteral("Leltári szám  Szakj  Raktj     Szerző                                    Főcím            "
                          "                                                           Ár");
}

report::Document discardList(const DiscardPrint& print, const QList<QVariantMap>& rows)
{
    report::ReportDefinition definition;
    definition.title = QStringLiteral("SELEJT JEGYZÉK");
    definition.orientation = QPageLayout::Landscape;
    definition.margins = report::Margins { 10, 10, 10, 10 };
    definition.font = report::Font::mono(kDiscardSize);
    const Columns at { discardCaption(), charWidth(kDiscardSize) };

    // The library name is cut to 120 mm on the left, with the page number right-aligned on the
    // same line.
    definition.pageHeader << report::Line(
        { report::Cell(print.library, 0, 120), report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        report::Font().withSize(9))
                          << report::Line({ report::Cell(print.title, 0, 0, Qt::AlignHCenter) },
                                 report::Font().withBold().withSize(13))
                          << report::Line(QString());
    report::Line captions({ report::Cell(discardCaption()) }, definition.font.withBold());
    captions.ruleBelow = true;
    definition.columnHeader << captions;

    QList<QVariantMap> lines;
    qint64 units = 0;
    double value = 0;
    int n = 0;
    // Each row is copied, so the caller's rows stay unchanged; _n numbers them from 1 in the given
    // order. With lbetu "A" and the number texts "123" and "45", _leltar reads "A 123 / 45"; an
    // empty lbetu leaves "123 / 45" after the trim, and an empty second number adds no " / " part.
    for (QVariantMap row : rows) {
        row.insert(QStringLiteral("_n"), QString::number(++n));
        QString number = row.value(QStringLiteral("lbetu")).toString().trimmed();
        const QString lszam = positiveInteger(row.value(QStringLiteral("lszam")));
        const QString lszam2 = positiveInteger(row.value(QStringLiteral("lszam2")));
        number = (number + QLatin1Char(' ') + lszam).trimmed();
        if (!lszam2.isEmpty())
            number += QStringLiteral(" / ") + lszam2;
        row.insert(QStringLiteral("_leltar"), number);
        // A negative or non-numeric count becomes 0 both in the unit total and in the cell text
        // ("0 db").
        const qint64 db = qMax<qint64>(0, row.value(QStringLiteral("db")).toLongLong());
        units += db;
        row.insert(QStringLiteral("_db"), QStringLiteral("%1 db").arg(db));
        const QVariant ar = row.value(QStringLiteral("ar"));
        // A null price leaves _ar unset, so the cell prints empty and adds nothing to the total;
        // otherwise the total takes the price clamped at zero while the cell shows it as stored.
        if (!ar.isNull()) {
            value += qMax(0.0, ar.toDouble());
            row.insert(QStringLiteral("_ar"), money(ar.toDouble()));
        }
        lines << row;
    }
    // The adjustments below address columns by index (5 the value, 6 the currency, 10 the
    // location), so this order must stay as it is. The value and the currency are both located
    // from "Érték" before being shifted.
    definition.columns << at.column(QStringLiteral("_n"), QStringLiteral("Sorszám"), 7, Qt::AlignRight)
                       << at.column(QStringLiteral("_leltar"), QStringLiteral("Leltári szám"), 25)
                       << at.column(QStringLiteral("szerzo"), QStringLiteral("Szerző"), 38)
                       << at.column(QStringLiteral("cim"), QStringLiteral("Cím"), 66)
                       << at.column(QStringLiteral("_db"), QStringLiteral("db"), 8)
                       << at.column(QStringLiteral("_ar"), QStringLiteral("Érték"), 10, Qt::AlignRight)
                       << at.column(QStringLiteral("pnem"), QStringLiteral("Érték"), 4)
                       << at.column(QStringLiteral("szakj"), QStringLiteral("Szakjelzet"), 10)
                       << at.column(QStringLiteral("raktj"), QStringLiteral("Raktári jelzet"), 16)
                       << at.column(QStringLiteral("torles"), QStringLiteral("Törlés oka"), 15)
                       << at.column(QStringLiteral("lhely"), QStringLiteral("Lelőhely"), 20);
    // The value ends under the end of "Érték" + 1 and the currency follows it, both before
    // "Szakjelzet" (12 characters after "Érték"); the value starts after the "db" column.
    definition.columns[5].x -= 4 * at.cw;
    // With the value moved 4 characters back and 10 wide, it spans Érték−4 to Érték+6; the
    // currency starts at Érték+7 and, 4 wide, ends at Érték+11, one character before "Szakjelzet".
    definition.columns[6].x += 7 * at.cw;
    // The location takes what is left of the line up to the right margin (277 mm).
    definition.columns[10].width = 277 - definition.columns[10].x;

    const report::Font summary = report::Font().withSize(9);
    const report::Font bold = summary.withBold();
    const double dbX = definition.columns.at(4).x;
    // No column here is summed, and the generic sum label is cleared; the totals line below is
    // built from units and value, with the unit total at the x of the "db" column and the HUF
    // value 20 mm to its right.
    definition.sumLabel.clear();
    definition.summary << report::Line(
        { report::Cell(QStringLiteral("Összesen:"), 0, 40), report::Cell(QStringLiteral("%1db").arg(units), dbX, 20),
            report::Cell(money(value) + QStringLiteral("HUF"), dbX + 20, 40) },
        bold) << report::Line(QString());
    // A caption of two parts ("1,2,3 / 908, 92/99") stands on two lines above its counter.
    QList<report::Cell> subjectCaptions { report::Cell(QStringLiteral("Összesítés:"), 0, 30) };
    QList<report::Cell> subjectCaptions2;
    QList<report::Cell> subjectValues { report::Cell(QString(), 0, 30) };
    // Subject cells are 28 mm wide, one every 30 mm from 32 mm: the first at 32, the second at 62,
    // the third at 92. Each caption, its optional second part and its count share the same x.
    double x = 32;
    for (const auto& [caption, count] : print.subjects) {
        const QStringList parts = caption.split(QStringLiteral(" / "));
        subjectCaptions << report::Cell(parts.first(), x, 28, Qt::AlignHCenter);
        if (parts.size() > 1)
            subjectCaptions2 << report::Cell(parts.mid(1).join(QStringLiteral(" / ")), x, 28, Qt::AlignHCenter);
        subjectValues << report::Cell(QString::number(count), x, 28, Qt::AlignHCenter);
        x += 30;
    }
    definition.summary << report::Line(subjectCaptions, bold);
    // The second caption line is printed only when at least one caption has a " / " part;
    // otherwise the counts follow the first line directly.
    if (!subjectCaptions2.isEmpty())
        definition.summary << report::Line(subjectCaptions2, bold);
    definition.summary << report::Line(subjectValues, summary) << report::Line(QString());
    QList<report::Cell> reasonCells;
    // Reasons share one line, each "caption count" in a 44 mm cell every 45 mm from the left
    // margin.
    x = 0;
    for (const auto& [caption, count] : print.reasons) {
        reasonCells << report::Cell(QStringLiteral("%1 %2").arg(caption).arg(count), x, 44);
        x += 45;
    }
    const QString dots(40, QLatin1Char('.'));
    // After the place and date and two blank lines, the dotted signature line and its label are
    // centred in an 80 mm cell starting at 180 mm.
    definition.summary << report::Line(reasonCells, summary) << report::Line(QString())
                       << report::Line({ report::Cell(print.placeAndDate) }, summary) << report::Line(QString())
                       << report::Line(QString())
                       << report::Line({ report::Cell(dots, 180, 80, Qt::AlignHCenter) }, summary)
                       << report::Line(
                              { report::Cell(QStringLiteral("intézményvezető"), 180, 80, Qt::AlignHCenter) }, summary);
    return report::layout(definition, lines);
}

report::Document shortageList(const QString& title, const QString& subtitle, const QList<QVariantMap>& rows)
{
    report::ReportDefinition definition;
    definition.title = title;
    definition.orientation = QPageLayout::Portrait;
    definition.margins = report::Margins { 10, 10, 10, 10 };
    definition.font = report::Font::mono(kShortageSize);
    const Columns at { shortageCaption(), charWidth(kShortageSize) };

    definition.pageHeader << report::Line(
        { report::Cell(title, 0, 150), report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        report::Font().withBold().withSize(11))
                          << report::Line({ report::Cell(subtitle) }, report::Font().withSize(9))
                          << report::Line(QString());
    report::Line captions({ report::Cell(shortageCaption()) }, definition.font.withBold());
    captions.ruleBelow = true;
    definition.columnHeader << captions;

    QList<QVariantMap> lines;
    double value = 0;
    // Each row is copied as in the discard list; _leltar here has no second number.
    for (QVariantMap row : rows) {
        row.insert(QStringLiteral("_leltar"),
            (row.value(QStringLiteral("lbetu")).toString().trimmed() + QLatin1Char(' ')
                + positiveInteger(row.value(QStringLiteral("lszam"))))
                .trimmed());
        const double ar = row.value(QStringLiteral("ar")).toDouble();
        if (ar > 0) {
            value += ar;
            row.insert(QStringLiteral("_ar"), decimalText(ar) + QStringLiteral(",-Ft"));
        }
        lines << row;
    }
    definition.columns << at.column(QStringLiteral("_leltar"), QStringLiteral("Leltári szám"), 13)
                       << at.column(QStringLiteral("szakj"), QStringLiteral("Szakj"), 6)
                       << at.column(QStringLiteral("raktj"), QStringLiteral("Raktj"), 9)
                       << at.column(QStringLiteral("szerzo"), QStringLiteral("Szerző"), 41)
                       << at.column(QStringLiteral("fc"), QStringLiteral("Főcím"), 68)
                       << at.column(QStringLiteral("_ar"), QStringLiteral("Ár"), 14);
    // The price column, 14 wide, starts 6 characters before "Ár", so it spans Ár−6 to Ár+8 and its
    // right-aligned figures end past the caption.
    definition.columns.last().x -= 6 * at.cw;
    definition.sumLabel.clear();
    const report::Font bold = report::Font().withBold().withSize(9);
    // The copy count is rows.size(), so copies without a price are counted too, while the value
    // sums only the positive prices.
    definition.summary << report::Line({ report::Cell(QStringLiteral("Összesen:"), 0, 30),
                                           report::Cell(decimalText(value) + QStringLiteral(",-Ft"), 60, 40),
                                           report::Cell(QStringLiteral("%1 db").arg(rows.size()), 110, 30) },
        bold);
    return report::layout(definition, lines);
}

} // namespace zentar::reports::stockcontrol
