/*
 * Lays out the inventory book in two printed forms, a one-line-per-copy portrait list and a
 * landscape list whose every copy takes two lines, both through report::layout over the rows the
 * caller passes. Each column is placed by character position times the width of one character of
 * the fixed-pitch body font, so a column sits under the caption text it belongs to. The portrait
 * form ends with the sums of units and price and a hand-over block; the landscape form repeats the
 * heading, the page number and the software name in its footer.
 */
#include "reports/InventoryBookReports.h"

#include "reports/Formats.h"

namespace zentar::reports::inventorybook {

namespace report = platform::report;

namespace {

// Both layouts are set in a fixed-pitch font so that every column starts under the first letter
// of its caption: a column at character position n of the caption line is n character widths in.
constexpr double kPortraitSize = 6.5;
constexpr double kLandscapeSize = 5.8;
// DejaVu Sans Mono advances 1233/2048 of the font size per character.
double charWidth(double size)
{
    // Points to millimetres (25.4/72) times the advance ratio: 6.5 pt gives 2.293 mm × 0.602 ≈
    // 1.381 mm per character, 5.8 pt about 1.232 mm.
    return size * 25.4 / 72.0 * (1233.0 / 2048.0);
}

QString text(const QVariant& v)
{
    // The default text of a cell: the value's toString, so a null or missing field prints empty.
    return v.toString();
}

// cw is one character's width in millimetres; column turns a start character and a width in
// characters into millimetres, so every column here goes through the same font size as its caption
// line.
struct Columns {
    double cw;
    report::Column column(const QString& field, int from, int chars, Qt::Alignment align = Qt::AlignLeft) const
    {
        // The column's own caption stays empty: the captions are printed as one whole line in the
        // column header instead.
        report::Column c(field, QString(), from * cw, chars * cw, align);
        c.format = text;
        return c;
    }
};

const QString kSoftware = QStringLiteral("ZENTAR Többnyelvű Integrált Könyvtári Rendszer");

} // namespace

QString portraitCaption()
{
    return QStringLiteral(
        "Lelt. szám Szak Rakt jelzet          Szerző                         Cím                            "
        "Megj év DB        Ár         Lelőhely");
}

QString landscapeCaption1()
{
    return QStringLiteral(
        "   Leltári szám     Kelet       Cím                                                                "
        "Kötetjelzés Egys. Szak j.  Beszerzés módja  Beszerzési ár      Gyar. nyt. Törl. nyt. L. jegyzet "
        "Lelőhely         Áll. dátum");
}

QString landscapeCaption2()
{
    return QStringLiteral(
        "Szerző                                                           Megj.év                Raktári j.");
}

report::Document portrait(const QString& heading, const QList<QVariantMap>& rows)
{
    report::ReportDefinition definition;
    definition.title = QStringLiteral("Leltárkönyv: nyomtatás");
    definition.orientation = QPageLayout::Portrait;
    definition.margins = report::Margins { 10, 10, 10, 10 };
    definition.font = report::Font::mono(kPortraitSize);
    // Built from the same size as the body font; a column placed with the other size would drift
    // from its caption.
    const Columns at { charWidth(kPortraitSize) };

    definition.pageHeader << report::Line({ report::Cell(heading) }, report::Font().withBold().withSize(11))
                    << report::Line(QString());
    report::Line captions({ report::Cell(portraitCaption()) }, definition.font.withBold());
    captions.ruleBelow = true;
    definition.columnHeader << captions;

    // Positions follow the caption text: "Lelt. szám " is 11 characters, so szakj starts at 11 ×
    // 1.381 ≈ 15.2 mm and raktj at 16, after "Szak ".
    definition.columns << at.column(QStringLiteral("lszam"), 0, 9, Qt::AlignRight).formatted(positiveInteger)
                 << at.column(QStringLiteral("szakj"), 11, 4) << at.column(QStringLiteral("raktj"), 16, 20)
                 << at.column(QStringLiteral("szerzo"), 37, 30) << at.column(QStringLiteral("cim"), 68, 30)
                 << at.column(QStringLiteral("megjev"), 99, 7)
                 << at.column(QStringLiteral("egyszam"), 106, 4, Qt::AlignRight).formatted(positiveInteger).summed()
                 << at.column(QStringLiteral("ar"), 110, 10, Qt::AlignRight).formatted(priceText).summed()
                 << at.column(QStringLiteral("pnem"), 121, 6) << at.column(QStringLiteral("lhely"), 128, 10);
    // Only egyszam and ar are summed, so the sum line carries the units and the price total under
    // their own columns.
    definition.sumLabel = QStringLiteral("Összesen:");

    // The hand-over block: date, then the dotted lines of the one who hands over and the one who
    // receives the items.
    const QString dots(30, QLatin1Char('.'));
    const report::Font hand = report::Font().withSize(9);
    // The signature cells are 70 mm wide at 10 mm and 110 mm from the left, each dotted line
    // centred above its "átadó" or "átvevő" label.
    definition.summary << report::Line(QString()) << report::Line({ report::Cell(QStringLiteral("Dátum: ") + dots) }, hand)
                 << report::Line(QString()) << report::Line(QString())
                 << report::Line(
                        { report::Cell(dots, 10, 70, Qt::AlignHCenter), report::Cell(dots, 110, 70, Qt::AlignHCenter) },
                        hand)
                 << report::Line({ report::Cell(QStringLiteral("átadó"), 10, 70, Qt::AlignHCenter),
                                     report::Cell(QStringLiteral("átvevő"), 110, 70, Qt::AlignHCenter) },
                        hand);
    definition.pageFooter << report::Line(
        { report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) }, report::Font().withSize(8));
    return report::layout(definition, rows);
}

report::Document landscape(const QString& heading, const QList<QVariantMap>& rows)
{
    report::ReportDefinition definition;
    definition.title = QStringLiteral("Leltárkönyv");
    definition.orientation = QPageLayout::Landscape;
    definition.margins = report::Margins { 10, 10, 10, 10 };
    definition.font = report::Font::mono(kLandscapeSize);
    definition.bandGap = 0.8;
    // The same character grid as the captions, at the smaller landscape size.
    const Columns at { charWidth(kLandscapeSize) };
    // The second line of a row starts under the title, as its caption line does.
    constexpr int indent = 32;

    report::Line first({ report::Cell(landscapeCaption1()) }, definition.font.withBold());
    // The second caption line starts indent characters in, 32 × 1.232 ≈ 39.4 mm, so its captions
    // line up with the columns of a row's second line.
    report::Line second({ report::Cell(landscapeCaption2(), indent * at.cw) }, definition.font.withBold());
    second.ruleBelow = true;
    definition.columnHeader << first << second;

    // Columns with onLine(1) print on a row's second line; the rest print on its first. egyszam is
    // placed at the absolute position 111 rather than relative to indent, so it lands between
    // kotet (99–110) and szakj (117); the last column, alldatum, ends at 222 characters, about
    // 273.5 mm in.
    definition.columns
        << at.column(QStringLiteral("lbetu"), 0, 3)
        << at.column(QStringLiteral("lszam"), 3, 10).formatted(positiveInteger)
        << at.column(QStringLiteral("kelet"), 20, 11).formatted(report::formatValue)
        << at.column(QStringLiteral("cim"), 32, 66) << at.column(QStringLiteral("kotet"), 99, 11)
        << at.column(QStringLiteral("szakj"), 117, 8) << at.column(QStringLiteral("beszmod"), 126, 16)
        << at.column(QStringLiteral("ar"), 143, 11, Qt::AlignRight).formatted(priceText).summed()
        << at.column(QStringLiteral("pnem"), 155, 6) << at.column(QStringLiteral("gynyt"), 162, 10)
        << at.column(QStringLiteral("tnyt"), 173, 10) << at.column(QStringLiteral("jegyzet"), 184, 10)
        << at.column(QStringLiteral("lhely"), 195, 16) << at.column(QStringLiteral("alldatum"), 212, 10)
        << at.column(QStringLiteral("szerzo"), indent, 64).onLine(1)
        << at.column(QStringLiteral("megjev"), indent + 65, 10).onLine(1)
        << at.column(QStringLiteral("egyszam"), 111, 5, Qt::AlignRight).formatted(positiveInteger).summed().onLine(1)
        << at.column(QStringLiteral("raktj"), indent + 88, 20).onLine(1);
    definition.sumLabel = QStringLiteral("Összesen:");

    const report::Font footer = report::Font().withSize(8);
    // The footer cells split the line at 120 mm and 157 mm: heading on the left, page number
    // centred between them, the software name right-aligned after them.
    definition.pageFooter << report::Line(
        { report::Cell(heading, 0, 120), report::Cell(QStringLiteral("{page}. oldal"), 120, 37, Qt::AlignHCenter),
            report::Cell(kSoftware, 157, 0, Qt::AlignRight) },
        footer);
    return report::layout(definition, rows);
}

} // namespace zentar::reports::inventorybook
