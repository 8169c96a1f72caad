#pragma once

#include "catalogue/MarcReader.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The book window's "Import": one HUNMARC record laid over the fields of the record on the
// screen. Nothing here writes the database; the librarian saves with "Mentés".
namespace zentar::catalogue::hunmarc {

// konyv column → text as the screen holds it ("ar" as the number typed, "nyelv" as the
// language picker shows it).
using Values = QHash<QString, QString>;

// The konyv columns the import may change.
QStringList targetColumns();

// Lays `record` over `values` field by field in directory order: a replaced column is
// overwritten, an appended one is set when empty and otherwise gets the separator and the new
// text at its end. Columns the record does not touch keep their values.
void apply(const marc::Record& record, Values& values);

// The subject words of the 072 category letters: "FC" → {"Jog", "Vallás"}.
QStringList categoryWords(const QString& letters);

// A name heading of 100/110/111: the subfields in order, separated by spaces, with $c (or,
// without $c, $d) and everything after it between "(" and ")".
QString mainHeading(const marc::Field& field);
// A name of 700/710/711: $a, then each further subfield after a space, with $x (for added
// entries, `addedEntry`, also $d) and everything after it between "(" and ")".
QString addedName(const marc::Field& field, bool addedEntry);

// The number in a price text ("2500 Ft" → "2500", "$12.95" → "12.95"); empty when none.
QString priceNumber(const QString& text);

// One line of the pick list shown when a file holds several records.
struct Summary {
    QString author;
    QString title;
    QString year;
    QString isbn;
};
Summary summarize(const marc::Record& record);

inline QString notHunmarcMessage()
{
    return QStringLiteral("A megadott file nem HUNMARC formátumú!");
}
// The message shown when the import is done (one message, one line after the other).
QString closingMessage();
// The open-file dialog's filters.
QString fileFilter();

} // namespace zentar::catalogue::hunmarc
