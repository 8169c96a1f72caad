#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// ISO 2709 records (HUNMARC, MARC 21): a 24-character leader, a directory of 12-character
// entries (tag, 4-digit length, 5-digit start) ending in a field terminator, and the fields.
// The reader works on bytes it is given and never reads outside them; every malformed record
// gives a Hungarian reason instead of a record.
namespace zentar::catalogue::marc {

constexpr char RecordTerminator = 0x1D;
constexpr char FieldTerminator = 0x1E;
constexpr char Delimiter = 0x1F;

struct Subfield {
    char code = 0; // case-sensitive: HUNMARC uses "A" and "B" for parallel data
    QString value;
};

struct Field {
    QString tag;
    char ind1 = ' ';
    char ind2 = ' ';
    QString data; // control fields (tags 001..009): the whole content
    std::vector<Subfield> subfields; // data fields

    bool isControl() const { return tag.startsWith(QLatin1String("00")); }
    // The content of the first subfield with `code` (empty when there is none).
    QString first(char code) const;
};

struct Record {
    QByteArray leader; // 24 bytes
    std::vector<Field> fields; // in directory order
    bool utf8 = false; // the text was read as UTF-8 (leader position 9 "a", or UTF-8 bytes)
    int number = 0; // 1-based position in the file
    qsizetype offset = 0; // byte offset in the file

    // The fields with `tag`, in directory order.
    std::vector<const Field*> fieldsWith(const QString& tag) const;
};

// Reading one record: either the record or why it could not be read.
struct ParseResult {
    bool ok = false;
    bool notHunmarc = false; // the leader does not carry "450" at positions 20 to 22
    QString error; // Hungarian reason when !ok
    Record record;
};

// One record: `bytes` from its leader up to and including its record terminator.
ParseResult parseRecord(QByteArrayView bytes);

struct Skipped {
    int number = 0; // 1-based position in the file
    qsizetype offset = 0;
    bool notHunmarc = false;
    QString reason;
};

struct ReadResult {
    std::vector<Record> records;
    std::vector<Skipped> skipped; // in file order
    // "3. rekord (1200. bájt): ..." for each skipped record.
    QStringList skippedLines() const;
    // True when the file holds no record at all, or its first record has no "450" leader.
    bool notHunmarc() const;
};

// Splits `data` into records and reads each one; a malformed record is skipped with its reason
// and reading goes on at the next record terminator. Line breaks, blanks, NUL and DOS end-of-file
// bytes between records are passed over. Stops after `maxRecords` records when it is positive.
ReadResult readRecords(QByteArrayView data, int maxRecords = -1);

// Calls `visit` for each record as it is read (the benchmark's way: nothing is kept).
template <typename Visit, typename Skip> void forEachRecord(QByteArrayView data, Visit visit, Skip skip);

// Reads a whole file; `error` gets a Hungarian message when the file cannot be read.
ReadResult readFile(const QString& path, QString* error);

namespace detail {
// The next record's extent from `pos`: its start (after any filler) and end (one past the
// terminator). `reason` is set when the record's length is broken; `end` is then the next
// terminator (or the end of the data); `noLength` tells that the record does not even begin
// with a length. Returns false when only filler is left.
bool nextExtent(QByteArrayView data, qsizetype pos, qsizetype* start, qsizetype* end, QString* reason, bool* noLength);
} // namespace detail

template <typename Visit, typename Skip> void forEachRecord(QByteArrayView data, Visit visit, Skip skip)
{
    qsizetype pos = 0;
    int number = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    QString reason;
    bool noLength = false;
    while (detail::nextExtent(data, pos, &start, &end, &reason, &noLength)) {
        ++number;
        if (!reason.isEmpty()) {
            skip(Skipped { number, start, noLength, reason });
        } else {
            ParseResult parsed = parseRecord(data.sliced(start, end - start));
            if (parsed.ok) {
                parsed.record.number = number;
                parsed.record.offset = start;
                if (!visit(std::move(parsed.record)))
                    return;
            } else {
                skip(Skipped { number, start, parsed.notHunmarc, parsed.error });
            }
        }
        pos = end;
    }
}

} // namespace zentar::catalogue::marc
