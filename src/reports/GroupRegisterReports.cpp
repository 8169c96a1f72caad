/*
 * Builds the printed group-register layouts: accessions, deletions and the stock balance, each on
 * a landscape page in a fixed-pitch font. Column positions are not hand-set; Placer reads them
 * from a caption string, which is also printed as the column heading line. It finds each heading
 * after the previous one and turns character offsets into millimetres with charWidth. The calls on
 * one Placer must therefore follow the headings' left-to-right order in the caption. withTotals
 * adds the computed subject sum and grand total to each row before layout.
 */
#include "reports/GroupRegisterReports.h"

#include "reports/Formats.h"

#include <QDate>

namespace zentar::reports::groupregisters {

namespace report = platform::report;

namespace {

// The layouts are set in a fixed-pitch font, each value placed under its heading of the column
// line: numbers end where their heading ends, texts start where it starts.
constexpr double kSize = 6.4;
// Points to millimetres (25.4/72) times the font's advance ratio: at size 6.4, 6.4 × 0.3528 ×
// 0.6021 ≈ 1.359 mm per character.
double charWidth(double size)
{
    return size * 25.4 / 72.0 * (1233.0 / 2048.0); // DejaVu Sans Mono: 1233/2048 of the size
}

const QString kSoftware = QStringLiteral("ZENTAR Integrált Könyvtári Rendszer");

QString number(const QVariant& v)
{
    // Unlike positiveInteger, 0 prints as "0"; only null prints empty.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString money(const QVariant& v)
{
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

QString shortDate(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yy.MM.dd")) : QString();
}

QString plain(const QVariant& v)
{
    return v.toString();
}

// Finds the headings of a column line one after the other and places columns under them.
class Placer {
public:
    explicit Placer(QString caption)
        : caption_(std::move(caption))
        , cw_(charWidth(kSize))
    {
    }

    double cw() const { return cw_; }

    // A number ending under the end of `heading` (from the end of the previous heading on).
    report::Column right(const QString& field, const QString& heading, std::function<QString(const QVariant&)> format)
    {
        const int at = find(heading);
        const int end = at + int(heading.size());
        const int from = qMin(previousEnd_ + 1, at);
        previousEnd_ = end;
        report::Column c(field, QString(), from * cw_, (end - from) * cw_, Qt::AlignRight);
        c.format = std::move(format);
        return c;
    }
    // A text starting under `heading`, `chars` wide.
    report::Column left(const QString& field, const QString& heading, int chars,
        std::function<QString(const QVariant&)> format = plain, int shift = 0)
    {
        // shift moves the start by whole characters (negative moves it left), and the column ends
        // `chars` later; that end becomes the lower bound for the next heading.
        const int at = find(heading) + shift;
        previousEnd_ = at + chars;
        report::Column c(field, QString(), at * cw_, chars * cw_, Qt::AlignLeft);
        c.format = std::move(format);
        return c;
    }
    // Passes over a heading that has no value under it.
    void skip(const QString& heading) { previousEnd_ = find(heading) + int(heading.size()); }
    // Searches the whole caption and leaves the search position unchanged, so it can be used for
    // offsets outside the column sequence.
    int position(const QString& heading) const { return caption_.indexOf(heading); }

private:
    // Searching from the previous end stops a short heading such as "0" or "6" from matching an
    // earlier occurrence inside another heading. A heading that is not found falls back to the
    // previous end instead of -1.
    int find(const QString& heading)
    {
        const int at = caption_.indexOf(heading, qMax(0, previousEnd_));
        return at < 0 ? qMax(0, previousEnd_) : at;
    }

    QString caption_;
    double cw_;
    int previousEnd_ = 0;
};

report::Line captionLine(const QString& caption, double x = 0)
{
    // Caption lines are bold in the same fixed-pitch size as the data, so heading characters and
    // value characters have equal widths.
    return report::Line({ report::Cell(caption, x) }, report::Font::mono(kSize).withBold());
}

// The sums of the six subject classes and the units of the register line ("Összesen").
QList<QVariantMap> withTotals(const QList<QVariantMap>& entries)
{
    // Null or missing fields count as 0. Example: szj0 = 2, szj13 = 3, others empty, szepir = 1,
    // ifj = 4 gives szakossz_sum 5 and osszesen 10.
    static const QStringList subjects { QStringLiteral("szj0"), QStringLiteral("szj13"), QStringLiteral("szj48"),
        QStringLiteral("szj59"), QStringLiteral("szj6"), QStringLiteral("szj7") };
    QList<QVariantMap> rows;
    for (QVariantMap row : entries) {
        qint64 s = 0;
        for (const QString& c : subjects)
            s += row.value(c).toLongLong();
        row.insert(QStringLiteral("szakossz_sum"), s);
        row.insert(QStringLiteral("osszesen"),
            s + row.value(QStringLiteral("szepir")).toLongLong() + row.value(QStringLiteral("ifj")).toLongLong());
        rows << row;
    }
    return rows;
}

report::Line footer()
{
    // Page text on the left, the software name right-aligned, both at size 8.
    return report::Line(
        { report::Cell(QStringLiteral("{page}. oldal"), 0, 40), report::Cell(kSoftware, 0, 0, Qt::AlignRight) },
        report::Font().withSize(8));
}

} // namespace

// Every space in the caption strings sets a column position through Placer, so changing spacing or
// spelling moves printed values, or can make a heading unfindable.
QString accessionsCaption()
{
    return QStringLiteral(
        "Sorszám Dátum Besz.mód Kisjegyz  Vétel Ajándék Könyv    AV Mmédia Hangzó Egyéb      0   1,2,3,9   4,8     "
        "5,91       6         7      Szak Ö. Szépir Gy/Ifj Összesen       Ár          Tételszám  Pályázat");
}

QString deletionsCaption()
{
    return QStringLiteral(
        "Sorszám Kelt Jegyzék Elhaszn Elavul Fölös Elvesz Vism. Könyv Idősz. Szakd. Mfilm   AV   Mmédia Hangzó  "
        "Egyéb   0   1,2,3,901 4,8 5,91   6      7   Szakössz Szépir  Ifj.   Összesen Ár    Tételsz");
}

QString balanceCaption()
{
    return QStringLiteral(
        "Év  negyedév  Megnevezés        Dokumentum típus     db         0        1,2,3      4,8      5,908       6 "
        "       7       Szak. össz.   Szépir.   Ifj és Gy          Ár    pénznem");
}

namespace {

// A register's landscape page in the fixed-pitch font with its bold heading line (by default the
// title centred) and an empty line under it.
report::ReportDefinition landscapeRegister(const QString& title, QList<report::Cell> heading = {})
{
    // Margins are 10 on every side; pages use the fixed-pitch body font so Placer's offsets hold
    // for the data rows.
    report::ReportDefinition definition;
    definition.title = title;
    definition.orientation = QPageLayout::Landscape;
    definition.margins = report::Margins { 10, 10, 10, 10 };
    definition.font = report::Font::mono(kSize);
    // Without a custom heading, the title is centred across the page; an empty line always
    // follows.
    if (heading.isEmpty())
        heading << report::Cell(title, 0, 0, Qt::AlignHCenter);
    definition.pageHeader << report::Line(heading, report::Font().withBold().withSize(11)) << report::Line(QString());
    return definition;
}

} // namespace

report::Document accessions(
    const QString& heading, const QList<QVariantMap>& entries, int year, const std::optional<QVariantMap>& yearTotals)
{
    report::ReportDefinition definition = landscapeRegister(QStringLiteral("Csoportos leltárkönyv gyarapodás"),
        { report::Cell(heading, 0, 60),
            report::Cell(QStringLiteral("Csoportos leltárkönyv   Gyarapodás"), 60, 157, Qt::AlignHCenter) });
    definition.columnHeader << captionLine(QStringLiteral(
        "Gyarapodás oka     Dokumentum típusok szerint                               A tartalom (fő) jellege szerint"))
                            << captionLine(accessionsCaption());
    definition.columnHeader.last().ruleBelow = true;

    Placer at(accessionsCaption());
    // The left columns take shifts (3, 1) so their texts start under the heading's visible
    // position instead of its first letter.
    definition.columns << at.right(QStringLiteral("sorszam"), QStringLiteral("Sorszám"), number)
                       << at.left(QStringLiteral("kelet"), QStringLiteral("Dátum"), 8, shortDate)
                       << at.left(QStringLiteral("szallito"), QStringLiteral("Besz.mód"), 7, plain, 3)
                       << at.left(QStringLiteral("kisjegyz"), QStringLiteral("Kisjegyz"), 8, plain, 1);
    const QList<QPair<QString, QString>> numbers { { QStringLiteral("vetel"), QStringLiteral("Vétel") },
        { QStringLiteral("ajandek"), QStringLiteral("Ajándék") }, { QStringLiteral("konyv"), QStringLiteral("Könyv") },
        { QStringLiteral("av"), QStringLiteral("AV") }, { QStringLiteral("mmedia"), QStringLiteral("Mmédia") },
        { QStringLiteral("hangzo"), QStringLiteral("Hangzó") } };
    // Count columns are marked summed, so sums appear under sumLabel ("Negyedév összesen:"); only
    // summed columns appear in the year line below.
    for (const auto& [field, title] : numbers)
        definition.columns << at.right(field, title, number).summed();
    // "Egyéb" has no field; skipping it moves the search past it so the "0" column starts after it
    // instead of spreading over it.
    at.skip(QStringLiteral("Egyéb"));
    const QList<QPair<QString, QString>> subjects { { QStringLiteral("szj0"), QStringLiteral("0") },
        { QStringLiteral("szj13"), QStringLiteral("1,2,3,9") }, { QStringLiteral("szj48"), QStringLiteral("4,8") },
        { QStringLiteral("szj59"), QStringLiteral("5,91") }, { QStringLiteral("szj6"), QStringLiteral("6") },
        { QStringLiteral("szj7"), QStringLiteral("7") }, { QStringLiteral("szakossz_sum"), QStringLiteral("Szak Ö.") },
        { QStringLiteral("szepir"), QStringLiteral("Szépir") }, { QStringLiteral("ifj"), QStringLiteral("Gy/Ifj") },
        { QStringLiteral("osszesen"), QStringLiteral("Összesen") } };
    for (const auto& [field, title] : subjects)
        definition.columns << at.right(field, title, number).summed();
    // tetelsz starts four characters before its heading so 14 characters of item numbers fit.
    definition.columns << at.right(QStringLiteral("ar"), QStringLiteral("Ár"), money).summed()
                       << at.left(QStringLiteral("tetelsz"), QStringLiteral("Tételszám"), 14, plain, -4)
                       << at.left(QStringLiteral("palyazat"), QStringLiteral("Pályázat"), 8);
    definition.sumLabel = QStringLiteral("Negyedév összesen:");

    // The year line is built by hand from the summed columns' positions. szakossz_sum and osszesen
    // are not stored values, so they are recomputed from the totals map with withTotals.
    if (yearTotals) {
        report::Line line;
        line.cells << report::Cell(QStringLiteral("%1 Év összesen:").arg(year), 0, 40);
        for (const report::Column& c : definition.columns) {
            if (!c.sum)
                continue;
            QVariant value = yearTotals->value(c.field);
            if (c.field == QLatin1String("szakossz_sum") || c.field == QLatin1String("osszesen"))
                value = withTotals({ *yearTotals }).first().value(c.field);
            // Uses the column's own formatter when it has one, so the year line prints like the
            // body rows.
            line.cells << report::Cell(c.format ? c.format(value) : report::formatValue(value), c.x, c.width, c.align);
        }
        definition.summary << line;
    }
    definition.pageFooter << footer();
    return report::layout(definition, withTotals(entries));
}

report::Document deletions(const QList<QVariantMap>& entries)
{
    // Uses the default heading: the centred title.
    report::ReportDefinition definition = landscapeRegister(QStringLiteral("Csoportos leltárkönyv törlés"));
    definition.columnHeader << captionLine(deletionsCaption());
    definition.columnHeader.last().ruleBelow = true;

    Placer at(deletionsCaption());
    definition.columns << at.right(QStringLiteral("sorszam"), QStringLiteral("Sorszám"), number)
                       << at.left(QStringLiteral("kelet"), QStringLiteral("Kelt"), 8, shortDate)
                       << at.left(QStringLiteral("tjegyzek"), QStringLiteral("Jegyzék"), 7, plain, 4);
    const QList<QPair<QString, QString>> numbers { { QStringLiteral("elhaszn"), QStringLiteral("Elhaszn") },
        { QStringLiteral("elavulas"), QStringLiteral("Elavul") },
        { QStringLiteral("folospld"), QStringLiteral("Fölös") },
        { QStringLiteral("elveszett"), QStringLiteral("Elvesz") },
        { QStringLiteral("vismajor"), QStringLiteral("Vism.") }, { QStringLiteral("konyv"), QStringLiteral("Könyv") },
        { QStringLiteral("idkiadv"), QStringLiteral("Idősz.") },
        { QStringLiteral("szakdoli"), QStringLiteral("Szakd.") }, { QStringLiteral("mfilm"), QStringLiteral("Mfilm") },
        { QStringLiteral("av"), QStringLiteral("AV") }, { QStringLiteral("mmedia"), QStringLiteral("Mmédia") },
        { QStringLiteral("hangzo"), QStringLiteral("Hangzó") } };
    for (const auto& [field, title] : numbers)
        definition.columns << at.right(field, title, number).summed();
    // As in accessions, the unused "Egyéb" heading is passed so the subject columns line up after
    // it.
    at.skip(QStringLiteral("Egyéb"));
    const QList<QPair<QString, QString>> subjects { { QStringLiteral("szj0"), QStringLiteral("0") },
        { QStringLiteral("szj13"), QStringLiteral("1,2,3,901") }, { QStringLiteral("szj48"), QStringLiteral("4,8") },
        { QStringLiteral("szj59"), QStringLiteral("5,91") }, { QStringLiteral("szj6"), QStringLiteral("6") },
        { QStringLiteral("szj7"), QStringLiteral("7") }, { QStringLiteral("szakossz_sum"), QStringLiteral("Szakössz") },
        { QStringLiteral("szepir"), QStringLiteral("Szépir") }, { QStringLiteral("ifj"), QStringLiteral("Ifj.") },
        { QStringLiteral("osszesen"), QStringLiteral("Összesen") } };
    for (const auto& [field, title] : subjects)
        definition.columns << at.right(field, title, number).summed();
    // The price is placed as a left-aligned 6-character column, unlike the right-aligned price of
    // accessions, yet it is still summed.
    definition.columns << at.left(QStringLiteral("ar"), QStringLiteral("Ár"), 6, money).summed()
                       << at.left(QStringLiteral("tetelsz"), QStringLiteral("Tételsz"), 12);
    definition.sumLabel = QStringLiteral("Összesen:");
    definition.pageFooter << footer();
    return report::layout(definition, withTotals(entries));
}

report::Document balance(const QList<QVariantMap>& lines)
{
    // Balance lines carry their own stored szakossz, so rows are laid out without withTotals, and
    // no column is summed.
    report::ReportDefinition definition = landscapeRegister(QStringLiteral("Csoportos leltárkönyv Állománymérleg"));
    Placer at(balanceCaption());
    // The second caption line starts at the character position of "1,2,3", so its labels sit under
    // the subject headings.
    definition.columnHeader << captionLine(balanceCaption())
                            << captionLine(QStringLiteral("92/99                   91"),
                                   at.position(QStringLiteral("1,2,3")) * at.cw());
    definition.columnHeader.last().ruleBelow = true;
    definition.columns << at.left(QStringLiteral("ev"), QStringLiteral("Év"), 4, number)
                       << at.left(QStringLiteral("nev"), QStringLiteral("negyedév"), 3, number, 3)
                       << at.left(QStringLiteral("megn"), QStringLiteral("Megnevezés"), 17)
                       << at.left(QStringLiteral("doktipus"), QStringLiteral("Dokumentum típus"), 16);
    const QList<QPair<QString, QString>> numbers { { QStringLiteral("db"), QStringLiteral("db") },
        { QStringLiteral("szj0"), QStringLiteral("0") }, { QStringLiteral("szj13"), QStringLiteral("1,2,3") },
        { QStringLiteral("szj48"), QStringLiteral("4,8") }, { QStringLiteral("szj59"), QStringLiteral("5,908") },
        { QStringLiteral("szj6"), QStringLiteral("6") }, { QStringLiteral("szj7"), QStringLiteral("7") },
        { QStringLiteral("szakossz"), QStringLiteral("Szak. össz.") },
        { QStringLiteral("szepir"), QStringLiteral("Szépir.") },
        { QStringLiteral("ifj"), QStringLiteral("Ifj és Gy") } };
    for (const auto& [field, title] : numbers)
        definition.columns << at.right(field, title, number);
    // The price column ends under "Ár", and the currency starts two characters into the "pénznem"
    // heading.
    definition.columns << at.right(QStringLiteral("ar"), QStringLiteral("Ár"), money)
                       << at.left(QStringLiteral("pnem"), QStringLiteral("pénznem"), 7, plain, 2);
    definition.pageFooter << footer();
    return report::layout(definition, lines);
}

} // namespace zentar::reports::groupregisters
