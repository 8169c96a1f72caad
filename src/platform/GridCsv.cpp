/*
 * Turns visible table text into CSV bytes and writes them to a file. headings() and cells() read a
 * QTableWidget and skip hidden rows and columns. bytes() passes each value through cell() and
 * builds the lines with appendLine(). write() saves through QSaveFile, and saveAs() links all of
 * these to the save dialog and its messages.
 */
#include "platform/GridCsv.h"

#include "platform/AppContext.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableWidget>

namespace zentar::platform::csv {

namespace {

QString cell(const QString& text)
{
    // Quotes only when needed: a;b"c becomes "a;b""c", while plain text passes through unchanged.
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void appendLine(QByteArray& out, const QStringList& values)
{
    QStringList line;
    line.reserve(values.size());
    for (const QString& v : values)
        line << cell(v);
    // Each line is encoded as UTF-8 on its own and ends in CR LF, the last line included.
    out += line.join(QLatin1Char(';')).toUtf8();
    out += "\r\n";
}

} // namespace

QByteArray bytes(const QStringList& headings, const QList<QStringList>& rows)
{
    // The mark is placed before anything else, so even an export with no headings and no rows
    // holds those bytes.
    QByteArray out("\xEF\xBB\xBF");
    if (!headings.isEmpty())
        appendLine(out, headings);
    for (const QStringList& row : rows)
        appendLine(out, row);
    return out;
}

bool write(const QString& path, const QStringList& headings, const QList<QStringList>& rows, QString* error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit(), so a failure at any step leaves an existing
    // file unchanged; errorString() reports the step that failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes(headings, rows)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("A fájl nem írható: %1 (%2)")
                         .arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return false;
    }
    return true;
}

QStringList headings(const QTableWidget& table)
{
    QStringList result;
    bool any = false;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.isColumnHidden(c))
            continue;
        const QTableWidgetItem* item = table.horizontalHeaderItem(c);
        const QString text = item ? item->text() : QString();
        // any stays false while every visible header is empty or unset; then no headings line is
        // written.
        any = any || !text.isEmpty();
        result << text;
    }
    if (!any || table.horizontalHeader()->isHidden())
        return {};
    return result;
}

QList<QStringList> cells(const QTableWidget& table)
{
    QList<QStringList> result;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.isRowHidden(r))
            continue;
        QStringList row;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.isColumnHidden(c))
                continue;
            const QTableWidgetItem* item = table.item(r, c);
            // A cell without an item gives an empty text, so the columns stay aligned.
            row << (item ? item->text() : QString());
        }
        result << row;
    }
    return result;
}

QString saveAs(AppContext& ctx, const QString& name, const QStringList& headings, const QList<QStringList>& rows)
{
    const QString path = ctx.dialogs.saveFileName(QStringLiteral("Mentés CSV fájlba"),
        ctx.folders.exportFile(name + QStringLiteral(".csv")), QStringLiteral("CSV fájl (*.csv)"));
    // An empty path means the dialog was cancelled, so nothing is written and no message appears.
    if (path.isEmpty())
        return {};
    QString error;
    if (!write(path, headings, rows, &error)) {
        ctx.dialogs.error(error);
        return {};
    }
    // The absolute path is both shown to the user and returned, so the caller learns where the
    // file went.
    const QString written = QFileInfo(path).absoluteFilePath();
    ctx.dialogs.information(QStringLiteral("A táblázat elkészült: %1").arg(written));
    return written;
}

QString saveAs(AppContext& ctx, const QString& name, const QTableWidget& table)
{
    return saveAs(ctx, name, headings(table), cells(table));
}

} // namespace zentar::platform::csv
