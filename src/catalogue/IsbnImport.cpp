/*
 * Copies one reference-database book into a fresh konyv row and saves it. After the ISBN lookup, a
 * row set opened empty gets a new row with the default language and currency. The found columns
 * that the record uses and that are not skipped are copied over these. The shelf mark comes from
 * codedLookup when none was copied, and BookRecords saves the row.
 */
#include "catalogue/IsbnImport.h"

#include "catalogue/BookRecords.h"
#include "catalogue/CodeLists.h"
#include "catalogue/Cutter.h"
#include "catalogue/ReferenceDatabase.h"
#include "db/RowSet.h"

namespace zentar::catalogue::book {

IsbnImportOutcome importByIsbn(const Session& session, reference::ReferenceDatabase& reference, const QString& isbn,
    const QStringList& skippedColumns)
{
    const std::optional<QVariantMap> found = reference.findByIsbn(isbn);
    if (!found)
        return { 0, isbnNotFoundMessage() };

    db::RowSet records(session.db);
    setRecordStatements(records);
    // "where 1 = 0" opens the row set with konyv's columns and no rows, so append starts a blank
    // record.
    records.setSelect(QStringLiteral("select * from konyv where 1 = 0"));
    records.open();
    records.append();
    // Set before the copy, so a non-empty found value overwrites them.
    records.setValue(QStringLiteral("nyelv"), codes::DefaultLanguage);
    records.setValue(QStringLiteral("pnem"), codes::DefaultBookCurrency);
    const QStringList targets = recordColumns();
    for (auto it = found->cbegin(); it != found->cend(); ++it) {
        const QString& column = it.key();
        if (column == u"id" || !targets.contains(column) || skippedColumns.contains(column))
            continue;
        if (column == u"ar") {
            bool ok = false;
            // A price that is not a number, or that is 0 or below, leaves the column unset.
            const double price = it.value().toDouble(&ok);
            if (ok && price > 0)
                records.setValue(column, price);
        } else if (!it.value().toString().trimmed().isEmpty()) {
            records.setValue(column, it.value().toString());
        }
    }
    // The shelf mark, as the window makes it when the author is typed or a MARC record imported.
    if (records.value(QStringLiteral("raktj")).toString().isEmpty()) {
        // Uses the author and title just copied; the mark is stored upper-cased, and no mark
        // leaves raktj empty.
        const auto mark = cutter::codedLookup(session.db, records.value(QStringLiteral("szerzo")).toString(),
            records.value(QStringLiteral("fc")).toString());
        if (mark)
            records.setValue(QStringLiteral("raktj"), mark->toUpper());
    }
    const QString refused = BookRecords(session).save(records);
    // A non-empty text means the save refused the record, and it is returned with id 0.
    if (!refused.isEmpty())
        return { 0, refused };
    return { records.value(QStringLiteral("id")).toInt(), {} };
}

} // namespace zentar::catalogue::book
