#pragma once

#include "platform/Report.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The printed layouts of the group registers of accessions (csoplkvgy) and deletions (csoplkvt)
// and of the stock balance (csoplkvo), used by the windows of registers/.
namespace zentar::reports::groupregisters {

QString accessionsCaption();
QString deletionsCaption();
QString balanceCaption();

// The register of accessions (A4 landscape): `heading` ("<year>. <quarter>.negyedév") at the
// left, the title, the group line and the column line; one line per entry; "Negyedév összesen:"
// with the column sums; with `yearTotals` (the fourth quarter) a second line "<year> Év összesen:"
// with the year's totals (column → value, the same columns as the entries).
platform::report::Document accessions(
    const QString& heading, const QList<QVariantMap>& entries, int year, const std::optional<QVariantMap>& yearTotals);

// The register of deletions (A4 landscape): the column line, one line per entry, the sums.
platform::report::Document deletions(const QList<QVariantMap>& entries);

// The stock balance (A4 landscape): one line per balance line.
platform::report::Document balance(const QList<QVariantMap>& lines);

} // namespace zentar::reports::groupregisters
