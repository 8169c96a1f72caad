#pragma once

#include "db/Connection.h"

#include <QString>
#include <QVariant>

// The collation key of a record's title, stored beside it (`konyv_sorrend.fc_kulcs`) so that the
// engine can walk the titles in Hungarian order through an index: the engine cannot make such a
// key itself, and an index on the title under the Hungarian collation outgrows its key limit.
namespace zentar::retrieval {

// A text as the engine compares it under a column's collation: trailing blanks do not count (two
// texts that differ only in them are equal). Keys and the hit lists' own comparisons start from it.
QString comparableText(const QVariant& value);

// The bytes of the title's ICU collation key under the collation the hit lists sort by (hu_HU,
// as QCollator sets it up), the first kTitleKeyBytes of them, as upper-case hexadecimal: two keys
// compare as their titles do wherever they differ, and titles whose keys are equal (equal titles,
// or titles alike over a long beginning) must be ordered by the titles themselves. Trailing
// blanks do not count, as under the engine's collation; a null title has the empty key, which
// sorts first as the engine sorts nulls.
QString titleSortKey(const QVariant& title);
constexpr int kTitleKeyBytes = 100;

// Writes the key of every record whose key is missing (new or rewritten records: the trigger that
// copies a record into konyv_sorrend leaves it null), in one transaction. A row rewritten by
// another workstation meanwhile keeps its null and is done next time. Returns how many were written.
int fillTitleKeys(db::Connection& db);

} // namespace zentar::retrieval
