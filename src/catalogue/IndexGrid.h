#pragma once

#include "catalogue/BookShared.h"
#include "platform/RowSetGrid.h"

namespace zentar::catalogue::book {

// A grid over the hand-edited title (`column` "cim", table kcim) or author ("szerzo", kszerzo)
// index rows of the record shown, with the buttons `newCaption`, "Mentés" and "Törlés": a new
// row gets the next key, the record's key and the window's document type when it is saved.
platform::RowSetGrid* makeIndexGrid(BookShared& shared, db::RowSet& rows, const QString& column, const QString& heading,
    const QString& newCaption, const QString& name, QWidget* parent);

} // namespace zentar::catalogue::book
