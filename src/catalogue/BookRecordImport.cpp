// "Import" of the book window's record tab: one HUNMARC record laid over the record on the
// screen. Nothing is written; the librarian checks the fields and saves with "Mentés".
#include "catalogue/BookRecordTab.h"

#include "catalogue/HunmarcImport.h"
#include "catalogue/MarcReader.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace zentar::catalogue::book {

namespace {

// The folder the open-file dialog starts in: the last one used while it exists, at first (or
// when it is gone) the working folder.
QString& lastImportFolder()
{
    // The static lasts for the whole program run and is shared by every book window. It starts
    // empty, which importHunmarc treats like a folder that is gone.
    static QString folder;
    return folder;
}

// This caps the skipped-record lines in the choice text. For example, 14 skipped lines show the
// first 10 followed by "… és még 4 hibás rekord."
constexpr int MaxSkippedLines = 10;

QString pickText(const marc::ReadResult& read)
{
    QString text
        = QStringLiteral("A file %1 rekordot tartalmaz. Válassza ki, melyiket veszi át!").arg(read.records.size());
    if (!read.skipped.empty()) {
        QStringList lines = read.skippedLines();
        const qsizetype more = lines.size() - MaxSkippedLines;
        if (more > 0) {
            lines = lines.first(MaxSkippedLines);
            lines << QStringLiteral("… és még %1 hibás rekord.").arg(more);
        }
        text += QStringLiteral("\n\nA hibás rekordok kimaradtak:\n") + lines.join(QLatin1Char('\n'));
    }
    return text;
}

} // namespace

void BookRecordTab::importHunmarc()
{
    platform::AppContext& ctx = shared_.ctx;
    QString& folder = lastImportFolder();
    const bool lastStillThere = !folder.isEmpty() && QDir(folder).exists();
    const QString path = ctx.dialogs.openFileName(
        QStringLiteral("Hunmarc import"), lastStillThere ? folder : ctx.folders.work, hunmarc::fileFilter());
    if (path.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if reading it then fails.
    folder = QFileInfo(path).absolutePath();

    QString error;
    const marc::ReadResult read = marc::readFile(path, &error);
    // The checks run in this order: a read error, then a file that is not HUNMARC, then a file
    // with no readable record (listing what was skipped).
    if (!error.isEmpty()) {
        ctx.dialogs.error(error);
        return;
    }
    if (read.notHunmarc()) {
        ctx.dialogs.warning(hunmarc::notHunmarcMessage());
        return;
    }
    if (read.records.empty()) {
        ctx.dialogs.warning(
            QStringLiteral("A fileban nincs beolvasható rekord.\n") + read.skippedLines().join(QLatin1Char('\n')));
        return;
    }
    size_t chosen = 0;
    // The choice also appears for a single record when others were skipped, so the librarian sees
    // what was left out. A single clean record is taken at once.
    if (read.records.size() > 1 || !read.skipped.empty()) {
        QList<QStringList> rows;
        for (const marc::Record& record : read.records) {
            const hunmarc::Summary s = hunmarc::summarize(record);
            rows << QStringList { s.author, s.title, s.year, s.isbn };
        }
        const auto row = ctx.dialogs.chooseRow(QStringLiteral("Hunmarc import"), pickText(read),
            { QStringLiteral("Szerző"), QStringLiteral("Cím"), QStringLiteral("Év"), QStringLiteral("ISBN") }, rows, 0);
        // Cancel, or a row outside the records, leaves the form untouched.
        if (!row || *row < 0 || size_t(*row) >= read.records.size())
            return;
        chosen = size_t(*row);
    }
    takeMarcRecord(read.records[chosen]);
}

void BookRecordTab::takeMarcRecord(const marc::Record& record)
{
    platform::AppContext& ctx = shared_.ctx;
    // The fields the mode uses, as the screen holds them, with the record laid over them.
    QStringList columns;
    hunmarc::Values values;
    for (const QString& column : hunmarc::targetColumns()) {
        if (shared_.mode.disabledColumns.contains(column) || !form_.editor(column))
            continue;
        columns << column;
        values.insert(column, form_.text(column));
    }
    const hunmarc::Values before = values;
    hunmarc::apply(record, values);

    QStringList cut;
    for (const QString& column : columns) {
        const QString text = values.value(column);
        // Columns the record does not change are skipped, so neither the form nor the cut list
        // sees them.
        if (text == before.value(column))
            continue;
        form_.setValue(column, text);
        const QString shown = form_.text(column);
        // The editor cuts text to the field's maximum, so shorter shown text means the end was
        // lost. For example, 560 characters into fc (max 500) shows 500 and reports the last 60.
        if (shown != text) {
            const QString caption = form_.label(column) ? form_.label(column)->text() : column;
            cut << QStringLiteral("%1 (legfeljebb %2 karakter): a vége nem fért el: „%3”")
                       .arg(caption)
                       .arg(shown.size())
                       .arg(text.mid(shown.size()));
        }
    }
    // The Cutter lookup runs on the author and title as they stand after the import.
    runCutter();
    if (!cut.isEmpty())
        ctx.dialogs.warning(
            QStringLiteral("Az importált szöveg nem fért el ezekben a mezőkben:\n") + cut.join(QLatin1Char('\n')));
    ctx.dialogs.information(hunmarc::closingMessage());
}

} // namespace zentar::catalogue::book
