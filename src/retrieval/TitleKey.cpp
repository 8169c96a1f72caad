/*
 * Builds Hungarian collation keys for record titles with ICU and stores them beside the titles in
 * konyv_sorrend. A collator for each thread turns a title into an ICU sort key, after
 * comparableText has cut its trailing blanks. titleSortKey keeps the first kTitleKeyBytes bytes of
 * that key and writes them as upper-case hex. fillTitleKeys reads every row whose key is null,
 * then writes the keys in one transaction through a guarded update.
 */
#include "retrieval/TitleKey.h"

#include "db/Prepared.h"

#include <QSqlQuery>

#include <unicode/ucol.h>

#include <vector>

namespace zentar::retrieval {

namespace {

// The collator QCollator makes for hu_HU with case-sensitive comparison: normalisation on,
// the default strength, no numeric ordering, punctuation not ignored.
class HungarianCollator {
public:
    HungarianCollator()
    {
        UErrorCode status = U_ZERO_ERROR;
        // If ucol_open fails, collator_ stays null and key() falls back to the text's UTF-8 bytes,
        // so keys are still produced but compare in byte order.
        collator_ = ucol_open("hu_HU", &status);
        if (U_FAILURE(status)) {
            collator_ = nullptr;
            return;
        }
        // The status is reset so that a warning left by ucol_open does not carry into the
        // attribute calls.
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
        ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~HungarianCollator()
    {
        if (collator_)
            ucol_close(collator_);
    }
    HungarianCollator(const HungarianCollator&) = delete;
    HungarianCollator& operator=(const HungarianCollator&) = delete;

    // The whole key without its closing zero byte.
    QByteArray key(const QString& text) const
    {
        if (!collator_)
            return text.toUtf8();
        const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
        // First guess: 64 bytes plus 4 per UTF-16 unit, so a 10-character title gets 104 bytes.
        // ucol_getSortKey returns the length it needs, and a larger result triggers a second call
        // with exactly that size.
        std::vector<uint8_t> buffer(std::size_t(64 + text.size() * 4));
        int32_t size = ucol_getSortKey(collator_, chars, int32_t(text.size()), buffer.data(), int32_t(buffer.size()));
        if (size > int32_t(buffer.size())) {
            buffer.resize(std::size_t(size));
            size = ucol_getSortKey(collator_, chars, int32_t(text.size()), buffer.data(), int32_t(buffer.size()));
        }
        // The length ICU reports counts the terminating zero byte, which is dropped here; std::max
        // keeps a zero or negative result from becoming a negative array length.
        if (size > 0 && buffer[std::size_t(size - 1)] == 0)
            --size;
        return QByteArray(reinterpret_cast<const char*>(buffer.data()), std::max(0, size));
    }

private:
    UCollator* collator_ = nullptr;
};

} // namespace

QString comparableText(const QVariant& value)
{
    QString text = value.toString();
    qsizetype end = text.size();
    // Only U+0020 spaces at the end are removed; leading blanks and tabs stay, so "Egri  " becomes
    // "Egri".
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

QString titleSortKey(const QVariant& title)
{
    // Null or invalid titles get the empty key, so they sort before every non-empty key.
    if (title.isNull() || !title.isValid())
        return QStringLiteral("");
    // Opened once per thread on the first call and reused, so a large fill does not reopen the
    // collator for each title.
    thread_local const HungarianCollator collator;
    // The byte limit is applied before hex encoding: a 150-byte key keeps 100 bytes, which become
    // 200 hex characters.
    return QString::fromLatin1(collator.key(comparableText(title)).left(kTitleKeyBytes).toHex().toUpper());
}

int fillTitleKeys(db::Connection& db)
{
    struct Missing {
        int id;
        QVariant title;
    };
    std::vector<Missing> missing;
    {
        // All missing rows are read and the query is closed before the transaction starts, so the
        // writes do not run while this result set is still being read.
        QSqlQuery query = db.exec(QStringLiteral("select id, fc from konyv_sorrend where fc_kulcs is null"));
        while (query.next())
            missing.push_back({ query.value(0).toInt(), query.value(1) });
    }
    // Nothing missing means no transaction is opened.
    if (missing.empty())
        return 0;
    db::Transaction transaction(db);
    // The title read above must still be the row's: a row rewritten meanwhile is left for next time.
    db::Prepared write(db,
        QStringLiteral("update konyv_sorrend set fc_kulcs = ? where id = ? and fc_kulcs is null "
                       "and fc is not distinct from ?"));
    // The title read earlier is passed again as the guard value; "is not distinct from" also
    // matches a null fc, so rows with null titles still receive the empty key.
    for (const Missing& m : missing)
        write.run({ titleSortKey(m.title), m.id, m.title });
    transaction.commit();
    // Counts every row read as missing, whether or not its guarded update matched.
    return int(missing.size());
}

} // namespace zentar::retrieval
