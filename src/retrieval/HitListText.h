#pragma once

#include "platform/Report.h"
#include "retrieval/CatalogueQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A hit list as the grid shows it — its visible columns under their captions — printed or
// written to a text file.
namespace zentar::retrieval {

QStringList visibleHeadings(const QList<GridColumn>& columns);
// The texts of the visible columns of every hit (dates as "yyyy.mm.dd.").
QList<QStringList> visibleCells(const HitList& hits, const QList<GridColumn>& columns);

// The printed list: a table with the headings repeated on every page, the title and the date of
// printing at the top of each page.
platform::report::Document hitListDocument(const QString& title, const QDate& printed, const HitList& hits,
    const QList<GridColumn>& columns, QPageLayout::Orientation orientation = QPageLayout::Landscape);

// The saved list: the title, an empty line, the headings, then one line per hit; the values of
// a line separated by " | " (empty values keep their place).
QStringList hitListLines(const QString& title, const HitList& hits, const QList<GridColumn>& columns);

} // namespace zentar::retrieval
