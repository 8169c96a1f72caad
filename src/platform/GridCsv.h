#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

namespace zentar::platform {
class AppContext;
}

// A grid of figures saved as a CSV file that LibreOffice Calc and Excel open as they are:
// UTF-8 with a byte-order mark (so Hungarian letters stay intact), ";" between the cells (the
// list separator of Hungarian settings), CR LF line ends. The companion of report::grid: every
// statistics grid that prints can also be saved this way.
namespace zentar::platform::csv {

// The file's bytes: the headings line (left out when empty), then one line per row. A cell holding
// ";", a quote or a line break is quoted, its quotes doubled.
QByteArray bytes(const QStringList& headings, const QList<QStringList>& rows);

// Writes the file (replacing it); false with `error` set when it cannot be written.
bool write(const QString& path, const QStringList& headings, const QList<QStringList>& rows, QString* error = nullptr);

// The headings and cell texts of a table widget as shown (hidden rows and columns left out). The
// headings are the horizontal header labels (none when the header is hidden or has no text); a
// grid that keeps its headings in its first rows gives them as cells.
QStringList headings(const QTableWidget& table);
QList<QStringList> cells(const QTableWidget& table);

// "CSV mentés": asks for the file name (suggested `<name>.csv` in the export folder), writes the
// file and tells where; a failure is shown. Returns the path written, empty when cancelled or failed.
QString saveAs(AppContext& ctx, const QString& name, const QStringList& headings, const QList<QStringList>& rows);
QString saveAs(AppContext& ctx, const QString& name, const QTableWidget& table);

} // namespace zentar::platform::csv
