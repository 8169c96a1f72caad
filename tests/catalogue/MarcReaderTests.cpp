/*
 * Tests the MARC reader end to end: fromMarc8 and fromUtf8 turn MARC-8 and UTF-8 bytes into
 * composed Unicode, readRecords splits ISO 2709 bytes into records or skips with reasons, and
 * readFile does the same from a path. Synthetic records come from the builder header, so each test
 * controls the exact bytes, leader position 9 and the entry map. Real and broken files come from
 * the shared data directory, and those tests are skipped when it is absent. Each ReadResult is
 * checked for both its records and its skipped list, whose entries carry 1-based record numbers.
 */
#include "MarcRecordBuilder.h"
#include "catalogue/MarcReader.h"
#include "catalogue/MarcText.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zentar::catalogue::marc;
namespace build = zentar::test::marc;

namespace {

// Returns an empty array both when the shared data directory is unknown and when the file cannot
// be opened, so callers only test for emptiness and REQUIRE_SHARED_DATA turns that into a skip.
QByteArray readShared(const QString& relative)
{
    const QString dir = zentar::test::sharedDataDir();
    if (dir.isEmpty())
        return {};
    QFile file(dir + QStringLiteral("/marc/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Skips the calling test when the shared file came back empty, which covers both a missing
// directory and a missing file.
#define REQUIRE_SHARED_DATA(bytes)                                                                                     \
    if ((bytes).isEmpty())                                                                                             \
    GTEST_SKIP() << "../shared/data/marc is absent"

// Walks every field tagged tag in field order and returns the first non-empty first(code), or an
// empty string when none has one; a field whose first(code) is empty does not hide a later field's
// value.
QString text(const Record& r, const char* tag, char code)
{
    for (const Field* f : r.fieldsWith(QString::fromLatin1(tag)))
        if (!f->first(code).isEmpty())
            return f->first(code);
    return {};
}

} // namespace

TEST(MarcText, ConvertsTheDiacriticsOfTheImportTableAndEveryOtherAnselLetter)
{
    // marc8 holds the raw MARC-8 bytes; unicode holds the UTF-8 source text they must decode to.
    struct Case {
        QByteArray marc8;
        const char* unicode;
    };
    // Literals are split after hex escapes because a C++ \x escape takes in every following hex
    // digit, so "\xE2a" would be one character instead of the acute byte and the letter a; the
    // compiler joins the pieces into one array.
    const Case cases[] = {
        // The acute, diaeresis and double acute letters of the Hungarian alphabet.
        { "\xE2"
          "a\xE2"
          "A\xE2"
          "e\xE2"
          "E\xE2"
          "i\xE2"
          "I\xE2"
          "o\xE2"
          "O\xE2"
          "u\xE2"
          "U",
            "áÁéÉíÍóÓúÚ" },
        { "\xE8o\xE8O\xE8u\xE8U", "öÖüÜ" },
        { "\xEEo\xEEO\xEEu\xEEU", "őŐűŰ" },
        { "M\xEEuvelts\xE2"
          "eg \xE2"
          "es hagyom\xE2"
          "any",
            "Műveltség és hagyomány" },
        { "Sz\xEEucs, L\xE2"
          "aszl\xE2o",
            "Szűcs, László" },
        // Other European names: caron, ring, cedilla, ogonek, special letters.
        { "Dvo\xE9r\xE2"
          "ak",
            "Dvořák" },
        { "\xE9"
          "Capek",
            "Čapek" },
        { "\xA1\xE2od\xE2z", "Łódź" },
        { "\xEA"
          "Angstr\xE8om",
            "Ångström" },
        { "Fran\xF0"
          "cais",
            "Français" },
        { "\xF1"
          "a",
            "ą" },
        { "K\xB2"
          "benhavn \xB5 \xC7 \xC3",
            "København æ ß ©" },
        // Two diacritics on one letter (a stack), and a letter Unicode has no single character for.
        { "\xE3\xF2"
          "a",
            "ậ" },
        { "\xE2"
          "b",
            "b\xCC\x81" },
        // A diacritic at the very end has no letter: it is kept.
        { "x\xE2", "x\xCC\x81" },
        // Bytes no rule covers pass through as their Windows-1250 letter; controls are dropped.
        { "a\xD0"
          "b",
            "aĐb" },
        { "a\x01\x88"
          "b\x89",
            "ab" },
        // Escape sequences: subscript, superscript and Greek symbols, back to ASCII.
        { "H\x1B"
          "b2\x1B"
          "sO",
            "H₂O" },
        { "x\x1Bp2\x1B(B", "x²" },
        { "\x1Bg"
          "a\x1Bs",
            "α" },
        // A stray escape is dropped.
        { "a\x1B", "a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unicode);
        // Both sides are compared in Normalization Form C, so a stack of diacritics or a letter
        // with no precomposed character must decode to the same canonical sequence, e.g. "\xE2"
        // "b" to b followed by U+0301.
        EXPECT_EQ(fromMarc8(c.marc8), QString::fromUtf8(c.unicode).normalized(QString::NormalizationForm_C));
    }
}

TEST(MarcText, Utf8IsComposedAndItsValidityTold)
{
    // Decomposed "é" and "ő" as the Library of Congress writes them.
    EXPECT_EQ(fromUtf8("Sze\xCC\x81p o\xCC\x8B"), QStringLiteral("Szép ő"));
    // The second call must reset the flag to false for plain ASCII, so isValidUtf8 writes the flag
    // on every call instead of only raising it.
    bool multibyte = false;
    EXPECT_TRUE(isValidUtf8("M\xC5\xB1", &multibyte));
    EXPECT_TRUE(multibyte);
    EXPECT_TRUE(isValidUtf8("plain", &multibyte));
    EXPECT_FALSE(multibyte);
    // Each rejected input breaks a different UTF-8 rule: a lead byte followed by ASCII, a lone
    // lead byte at the end, an overlong encoding, an encoded surrogate, a code point above
    // U+10FFFF, and a byte that never appears in UTF-8; the flag pointer is left out here.
    for (const QByteArray& bad : { QByteArray("\xE2"
                                              "a"),
             QByteArray("\xC5"), QByteArray("\xC0\x80"), QByteArray("\xED\xA0\x80"), QByteArray("\xF4\x90\x80\x80"),
             QByteArray("\xFF") })
        EXPECT_FALSE(isValidUtf8(bad)) << bad.toHex().constData();
}

TEST(MarcReader, ReadsFieldsSubfieldsAndIndicators)
{
    // The 100 field's "1 " gives ind1 '1' and a blank ind2; the 001 control field has no
    // indicators, and its text lands in data instead of in subfields.
    const QByteArray bytes = build::record({ { "001", "HU123" },
        { "100",
            "1 $aSz\xEEucs, L\xE2"
            "aszl\xE2o" },
        { "245", "10$aF\xEEoc\xE2im$bAlc\xE2im$AParallel$BOther" } });
    const ReadResult read = readRecords(bytes);
    ASSERT_EQ(read.records.size(), 1u);
    ASSERT_TRUE(read.skipped.empty());
    const Record& r = read.records.front();
    // Leader position 9 is blank and the bytes are not valid UTF-8, so the record is read as
    // MARC-8.
    EXPECT_FALSE(r.utf8);
    ASSERT_EQ(r.fields.size(), 3u);
    EXPECT_EQ(r.fields[0].data, QStringLiteral("HU123"));
    EXPECT_EQ(r.fields[1].ind1, '1');
    EXPECT_EQ(r.fields[1].ind2, ' ');
    EXPECT_EQ(text(r, "100", 'a'), QStringLiteral("Szűcs, László"));
    // Subfield codes are case-sensitive: $A and $B are the parallel title and its subtitle.
    EXPECT_EQ(text(r, "245", 'a'), QStringLiteral("Főcím"));
    EXPECT_EQ(text(r, "245", 'b'), QStringLiteral("Alcím"));
    EXPECT_EQ(text(r, "245", 'A'), QStringLiteral("Parallel"));
    EXPECT_EQ(text(r, "245", 'B'), QStringLiteral("Other"));
}

TEST(MarcReader, ChoosesTheCharacterSetByLeaderAndBytes)
{
    // Leader position 9 "a": UTF-8; but bytes that are no UTF-8 are MARC-8 all the same; and
    // UTF-8 under a blank position 9 is read as UTF-8.
    const QByteArray utf8 = "10$aM\xC5\xB1veltse\xCC\x81g";
    const QByteArray marc8 = "10$aM\xEEuvelts\xE2"
                             "eg";
    // Each pair holds leader position 9 and field content; all four combinations must give the
    // same title, so when the flag and the bytes disagree the bytes decide, and the UTF-8 e
    // followed by a combining acute must come out composed.
    for (const auto& [leader9, content] : { std::pair { 'a', utf8 }, { ' ', marc8 }, { 'a', marc8 }, { ' ', utf8 } }) {
        const ReadResult read = readRecords(build::record({ { "245", content } }, leader9));
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(text(read.records.front(), "245", 'a'), QStringLiteral("Műveltség"));
    }
}

TEST(MarcReader, MalformedRecordsAreSkippedWithTheirReasonAndReadingGoesOn)
{
    const QByteArray good = build::record({ { "245", "10$aJó" } });
    QByteArray pastEnd = build::record({ { "245", "10$aCím" } });
    // The directory starts at byte 24, right after the leader, and each entry is a 3-byte tag
    // followed by a 4-digit field length, so offset 27 is where that length begins.
    pastEnd.replace(24 + 3, 4, "0099"); // the field's length points past the record's end
    QByteArray badDigits = build::record({ { "245", "10$aCím" } });
    badDigits.replace(24 + 3, 4, "00x9");
    QByteArray noFieldEnd = build::record({ { "245", "10$aCím" } });
    // The last byte is the record terminator, so size minus 2 is the end-of-field byte of the only
    // field.
    noFieldEnd[noFieldEnd.size() - 2] = 'X'; // the field terminator overwritten
    QByteArray badDirectory = build::record({ { "245", "10$aCím" } });
    // Offset 30 is the last length digit; removing it leaves an 11-byte entry, and the leader
    // length is rewritten to the new size so that only the directory is at fault.
    badDirectory.remove(30, 1); // 11-character directory entry
    badDirectory.replace(0, 5, QByteArray::number(badDirectory.size()).rightJustified(5, '0'));
    QByteArray wrongLength = build::record({ { "245", "10$aCím" } });
    // The leader now claims 40 bytes, which does not match the length of the record that was
    // built.
    wrongLength.replace(0, 5, "00040");
    // The 1E and 1D bytes are the same field and record terminators the builder writes, placed
    // here inside the subfield text.
    QByteArray embedded = build::record({ { "245", "10$aC\x1E\x1Dím" } });
    // Built with entry map 3700 instead of the builder's default 4500.
    const QByteArray notHunmarc = build::record({ { "245", "10$aCím" } }, ' ', "3700");

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each reason column is a fragment that the skip reason must contain; the empty fragment of
    // the embedded-terminator case matches any reason, so for that case only the skip itself is
    // checked.
    const Case cases[] = {
        { "field past the end", pastEnd, "túlnyúlik" },
        { "length not a number", badDigits, "nem szám" },
        { "field without terminator", noFieldEnd, "nincs mezőhatároló" },
        { "directory not a multiple of 12", badDirectory, "nem osztható 12-vel" },
        { "leader length does not match", wrongLength, "nem egyezik" },
        { "terminators inside a field", embedded, "" },
        { "leader without 450", notHunmarc, "„450”" },
        { "garbage", QByteArray("\xFF\xFE garbage \x1F\x1E\x1D"), "nem rekordhosszal" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The CR LF between the bad record and the good one must be passed over, and records are
        // numbered from 1 in input order with skipped ones counted, so the good record is number
        // 2.
        const ReadResult read = readRecords(c.bytes + "\r\n" + good);
        ASSERT_EQ(read.skipped.size(), 1u);
        EXPECT_EQ(read.skipped.front().number, 1);
        EXPECT_TRUE(read.skipped.front().reason.contains(QString::fromUtf8(c.reason)))
            << read.skipped.front().reason.toStdString();
        ASSERT_EQ(read.records.size(), 1u) << "the good record after it";
        EXPECT_EQ(read.records.front().number, 2);
        EXPECT_EQ(text(read.records.front(), "245", 'a'), QStringLiteral("Jó"));
    }
    // notHunmarc() is true when the non-HUNMARC record comes first and false when a good record
    // comes before it.
    EXPECT_TRUE(readRecords(notHunmarc + good).notHunmarc());
    EXPECT_FALSE(readRecords(good + notHunmarc).notHunmarc());
}

TEST(MarcReader, TruncatedAndEmptyInputNeverReadsPastTheBuffer)
{
    const QByteArray good = build::record({ { "100", "1 $aNév" }, { "245", "10$aCím$bAlcím" } });
    // Every prefix of a record: a reason, never a record and never a crash (the sanitizer
    // build watches the reads).
    for (qsizetype n = 1; n < good.size(); ++n) {
        // Every prefix from 1 byte up to one byte short of the whole record must give exactly one
        // skip and no record; the view covers exactly n bytes, so any read past them falls outside
        // the data the reader was given.
        const QByteArray cut = good.first(n);
        const ReadResult read = readRecords(QByteArrayView(cut.constData(), n));
        EXPECT_TRUE(read.records.empty()) << n;
        EXPECT_EQ(read.skipped.size(), 1u) << n;
    }
    // Empty input and input made only of line breaks hold no record and count as not HUNMARC.
    EXPECT_TRUE(readRecords(QByteArray()).notHunmarc());
    EXPECT_TRUE(readRecords(QByteArray("\r\n\r\n")).notHunmarc());
    // A whole record is followed by a copy missing its last 10 bytes: the first is kept and the
    // cut one is reported as truncated.
    const ReadResult truncated = readRecords(good + good.first(good.size() - 10));
    EXPECT_EQ(truncated.records.size(), 1u);
    ASSERT_EQ(truncated.skipped.size(), 1u);
    EXPECT_TRUE(truncated.skipped.front().reason.startsWith(QStringLiteral("csonka rekord")));
}

TEST(MarcReader, HungarianRecordsOfARealFile)
{
    const QByteArray bytes = readShared(QStringLiteral("uva_hungarian_3recs.mrc"));
    REQUIRE_SHARED_DATA(bytes);
    const ReadResult read = readRecords(bytes);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_TRUE(read.skipped.empty());
    EXPECT_EQ(text(read.records[0], "760", 't'), QStringLiteral("Műveltség és hagyomány"));
    EXPECT_EQ(text(read.records[1], "240", 'a'), QStringLiteral("Felső-itáliai quattrocento festmények."));
    // A record can have several 700 fields, so the name may sit in any of them.
    bool found = false;
    for (const Field* f : read.records[2].fieldsWith(QStringLiteral("700")))
        found = found || f->first('a') == QStringLiteral("Szűcs, László.");
    EXPECT_TRUE(found);
}

TEST(MarcReader, Marc8AndUtf8FilesOfTheSameRecordsGiveTheSameText)
{
    const QByteArray marc8 = readShared(QStringLiteral("marc4j_brkrtest_marc8.mrc"));
    const QByteArray utf8 = readShared(QStringLiteral("marc4j_brkrtest_utf8.mrc"));
    REQUIRE_SHARED_DATA(marc8);
    const ReadResult a = readRecords(marc8);
    const ReadResult b = readRecords(utf8);
    ASSERT_EQ(a.records.size(), 8u);
    ASSERT_EQ(b.records.size(), 8u);
    int compared = 0;
    for (size_t r = 0; r < 8; ++r) {
        EXPECT_FALSE(a.records[r].utf8);
        EXPECT_TRUE(b.records[r].utf8);
        // 066 names the MARC-8 character sets: it exists only in the MARC-8 file.
        std::vector<const Field*> fa, fb;
        // Fields are compared in order after 066 is dropped from both sides, so every other field
        // must line up one to one.
        for (const Field& f : a.records[r].fields)
            if (f.tag != QLatin1String("066"))
                fa.push_back(&f);
        for (const Field& f : b.records[r].fields)
            if (f.tag != QLatin1String("066"))
                fb.push_back(&f);
        ASSERT_EQ(fa.size(), fb.size()) << "record " << r + 1;
        for (size_t i = 0; i < fa.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("record %1 field %2").arg(r + 1).arg(fa[i]->tag).toStdString());
            EXPECT_EQ(fa[i]->tag, fb[i]->tag);
            EXPECT_EQ(fa[i]->data, fb[i]->data);
            ASSERT_EQ(fa[i]->subfields.size(), fb[i]->subfields.size());
            for (size_t s = 0; s < fa[i]->subfields.size(); ++s) {
                EXPECT_EQ(fa[i]->subfields[s].code, fb[i]->subfields[s].code);
                EXPECT_EQ(fa[i]->subfields[s].value, fb[i]->subfields[s].value);
                ++compared;
            }
        }
    }
    // Guards against a pass with nothing checked: more than 100 subfield pairs must actually have
    // been compared.
    EXPECT_GT(compared, 100);
}

TEST(MarcReader, EveryMalformedFileGivesReasonsNeverACrash)
{
    const QString dir = zentar::test::sharedDataDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    // Records read and records skipped with a reason. The files read whole are well-formed on
    // purpose (control cases) or carry faults the reader passes over soundly: filler or DOS
    // end-of-file bytes between records, an odd indicator, a broken escape sequence, UTF-8
    // without its leader flag, MARC-8 under a UTF-8 flag.
    struct Case {
        const char* file;
        int records;
        int skipped;
    };
    const Case cases[] = {
        { "marc4j_008008027.mrc", 18, 1 },
        { "marc4j_bad_leaders_10_11.mrc", 0, 1 },
        { "marc4j_bad_oversize_field_bad_directory.mrc", 4, 1 },
        { "marc4j_bad_too_long_plus_2.mrc", 1, 2 },
        { "marc4j_error.mrc", 0, 1 },
        { "marc4j_unordered-directory-entries.mrc", 1, 0 },
        { "marcperl_baddir.usmarc", 0, 1 },
        { "marcperl_badind.usmarc", 1, 0 },
        { "marcperl_badldr.usmarc", 6, 2 },
        { "marcperl_camel.usmarc", 10, 0 },
        { "marcperl_cameleof.usmarc", 10, 0 },
        { "marcperl_filler.usmarc", 3, 0 },
        { "mrrctestbed_bad_directory.mrc", 1, 4 },
        { "mrrctestbed_embedded_terminators.mrc", 0, 3 },
        { "mrrctestbed_garbage.mrc", 0, 1 },
        { "mrrctestbed_invalid_lengths.mrc", 1, 3 },
        { "mrrctestbed_missing_terminators.mrc", 1, 2 },
        { "mrrctestbed_truncated_leader.mrc", 0, 2 },
        { "pymarc_bad_indicator.dat", 1, 0 },
        { "pymarc_bad_marc8_escape.dat", 1, 0 },
        { "pymarc_bad_records.mrc", 6, 2 },
        { "pymarc_bad_subfield_code.dat", 0, 1 },
        { "pymarc_marc8.dat", 1, 0 },
        { "pymarc_utf8_invalid.mrc", 1, 0 },
        { "pymarc_utf8_without_leader_flag.dat", 1, 0 },
        { "rubymarc_marc8_accented_chars_leader_a.marc", 1, 0 },
        { "yaz_marc4_bad_leader.marc", 0, 1 },
    };
    // The directory must hold exactly as many files as there are cases, so a file added to the
    // edge set fails this test until its expected counts are listed.
    EXPECT_EQ(QDir(dir + QStringLiteral("/marc/edge")).entryList(QDir::Files).size(), qsizetype(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        const ReadResult read = readFile(dir + QStringLiteral("/marc/edge/") + QLatin1String(c.file), &error);
        // An empty error string means the file itself was opened and read; faults inside the file
        // show up only as skips.
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(int(read.records.size()), c.records);
        // On a mismatch the skipped lines are printed, showing which records were dropped and why.
        EXPECT_EQ(int(read.skipped.size()), c.skipped) << read.skippedLines().join('\n').toStdString();
        for (const Skipped& s : read.skipped)
            EXPECT_FALSE(s.reason.isEmpty());
    }
    // The letters of the last two: MARC-8 under a UTF-8 flag and UTF-8 without one.
    const ReadResult ruby
        = readFile(dir + QStringLiteral("/marc/edge/rubymarc_marc8_accented_chars_leader_a.marc"), nullptr);
    // The file's leader flags UTF-8, yet the record is marked as not UTF-8 because its bytes are
    // MARC-8.
    ASSERT_EQ(ruby.records.size(), 1u);
    EXPECT_FALSE(ruby.records.front().utf8);
}
