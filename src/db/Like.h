#pragma once

#include <QString>
#include <QVariant>

namespace zentar::db {

// Patterns for "like ?": the typed text lower-cased, cut to `maxLength` characters when a caller
// asks (a negative length keeps it whole), then "%" appended (prefix) or put on both sides
// (substring). The user's own "%" and "_" keep working as wildcards.
QString likePrefix(const QString& text, int maxLength = -1);
QString likeSubstring(const QString& text, int maxLength = -1);

// Matching typed text against a text column.
//
// Text columns sort in Hungarian order (collation HU_HU), where "cs", "dz", "dzs", "gy", "ly",
// "ny", "sz", "ty" and "zs" are single letters. Compared under that collation, a typed text that
// ends inside or on such a letter misses rows ("kovács" or "nag" would not find "Kovács" or
// "Nagy" through an index), and a part of a letter ("s") is never found inside it. Every search
// therefore compares the column's search form: the value lower-cased and read code point by code
// point (collation UTF8), which gives exactly the rows a plain lower-cased comparison gives.
// Ordering is untouched: "order by column" keeps the Hungarian order.
//
//   const db::TextMatch m = db::matchText("szerzo", typed, db::Match::Prefix);
//   db.rows("select * from lkonyv where " + m.sql + " order by szerzo", {m.value});
//
// A prefix search walks an index on the search form; declare one in the folder's schema.sql:
//   create index lkonyv_szerzo_kereso on lkonyv computed by (lower(szerzo) collate UTF8);
enum class Match {
    Prefix, // the value starts with the text
    Substring, // the value contains the text
    Exact, // the value is the text (letter case aside)
};

struct TextMatch {
    QString sql; // "lower(szerzo) collate UTF8 starting with ?"
    QVariant value; // the one bound value
};

// The search form of a column: "lower(<column>) collate UTF8".
QString searchForm(const QString& column);

// The condition that matches `text` (lower-cased, cut to `maxLength` characters when that is not
// negative) against `column`. "%" and "_" typed by the librarian act as wildcards ("like");
// without them a prefix uses "starting with" (an index on the search form serves it), a
// substring "containing" under the code-point collation and an exact match "=".
TextMatch matchText(const QString& column, const QString& text, Match match, int maxLength = -1);

} // namespace zentar::db
