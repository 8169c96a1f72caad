/*
 * Builds the description of an old book, as output lines, from an rkonyv row and its rkvpld rows.
 * Small helpers read trimmed text, drop empty lines and split multi-valued fields. The publication
 * area places up to four fields into numbered slots of a SlotTexts and concatenates them in slot
 * order. shownValue reuses the same tag parsing for hit-list cells. The database overload of
 * describe only fetches the rows and hands them to the row-based one.
 */
#include "retrieval/OldBookDescription.h"

#include "catalogue/CardComposer.h"

#include <QMap>

#include <optional>

namespace zentar::retrieval::oldbook {

namespace {

using catalogue::card::addPart;

// A missing column and an SQL null both give an empty string, so callers only need to test for
// emptiness.
QString text(const QVariantMap& row, const char* column)
{
    const QVariant value = row.value(QLatin1String(column));
    return value.isNull() ? QString() : value.toString().trimmed();
}

// The non-blank pieces of a field split at `separator`, trimmed.
QStringList piecesOf(const QString& field, QChar separator)
{
    QStringList out;
    for (const QString& piece : field.split(separator)) {
        if (!piece.trimmed().isEmpty())
            out << piece.trimmed();
    }
    return out;
}

void addLine(OutputLines& lines, const QString& line, bool bold = false)
{
    if (!line.isEmpty())
        lines << OutputLine { line, bold };
}

void addPieces(OutputLines& lines, const QString& field, QChar separator)
{
    for (const QString& piece : piecesOf(field, separator))
        lines << OutputLine { piece };
}

// The publication area being filled: the texts placed so far, by slot number.
class SlotTexts {
public:
    // Appends rather than replaces, so values sharing a slot follow one another in call order.
    void put(int slot, const QString& text) { filled_[slot] += text; }
    bool isEmpty() const { return filled_.isEmpty(); }
    // True when the lowest filled slot is below `slot`; e.g. with slots 1 and 3 filled,
    // hasBefore(2) is true and hasBefore(1) is false.
    bool hasBefore(int slot) const { return !filled_.isEmpty() && filled_.firstKey() < slot; }
    // QMap iterates in ascending key order, so the slot 4 text comes after the slot 2 text however
    // late it was put.
    QString joined() const
    {
        QString out;
        for (const QString& text : filled_)
            out += text;
        return out;
    }

private:
    QMap<int, QString> filled_;
};

// The tagged parts of a value beginning with "#": (slot, text) pairs, or nothing when a "#" is
// not followed by a digit (the value is then shown as it stands).
std::optional<QList<std::pair<int, QString>>> taggedParts(const QString& value)
{
    if (!value.startsWith(QLatin1Char('#')))
        return std::nullopt;
    QList<std::pair<int, QString>> parts;
    // The text after the first "#" is split at each further "#", so "#1Pest#0x" gives (1,"Pest")
    // and (0,"x").
    const QStringList pieces = value.mid(1).split(QLatin1Char('#'));
    for (const QString& piece : pieces) {
        // An empty piece, as in "#1Pest#" or a lone "#", rejects the whole value, as does a first
        // character that is not a digit. Only the first character is read as the slot, so "#12x"
        // means slot 1 with the text "2x".
        if (piece.isEmpty() || !piece.at(0).isDigit() || piece.at(0).digitValue() < 0)
            return std::nullopt;
        parts << std::pair { piece.at(0).digitValue(), piece.mid(1).trimmed() };
    }
    return parts;
}

// Places one field's value: its tagged parts, or the whole value in `defaultSlot` after
// `defaultPrefix` (", " when that is empty and something stands in an earlier slot).
void place(
    SlotTexts& area, const QString& value, const QString& separator, int defaultSlot, const QString& defaultPrefix)
{
    if (value.isEmpty())
        return;
    if (const auto parts = taggedParts(value)) {
        for (const auto& [slot, part] : *parts) {
            if (slot == 0 || part.isEmpty())
                continue;
            area.put(slot, slot == 1 ? part : separator + part);
        }
        return;
    }
    QString prefix = defaultPrefix;
    // E.g. no place, the publisher "Hess" in slot 2, and the printing house "Landerer": its
    // default prefix is empty, slot 2 lies before 3, so it becomes ", Landerer", joined "Hess,
    // Landerer".
    if (prefix.isEmpty() && area.hasBefore(defaultSlot))
        prefix = QStringLiteral(", ");
    area.put(defaultSlot, prefix + value);
}

} // namespace

QString publicationArea(const QVariantMap& record)
{
    const QString placeName = text(record, "kiadas");
    const QString publisher = text(record, "kiado");
    const QString printingHouse = text(record, "nyomda");
    const QString printer = text(record, "nyomdasz");
    const bool hasPlace = !placeName.isEmpty();
    const bool hasPublisher = !publisher.isEmpty();

    SlotTexts area;
    place(area, placeName, QStringLiteral(" ; "), 1, QString());
    place(area, publisher, QStringLiteral(" : "), 2, hasPlace ? QStringLiteral(" : ") : QString());
    const QString printingPrefix = hasPlace && hasPublisher ? QStringLiteral(", ")
        : hasPlace                                          ? QStringLiteral(" : ")
                                                            : QString();
    // E.g. place "Pest", publisher "Hess", printing house "Landerer" and printer "Trattner" fill
    // slots 1 to 4 as "Pest", " : Hess", ", Landerer" and ", Trattner", joined "Pest : Hess,
    // Landerer, Trattner".
    place(area, printingHouse, QStringLiteral(", "), 3, printingPrefix);
    place(area, printer, QStringLiteral(", "), 4, hasPlace || hasPublisher ? QStringLiteral(", ") : QString());
    return area.joined();
}

QString shownValue(const QString& column, const QString& value)
{
    // Only the four publication columns have a separator; any other column gets its value back
    // untouched.
    const QString separator = column == QLatin1String("kiadas")                    ? QStringLiteral(" ; ")
        : column == QLatin1String("kiado")                                         ? QStringLiteral(" : ")
        : column == QLatin1String("nyomda") || column == QLatin1String("nyomdasz") ? QStringLiteral(", ")
                                                                                   : QString();
    if (separator.isEmpty())
        return value;
    const auto parts = taggedParts(value.trimmed());
    if (!parts)
        return value;
    // Parts are grouped by slot so the result follows slot order, and parts sharing a slot keep
    // their order in the value. Parts in slot 0 and empty parts are dropped.
    QMap<int, QStringList> bySlot;
    for (const auto& [slot, part] : *parts) {
        if (slot > 0 && !part.isEmpty())
            bySlot[slot] << part;
    }
    QStringList shown;
    for (const QStringList& texts : bySlot)
        shown << texts;
    return shown.join(separator);
}

QString descriptionParagraph(const QVariantMap& record)
{
    // The title proper starts the paragraph, and each later part is given its own leading
    // separator, so the order of these calls is the order of the areas.
    QString d = text(record, "fc");
    addPart(d, QStringLiteral(" : "), text(record, "ac"));
    addPart(d, QStringLiteral("  =  "), text(record, "pc"));
    addPart(d, QStringLiteral("  /  "), text(record, "szerad"));
    addPart(d, QStringLiteral(". — "), text(record, "kiadjel"));
    addPart(d, QStringLiteral(". — "), publicationArea(record));
    addPart(d, QStringLiteral(", "), text(record, "kiadev1"));
    addPart(d, QStringLiteral(" ["), text(record, "kiadev2"), QStringLiteral("]"));
    addPart(d, QStringLiteral(". — "), text(record, "ter"));
    addPart(d, QStringLiteral(". — ("), text(record, "sorozat"), QStringLiteral(")"));
    return d;
}

OutputLines describe(const QVariantMap& record, const QList<QVariantMap>& copies)
{
    OutputLines lines;
    addLine(lines, text(record, "jelzet"));
    addLine(lines, text(record, "szerzo"), true);
    const QString paragraph = descriptionParagraph(record);
    // The paragraph is indented by four spaces and left out entirely when every part is empty.
    if (!paragraph.isEmpty())
        lines << OutputLine { QStringLiteral("    ") + paragraph };

    addPieces(lines, text(record, "kotet"), QLatin1Char('#'));
    if (!text(record, "coll").isEmpty())
        lines << OutputLine { QStringLiteral("Coll.: ") + text(record, "coll") };
    addPieces(lines, text(record, "tartalom"), QLatin1Char(';'));
    addPieces(lines, text(record, "nyelv"), QLatin1Char('#'));
    addPieces(lines, text(record, "targy"), QLatin1Char('#'));
    const struct {
        const char* label;
        const char* column;
    } provenance[]
        = { { "Poss.: ", "posesor" }, { "Ex libris: ", "exlibris" }, { "Pecsét: ", "pecset" }, { "Kötés: ", "kotes" } };
    for (const auto& p : provenance) {
        if (!text(record, p.column).isEmpty())
            lines << OutputLine { QString::fromUtf8(p.label) + text(record, p.column) };
    }

    QStringList uniform;
    for (const char* column : { "eszerz", "ekiadas", "ekiado", "enyomda", "enyomdasz", "epos", "elib", "epecs" }) {
        if (!text(record, column).isEmpty())
            uniform << text(record, column);
    }
    // The uniform headings share one line separated by " ; "; when none is present, addLine drops
    // the line.
    addLine(lines, uniform.join(QStringLiteral(" ; ")));

    addPieces(lines, text(record, "megj"), QLatin1Char('#'));
    if (!text(record, "hiv").isEmpty())
        lines << OutputLine { QStringLiteral("Bibliográfiai hivatkozás: ") + text(record, "hiv") };

    // The single-space line and the "Példányadatok:" heading are added even when there are no
    // copies.
    lines << OutputLine { QStringLiteral(" ") } << OutputLine { QStringLiteral("Példányadatok:") };
    for (const QVariantMap& copy : copies) {
        QString number = text(copy, "lbetu");
        // The inventory number is lbetu, then lszam when positive, then "/" and lszam2 when
        // positive. "R", 123, 2 gives "R123/2"; "R", 0, 2 gives "R/2".
        if (copy.value(QStringLiteral("lszam")).toLongLong() > 0)
            number += copy.value(QStringLiteral("lszam")).toString();
        if (copy.value(QStringLiteral("lszam2")).toLongLong() > 0)
            number += QLatin1Char('/') + copy.value(QStringLiteral("lszam2")).toString();
        const QString volume = text(copy, "kotszam");
        // A copy with neither a number nor a volume yields no line.
        if (number.isEmpty() && volume.isEmpty())
            continue;
        QString line = QStringLiteral("Leltári szám:  ") + number;
        addPart(line, QStringLiteral("    Kötet:  "), volume);
        lines << OutputLine { line };
    }
    return lines;
}

OutputLines describe(db::Connection& db, int recordId)
{
    // Both queries bind the id as a parameter; the copies are read, in sorszam order, only when
    // the record exists.
    const QList<QVariantMap> records = db.rows(QStringLiteral("select * from rkonyv where id = ?"), { recordId });
    if (records.isEmpty())
        return {};
    return describe(
        records.first(), db.rows(QStringLiteral("select * from rkvpld where id = ? order by sorszam"), { recordId }));
}

} // namespace zentar::retrieval::oldbook
