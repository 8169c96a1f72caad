#pragma once

#include "db/Connection.h"
#include "retrieval/SearchOutput.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The bibliographic description of an old book, handed line by line to the card editor.
namespace zentar::retrieval::oldbook {

// The publication area: place (kiadas), publisher (kiado), printing house (nyomda) and printer
// (nyomdasz) placed into slots 1 to 9 and joined in slot order.
//
// A value without a leading "#" takes its field's own slot: the place slot 1; the publisher
// slot 2 after " : " when a place is given; the printing house slot 3 after ", " when a place and
// a publisher are given, after " : " when only a place is; the printer slot 4 after ", ". A value
// that would follow another without a separator gets ", ", so names never run together.
//
// A value beginning with "#" names the slot of each of its parts: "#2Buda#1Pest" puts "Pest"
// into slot 1 and "Buda" into slot 2. A part in slot 1 stands bare; in a higher slot it follows
// its field's separator (" ; " for places, " : " for publishers, ", " for printing houses and
// printers); slot 0 hides the part. A "#" not followed by a digit makes the value count as
// untagged: it is shown as it stands, in its field's own slot. Values sharing a slot follow one
// another in field order.
QString publicationArea(const QVariantMap& record);

// How a hit list shows a place, publisher, printing house or printer: the parts of a tagged
// value in slot order, joined by the field's separator ("#2Buda#1Pest" is "Pest ; Buda"); any
// other value, and any other column, as it stands.
QString shownValue(const QString& column, const QString& value);

// The description paragraph: title proper, subtitle, parallel title, responsibility, edition,
// the publication area, the years, extent and series, each only when present.
QString descriptionParagraph(const QVariantMap& record);

// The whole description of an rkonyv row and its rkvpld rows: shelf mark, author (bold), the
// indented paragraph, volumes, collation, contents, languages, subjects, provenance, the uniform
// headings, notes, references and the copies.
OutputLines describe(const QVariantMap& record, const QList<QVariantMap>& copies);

// The same read from the database; empty when there is no such record.
OutputLines describe(db::Connection& db, int recordId);

} // namespace zentar::retrieval::oldbook
