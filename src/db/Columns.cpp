/*
 * Checks values against the column types the database reports before they are written, and turns
 * typed text into numbers that fit them. Connection::columnType calls readColumnTypes once per
 * table and keeps the result, so checkFits, requireFits and parseNumber work from cached
 * ColumnType values. parseNumber does the text checks first (shape, number of decimals, more
 * digits than any whole number holds) and then passes the value to checkFits for the range. Every
 * message is Hungarian and names the field through fieldName, with limits grouped by the Hungarian
 * locale.
 */
#include "db/Columns.h"

#include "db/Connection.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace zentar::db {

namespace {

// The widest value of the integer storage kind. Other kinds fall to the 64-bit limit, but
// checkFits only asks for whole-number storage.
qlonglong storageMaximum(ColumnType::Kind kind)
{
    switch (kind) {
    case ColumnType::Kind::SmallInt:
        return std::numeric_limits<qint16>::max();
    case ColumnType::Kind::Integer:
        return std::numeric_limits<qint32>::max();
    default:
        return std::numeric_limits<qint64>::max();
    }
}

qlonglong storageMinimum(ColumnType::Kind kind)
{
    switch (kind) {
    case ColumnType::Kind::SmallInt:
        return std::numeric_limits<qint16>::min();
    case ColumnType::Kind::Integer:
        return std::numeric_limits<qint32>::min();
    default:
        return std::numeric_limits<qint64>::min();
    }
}

// 10 to the power n by repeated multiplication, so scale 2 gives 100 and scale 0 gives 1.
qlonglong power10(int n)
{
    qlonglong p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

QString numberText(qlonglong n)
{
    // Grouped as a librarian reads it: 2 147 483 647.
    return QLocale(QLocale::Hungarian).toString(n);
}

QString tooBig(const QString& caption, const QString& typed, qlonglong limit)
{
    return QStringLiteral("Túl nagy szám (%1): %2. Ebbe a mezőbe legfeljebb %3 írható.")
        .arg(fieldName(caption), typed, numberText(limit));
}

QString tooSmall(const QString& caption, const QString& typed, qlonglong limit)
{
    return QStringLiteral("Túl kicsi szám (%1): %2. Ebbe a mezőbe legalább %3 írható.")
        .arg(fieldName(caption), typed, numberText(limit));
}

} // namespace

// The stored integer divided by 10^scale gives the largest whole part: Integer with scale 2 is
// 2147483647 / 100 = 21474836, and SmallInt with scale 0 is 32767.
qlonglong ColumnType::maximum() const
{
    return storageMaximum(kind) / power10(scale);
}

qlonglong ColumnType::minimum() const
{
    // Integer division truncates toward zero, so Integer with scale 2 gives -2147483648 / 100 =
    // -21474836.
    return storageMinimum(kind) / power10(scale);
}

// Strips accelerator ampersands, then trailing ':', '*' and '?' one at a time, trimming after
// each: "&Leltári szám*:" loses the '&', then ':', then '*', giving "Leltári szám".
QString fieldName(const QString& caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')) || name.endsWith(QLatin1Char('?')))
        name = name.chopped(1).trimmed();
    return name;
}

QString checkFits(const ColumnType& type, const QVariant& value, const QString& caption)
{
    // Null or invalid values always fit, so an empty field is never refused here.
    if (value.isNull() || !value.isValid())
        return {};
    if (type.kind == ColumnType::Kind::Text) {
        const QString text = value.toString();
        // A length of 0 means the metadata gave no character length, and then any text fits.
        if (type.length > 0 && text.size() > type.length)
            return QStringLiteral("Túl hosszú szöveg (%1): legfeljebb %2 karakter írható, ez %3 karakter.")
                .arg(fieldName(caption))
                .arg(type.length)
                .arg(text.size());
        return {};
    }
    // Float, date and other kinds get no range check.
    if (!type.isWholeNumberStorage())
        return {};
    const int id = value.typeId();
    // A double is refused only from one past the limit, so its fraction can still round into
    // range: with Integer scale 0, 2147483647.5 passes and 2147483648.0 is refused.
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        if (d >= double(type.maximum()) + 1.0)
            return tooBig(caption, QString::number(d, 'g', 20), type.maximum());
        if (d <= double(type.minimum()) - 1.0)
            return tooSmall(caption, QString::number(d, 'g', 20), type.minimum());
        return {};
    }
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // A value that does not convert to a whole number is left for the engine to judge.
    if (!ok)
        return {};
    if (n > type.maximum())
        return tooBig(caption, QString::number(n), type.maximum());
    if (n < type.minimum())
        return tooSmall(caption, QString::number(n), type.minimum());
    return {};
}

void requireFits(
    Connection& connection, const QString& table, const QString& column, const QVariant& value, const QString& caption)
{
    // An unknown table or column gives no type, and then nothing is checked or thrown.
    if (const auto type = columnType(connection, table, column)) {
        const QString message = checkFits(*type, value, caption);
        if (!message.isEmpty())
            throw DbError(message);
    }
}

ParsedNumber parseNumber(
    const QString& typed, const std::optional<ColumnType>& type, const QString& caption, bool decimal)
{
    const QString text = typed.trimmed();
    // Empty or blank text gives a null value and no error, so the column is stored as null.
    if (text.isEmpty())
        return {};
    static const QRegularExpression whole(QStringLiteral("^[-+]?\\d+$"));
    static const QRegularExpression fraction(QStringLiteral("^[-+]?\\d*([.,]\\d*)?$"));
    // Decimals are allowed when the caller asks for them, or the column has a scale, or it is a
    // float column.
    const bool scaled = decimal || (type && type->scale > 0) || (type && type->kind == ColumnType::Kind::Float);
    // The fraction pattern also matches a bare sign, so "-" and "+" are refused separately.
    if (!(scaled ? fraction : whole).match(text).hasMatch() || text == QLatin1String("-") || text == QLatin1String("+"))
        return { {},
            QStringLiteral("Ide csak %1 írható (%2): %3")
                .arg(scaled ? QStringLiteral("szám") : QStringLiteral("egész szám"), fieldName(caption), text) };
    // A numeric column keeps its own number of decimals: more typed ones would be rounded away
    // by the engine without a word, so they are refused.
    if (type && type->scale > 0) {
        const qsizetype separator = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
        // Counts the digits after the separator: "12,345" in a scale-2 column has the separator at
        // index 2 and 6 - 2 - 1 = 3 decimals, which is refused.
        if (separator >= 0 && text.size() - separator - 1 > type->scale)
            return { {},
                QStringLiteral("Ide legfeljebb %1 tizedesjegy írható (%2): %3")
                    .arg(type->scale)
                    .arg(fieldName(caption), text) };
    }
    QVariant value;
    if (scaled) {
        // A comma becomes a point before conversion, so "12,5" and "12.5" both give 12.5.
        value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    } else {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok) {
            // More digits than any whole number holds: never stored as null, refused.
            const qlonglong limit = type ? (text.startsWith(QLatin1Char('-')) ? type->minimum() : type->maximum())
                                         : (text.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                                              : std::numeric_limits<qint64>::max());
            return { {},
                text.startsWith(QLatin1Char('-')) ? tooSmall(caption, text, limit) : tooBig(caption, text, limit) };
        }
        value = n;
    }
    // Only a known column type gets the range check, which catches for example 40000 in a SmallInt
    // column.
    if (type) {
        const QString error = checkFits(*type, value, caption);
        if (!error.isEmpty())
            return { {}, error };
    }
    return { value, {} };
}

std::optional<ColumnType> columnType(Connection& connection, const QString& table, const QString& column)
{
    return connection.columnType(table, column);
}

// Reads the column types of one table from RDB$RELATION_FIELDS / RDB$FIELDS.
QHash<QString, ColumnType> readColumnTypes(Connection& connection, const QString& table)
{
    QHash<QString, ColumnType> out;
    const auto rows = connection.rows(
        QStringLiteral(
            "select trim(rf.rdb$field_name) as name, f.rdb$field_type as ftype, f.rdb$field_scale as fscale, "
            "f.rdb$character_length as clen, iif(f.rdb$computed_blr is null, 0, 1) as computed "
            "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where rf.rdb$relation_name = ?"),
        { table.toUpper() });
    // Each metadata row maps its field type code to a Kind, and a code not listed becomes Other.
    for (const QVariantMap& r : rows) {
        ColumnType t;
        switch (r.value(QStringLiteral("ftype")).toInt()) {
        case 7:
            t.kind = ColumnType::Kind::SmallInt;
            break;
        case 8:
            t.kind = ColumnType::Kind::Integer;
            break;
        case 16:
            t.kind = ColumnType::Kind::BigInt;
            break;
        case 10:
        case 27:
            t.kind = ColumnType::Kind::Float;
            break;
        case 12:
            t.kind = ColumnType::Kind::Date;
            break;
        case 13:
            t.kind = ColumnType::Kind::Time;
            break;
        case 35:
            t.kind = ColumnType::Kind::Timestamp;
            break;
        case 14:
        case 37:
            t.kind = ColumnType::Kind::Text;
            break;
        case 261:
            t.kind = ColumnType::Kind::Blob;
            break;
        default:
            t.kind = ColumnType::Kind::Other;
            break;
        }
        // The metadata scale is negated, so -2 becomes 2; zero or positive values give 0.
        t.scale = -r.value(QStringLiteral("fscale")).toInt();
        if (t.scale < 0)
            t.scale = 0;
        t.length = r.value(QStringLiteral("clen")).toInt();
        t.computed = r.value(QStringLiteral("computed")).toInt() != 0;
        // Keys are lower-cased to match the lower-cased column name that Connection::columnType
        // looks up.
        out.insert(r.value(QStringLiteral("name")).toString().toLower(), t);
    }
    return out;
}

} // namespace zentar::db
