#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zentar::db {

class Connection;

// What a table column can hold, read from the database's own metadata.
struct ColumnType {
    enum class Kind { Text, SmallInt, Integer, BigInt, Float, Date, Time, Timestamp, Blob, Other };
    Kind kind = Kind::Other;
    int length = 0; // characters of a char / varchar column
    int scale = 0; // digits after the decimal point of a numeric / decimal column
    bool computed = false; // "computed by": never written

    bool isWholeNumberStorage() const
    {
        return kind == Kind::SmallInt || kind == Kind::Integer || kind == Kind::BigInt;
    }
    bool isInteger() const { return isWholeNumberStorage() && scale == 0; }
    bool isDate() const { return kind == Kind::Date || kind == Kind::Timestamp; }
    // The largest whole part the column stores (numeric(9,2) in an integer: 21474836).
    qlonglong maximum() const;
    qlonglong minimum() const;
};

// The type of table.column (names in any case), read once per table and kept by the connection;
// nothing when the table or column is unknown.
std::optional<ColumnType> columnType(Connection& connection, const QString& table, const QString& column);

// A label's caption as a field name in a message: "&Leltári szám*:" -> "Leltári szám".
QString fieldName(const QString& caption);

// A Hungarian message when a value does not fit its column (text too long, number out of the
// type's range), naming the field by `caption`; empty when it fits.
QString checkFits(const ColumnType& type, const QVariant& value, const QString& caption);
// The same check by table and column; throws DbError with the message when the value does not fit.
// For statements written by hand (a note, a picker's new entry), before they run.
void requireFits(
    Connection& connection, const QString& table, const QString& column, const QVariant& value, const QString& caption);

// A whole number typed as text, checked against its column: the value, or a message naming
// the field ("Túl nagy szám ...") when the text is no whole number or out of range. A numeric
// column with decimals takes a decimal point or comma and at most its own number of decimals.
struct ParsedNumber {
    QVariant value; // qlonglong, or double for a scaled column; null for empty text
    QString error;
};
ParsedNumber parseNumber(
    const QString& text, const std::optional<ColumnType>& type, const QString& caption, bool decimal = false);

} // namespace zentar::db
