/*
 * Turns a hit list into printable or savable text, keeping only the grid columns whose width is
 * positive. visibleHeadings and visibleCells filter the same columns in the same order, so each
 * row's cells line up under the headings. hitListDocument feeds both into a report grid, and
 * hitListLines joins them with the separator.
 */
#include "retrieval/HitListText.h"

#include "db/DateText.h"

namespace zentar::retrieval {

namespace {

const QString kSeparator = QStringLiteral(" | ");

// A null value gives empty text, a date uses the shared date display, and any other value goes
// through the report's value formatting.
QString cellText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return db::datetext::display(value.toDate());
    return platform::report::formatValue(value);
}

} // namespace

QStringList visibleHeadings(const QList<GridColumn>& columns)
{
    QStringList out;
    for (const GridColumn& column : columns) {
        if (column.width > 0)
            out << column.caption;
    }
    return out;
}

QList<QStringList> visibleCells(const HitList& hits, const QList<GridColumn>& columns)
{
    QList<QStringList> out;
    for (int row = 0; row < hits.count(); ++row) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c) {
            // simplified() collapses inner line breaks and runs of blanks, so a cell never splits
            // a saved line.
            if (columns.at(c).width > 0)
                cells << cellText(hits.value(row, c)).simplified();
        }
        out << cells;
    }
    return out;
}

platform::report::Document hitListDocument(const QString& title, const QDate& printed, const HitList& hits,
    const QList<GridColumn>& columns, QPageLayout::Orientation orientation)
{
    return platform::report::grid(visibleHeadings(columns), visibleCells(hits, columns),
        title + QStringLiteral("   ") + db::datetext::display(printed), orientation);
}

QStringList hitListLines(const QString& title, const HitList& hits, const QList<GridColumn>& columns)
{
    QStringList lines = { title, QString(), visibleHeadings(columns).join(kSeparator) };
    for (const QStringList& cells : visibleCells(hits, columns))
        lines << cells.join(kSeparator);
    return lines;
}

} // namespace zentar::retrieval
