/*
 * Splits a byte buffer into ISO 2709 records and parses each one into fields and subfields.
 * nextExtent finds where a record starts and ends: it trusts the five-digit leader length when
 * that length ends on a record terminator, and otherwise runs to the next terminator and gives a
 * reason. forEachRecord passes each clean extent to parseRecord, which checks the leader, walks
 * the directory entries against the data area and decodes the text as UTF-8 or MARC-8, one choice
 * per record. readRecords and readFile collect the results into records and skipped entries.
 */
#include "catalogue/MarcReader.h"

#include "catalogue/MarcText.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <cstring>

namespace zentar::catalogue::marc {

namespace {

constexpr qsizetype LeaderLength = 24;
constexpr qsizetype EntryLength = 12;

bool isFiller(char c)
{
    // These are the bytes passed over between records; 0x1A is the DOS end-of-file byte.
    return c == 0 || c == '\n' || c == '\r' || c == 0x1A || c == ' ';
}

// The number written with `count` digits at `p`; -1 when a character is not a digit.
qsizetype digits(const char* p, int count)
{
    qsizetype value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

qsizetype find(QByteArrayView bytes, qsizetype from, qsizetype to, char c)
{
    // The result is the position in bytes of the first c in [from, to), or -1; an empty or
    // reversed range gives -1 without calling memchr.
    if (from >= to)
        return -1;
    const void* hit = std::memchr(bytes.data() + from, c, size_t(to - from));
    return hit ? static_cast<const char*>(hit) - bytes.data() : -1;
}

ParseResult failure(const QString& error, bool notHunmarc = false)
{
    ParseResult r;
    r.error = error;
    r.notHunmarc = notHunmarc;
    return r;
}

QString tagText(const char* p)
{
    // A file uses a few dozen tags over and over: each is made once per thread and then shared
    // (a copy of a QString costs no allocation).
    thread_local QHash<quint32, QString> made;
    // The key packs the three tag bytes, so each distinct byte triple has its own entry. A byte
    // outside printable ASCII shows as "?" in the tag text.
    const quint32 key = quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16;
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    QString tag;
    for (int i = 0; i < 3; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        tag += (b >= 0x20 && b < 0x7F) ? QChar(b) : QChar(u'?');
    }
    // The cache stops growing at 4096 tags; past that, each new tag is built again on every use.
    if (made.size() < 4096)
        made.insert(key, tag);
    return tag;
}

} // namespace

QString Field::first(char code) const
{
    for (const Subfield& s : subfields)
        if (s.code == code)
            return s.value;
    return {};
}

std::vector<const Field*> Record::fieldsWith(const QString& tag) const
{
    std::vector<const Field*> out;
    for (const Field& f : fields)
        if (f.tag == tag)
            out.push_back(&f);
    return out;
}

ParseResult parseRecord(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    // The smallest acceptable record is the 24-byte leader plus the terminator: 25 bytes.
    if (n < LeaderLength + 1)
        return failure(QStringLiteral("csonka rekord: rövidebb a 24 karakteres rekordfejnél"));
    if (bytes[n - 1] != RecordTerminator)
        return failure(QStringLiteral("hiányzik a rekordvég jel"));
    const char* p = bytes.data();
    // This is the only check that sets notHunmarc, which lets ReadResult::notHunmarc tell a file
    // in another format from a damaged one.
    if (std::memcmp(p + 20, "450", 3) != 0)
        return failure(QStringLiteral("a rekordfej 20–22. karaktere nem „450”"), true);

    const qsizetype dataEnd = n - 1; // the record terminator
    // The directory ends at the first field terminator after the leader.
    const qsizetype directoryEnd = find(bytes, LeaderLength, dataEnd, FieldTerminator);
    if (directoryEnd < 0)
        return failure(QStringLiteral("hiányzik a mutató (directory) végét jelző mezőhatároló"));
    const qsizetype directoryLength = directoryEnd - LeaderLength;
    // Example: three entries take 36 bytes, so the terminator sits at 60 and the data area begins
    // at 61.
    if (directoryLength % EntryLength != 0)
        return failure(QStringLiteral("a mutató (directory) hossza (%1) nem osztható 12-vel").arg(directoryLength));
    // The base of the data area comes from the directory's end, not from the leader; every start
    // in an entry counts from it.
    const qsizetype base = directoryEnd + 1;
    const qsizetype dataLength = dataEnd - base;

    ParseResult result;
    Record& record = result.record;
    record.leader = QByteArray(p, LeaderLength);
    // Leader position 9 "a" announces UTF-8; a record whose bytes are not UTF-8 is read as
    // MARC-8 all the same, and UTF-8 bytes under a blank position 9 are read as UTF-8 (MARC-8
    // text never forms valid multi-byte UTF-8 sequences in practice: a diacritic byte is
    // followed by a plain letter).
    const QByteArrayView dataArea = bytes.sliced(base, dataLength);
    bool multibyte = false;
    const bool validUtf8 = isValidUtf8(dataArea, &multibyte);
    // The whole data area is judged once, so all fields of a record share one decoding.
    record.utf8 = p[9] == 'a' ? validUtf8 : (validUtf8 && multibyte);
    auto decode = [&record](QByteArrayView text) { return record.utf8 ? fromUtf8(text) : fromMarc8(text); };

    const qsizetype entries = directoryLength / EntryLength;
    record.fields.reserve(size_t(entries));
    for (qsizetype e = 0; e < entries; ++e) {
        const char* entry = p + LeaderLength + e * EntryLength;
        const QString tag = tagText(entry);
        // Example: the entry "245008700120" gives tag 245, length 87 and start 120.
        const qsizetype length = digits(entry + 3, 4);
        const qsizetype start = digits(entry + 7, 5);
        if (length < 0 || start < 0)
            return failure(QStringLiteral("a(z) %1 mező hossza vagy kezdete nem szám a mutatóban").arg(tag));
        if (length == 0)
            return failure(QStringLiteral("a(z) %1 mező hossza 0 a mutatóban").arg(tag));
        // Together with the terminator check and the slices below, this keeps every read inside
        // bytes.
        if (start + length > dataLength)
            return failure(QStringLiteral("a(z) %1 mező túlnyúlik a rekord végén").arg(tag));
        const qsizetype fieldStart = base + start;
        const qsizetype last = fieldStart + length - 1;
        // The length includes the field's own terminator, which must be its last byte; content
        // leaves it out.
        if (p[last] != FieldTerminator)
            return failure(QStringLiteral("a(z) %1 mező végén nincs mezőhatároló").arg(tag));
        const QByteArrayView content = bytes.sliced(fieldStart, length - 1);
        if (find(content, 0, content.size(), FieldTerminator) >= 0
            || find(content, 0, content.size(), RecordTerminator) >= 0)
            return failure(QStringLiteral("a(z) %1 mező belsejében mező- vagy rekordhatároló áll").arg(tag));

        Field field;
        field.tag = tag;
        // The control test uses the raw entry bytes, which agree with Field::isControl on the tag
        // text.
        if (entry[0] == '0' && entry[1] == '0') {
            field.data = decode(content);
        } else {
            // Two indicators before the first delimiter (missing ones count as blanks).
            qsizetype firstDelimiter = find(content, 0, content.size(), Delimiter);
            if (firstDelimiter < 0)
                firstDelimiter = content.size();
            // Example: "10" followed by a delimiter gives indicators 1 and 0; a field that begins
            // with the delimiter keeps both blanks; any bytes between the second indicator and the
            // first delimiter are dropped.
            if (firstDelimiter > 0)
                field.ind1 = content[0];
            if (firstDelimiter > 1)
                field.ind2 = content[1];
            field.subfields.reserve(4); // most fields have a few: no growing one at a time
            qsizetype pos = firstDelimiter;
            while (pos < content.size()) {
                qsizetype next = find(content, pos + 1, content.size(), Delimiter);
                if (next < 0)
                    next = content.size();
                // A delimiter with no code after it, whether doubled or at the end, makes no
                // subfield; a code with nothing after it makes a subfield with an empty value.
                if (next - pos > 1) {
                    Subfield sub;
                    sub.code = content[pos + 1];
                    sub.value = decode(content.sliced(pos + 2, next - pos - 2));
                    field.subfields.push_back(std::move(sub));
                }
                pos = next;
            }
        }
        record.fields.push_back(std::move(field));
    }
    result.ok = true;
    return result;
}

namespace detail {

bool nextExtent(QByteArrayView data, qsizetype pos, qsizetype* start, qsizetype* end, QString* reason, bool* noLength)
{
    reason->clear();
    *noLength = false;
    const qsizetype n = data.size();
    while (pos < n && isFiller(data[pos]))
        ++pos;
    if (pos >= n)
        return false;
    *start = pos;
    const qsizetype remaining = n - pos;
    const qsizetype length = remaining >= 5 ? digits(data.data() + pos, 5) : -1;
    // Example: "00030" at position 100 with a record terminator at 129 gives end 130. A length of
    // 24 or less cannot hold a leader and a terminator, so it counts as broken.
    if (length > LeaderLength && length <= remaining && data[pos + length - 1] == RecordTerminator) {
        *end = pos + length;
        return true;
    }
    // The stated length is broken: the record runs to the next terminator, where the next one
    // may begin.
    const qsizetype terminator = find(data, pos, n, RecordTerminator);
    *end = terminator >= 0 ? terminator + 1 : n;
    *noLength = length < 0;
    // Even with a reason the function returns true, so the caller numbers and skips the record and
    // goes on from end.
    if (length < 0)
        *reason = QStringLiteral("a rekordfej nem rekordhosszal kezdődik");
    else if (terminator < 0 && length > remaining)
        *reason = QStringLiteral("csonka rekord: a rekordfej szerint %1 bájt, a fileban csak %2 bájt van hátra")
                      .arg(length)
                      .arg(remaining);
    else if (terminator < 0)
        *reason = QStringLiteral("hiányzik a rekordvég jel");
    else
        *reason = QStringLiteral("a rekordfejben álló hossz (%1) nem egyezik a rekord hosszával (%2)")
                      .arg(length)
                      .arg(terminator + 1 - pos);
    return true;
}

} // namespace detail

ReadResult readRecords(QByteArrayView data, int maxRecords)
{
    ReadResult result;
    forEachRecord(
        data,
        [&](Record&& record) {
            result.records.push_back(std::move(record));
            // Returning false ends the reading once maxRecords records are kept; skipped records
            // do not count toward the limit.
            return maxRecords <= 0 || int(result.records.size()) < maxRecords;
        },
        [&](Skipped&& skipped) { result.skipped.push_back(std::move(skipped)); });
    return result;
}

QStringList ReadResult::skippedLines() const
{
    QStringList lines;
    for (const Skipped& s : skipped)
        lines << QStringLiteral("%1. rekord (%2. bájt): %3").arg(s.number).arg(s.offset).arg(s.reason);
    return lines;
}

bool ReadResult::notHunmarc() const
{
    // A file with no record at all counts as not HUNMARC. Only the first record decides otherwise,
    // and a first record that does not begin with a length counts too, since forEachRecord passes
    // noLength as notHunmarc.
    if (records.empty() && skipped.empty())
        return true;
    return !skipped.empty() && skipped.front().number == 1 && skipped.front().notHunmarc;
}

ReadResult readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("A file nem olvasható: %1\n%2").arg(path, file.errorString());
        return {};
    }
    // The whole file is read into memory and kept while its records are parsed; error may be null,
    // and it is cleared on success.
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("A file nem olvasható: %1\n%2").arg(path, file.errorString());
        return {};
    }
    if (error)
        error->clear();
    return readRecords(data);
}

} // namespace zentar::catalogue::marc
