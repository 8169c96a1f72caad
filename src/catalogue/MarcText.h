#pragma once

#include <QByteArrayView>
#include <QString>

// The character sets of MARC records, turned into the database's Unicode.
namespace zentar::catalogue::marc {

// MARC-8 text: ASCII with the ANSEL extended Latin set in the upper half. A combining diacritic
// stands before its base letter (0xE2 'a' = á, 0xEE 'o' = ő, 0xE8 'u' = ü); every such pair
// (or stack of diacritics) is composed into precomposed Unicode where Unicode has the letter
// (NFC), otherwise the base letter keeps its combining marks. ANSEL special letters (Ł, Ø, æ,
// ß, ...) map to theirs. The escape sequences of the subscript, superscript and Greek-symbol
// sets are honoured; characters of other scripts and bytes no rule covers pass through (an
// unknown high byte as its Windows-1250 letter, as the import has always kept it). Control
// bytes and the non-filing markers 0x88 / 0x89 are dropped.
QString fromMarc8(QByteArrayView bytes);

// UTF-8 text in composed form (NFC); invalid sequences become U+FFFD.
QString fromUtf8(QByteArrayView bytes);

// True when `bytes` is well-formed UTF-8; `multibyte` tells whether any character needed more
// than one byte.
bool isValidUtf8(QByteArrayView bytes, bool* multibyte = nullptr);

} // namespace zentar::catalogue::marc
