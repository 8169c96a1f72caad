#pragma once

#include "db/Connection.h"
#include "retrieval/SearchOutput.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The bibliographic description of a periodical title, handed line by line to the card editor.
namespace zentar::retrieval::periodical {

// "Szerzőségi közl.: " and the editors (szer), every "#" written as ".— " and a blank. A text
// of 131 characters or more is broken into lines at the first blank after each run of 120
// characters; the label stands before the first line. Nothing for no editors.
QStringList editorLines(const QString& editors);

// The lines of a periodika row and its first subscription (a pelofiz row, empty for none):
// registration code and number; the preceding and succeeding titles, parallel titles, editing
// bodies and publisher, each a line; the description (title, subtitle, supplements, corporate
// body, place, extent); the years; notes, ISSN, subject headings, UDC; the editors; price,
// currency and frequency; location, loan status and retention of the first subscription.
OutputLines describe(const QVariantMap& title, const QVariantMap& firstSubscription);

// The same read from the database; empty when there is no such title.
OutputLines describe(db::Connection& db, int titleId);

} // namespace zentar::retrieval::periodical
