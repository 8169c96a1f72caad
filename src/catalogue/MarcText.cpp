#include "catalogue/MarcText.h"

#include "platform/Windows1250.h"

#include <array>

namespace zentar::catalogue::marc {

namespace {

constexpr char Escape = 0x1B;
constexpr char16_t SecondHalf = 0xFFFF; // a mark that is dropped

// ANSEL (extended Latin, the upper half of MARC-8), 0xA1..0xFE: the Unicode character of each
// byte, 0 where the set has none. Bytes from 0xE0 on are combining diacritics.
constexpr std::array<char16_t, 0x5E> kAnsel = [] {
    std::array<char16_t, 0x5E> t {};
    auto set = [&t](unsigned byte, char16_t c) { t[byte - 0xA1] = c; };
    set(0xA1, u'\u0141'); // Ł
    set(0xA2, u'\u00D8'); // Ø
    set(0xA3, u'\u0110'); // Đ
    set(0xA4, u'\u00DE'); // Þ
    set(0xA5, u'\u00C6'); // Æ
    set(0xA6, u'\u0152'); // Œ
    set(0xA7, u'\u02B9'); // soft sign
    set(0xA8, u'\u00B7'); // middle dot
    set(0xA9, u'\u266D'); // flat
    set(0xAA, u'\u00AE'); // registered
    set(0xAB, u'\u00B1'); // plus-minus
    set(0xAC, u'\u01A0'); // Ơ
    set(0xAD, u'\u01AF'); // Ư
    set(0xAE, u'\u02BC'); // alif
    set(0xB0, u'\u02BB'); // ayn
    set(0xB1, u'\u0142'); // ł
    set(0xB2, u'\u00F8'); // ø
    set(0xB3, u'\u0111'); // đ
    set(0xB4, u'\u00FE'); // þ
    set(0xB5, u'\u00E6'); // æ
    set(0xB6, u'\u0153'); // œ
    set(0xB7, u'\u02BA'); // hard sign
    set(0xB8, u'\u0131'); // dotless i
    set(0xB9, u'\u00A3'); // pound
    set(0xBA, u'\u00F0'); // ð
    set(0xBC, u'\u01A1'); // ơ
    set(0xBD, u'\u01B0'); // ư
    set(0xC0, u'\u00B0'); // degree
    set(0xC1, u'\u2113'); // script l
    set(0xC2, u'\u2117'); // sound recording copyright
    set(0xC3, u'\u00A9'); // copyright
    set(0xC4, u'\u266F'); // sharp
    set(0xC5, u'\u00BF'); // inverted question mark
    set(0xC6, u'\u00A1'); // inverted exclamation mark
    set(0xC7, u'\u00DF'); // ß
    set(0xC8, u'\u20AC'); // euro
    // Combining diacritics, written before the base letter.
    set(0xE0, u'\u0309'); // hook above
    set(0xE1, u'\u0300'); // grave
    set(0xE2, u'\u0301'); // acute
    set(0xE3, u'\u0302'); // circumflex
    set(0xE4, u'\u0303'); // tilde
    set(0xE5, u'\u0304'); // macron
    set(0xE6, u'\u0306'); // breve
    set(0xE7, u'\u0307'); // dot above
    set(0xE8, u'\u0308'); // diaeresis
    set(0xE9, u'\u030C'); // caron
    set(0xEA, u'\u030A'); // ring above
    // The two halves of a ligature or double tilde over two letters: Unicode writes one
    // double-width mark after the first letter; the second half has no character of its own.
    set(0xEB, u'\u0361'); // ligature, first half
    set(0xEC, SecondHalf); // ligature, second half
    set(0xED, u'\u0315'); // comma above right
    set(0xEE, u'\u030B'); // double acute
    set(0xEF, u'\u0310'); // candrabindu
    set(0xF0, u'\u0327'); // cedilla
    set(0xF1, u'\u0328'); // ogonek
    set(0xF2, u'\u0323'); // dot below
    set(0xF3, u'\u0324'); // double dot below
    set(0xF4, u'\u0325'); // ring below
    set(0xF5, u'\u0333'); // double underscore
    set(0xF6, u'\u0332'); // underscore
    set(0xF7, u'\u0326'); // comma below
    set(0xF8, u'\u031C'); // right cedilla
    set(0xF9, u'\u032E'); // breve below
    set(0xFA, u'\u0360'); // double tilde, first half
    set(0xFB, SecondHalf); // double tilde, second half
    set(0xFE, u'\u0313'); // comma above
    return t;
}();

// The graphic sets MARC-8 switches G0 to with an escape sequence.
enum class G0 { Ascii, Subscript, Superscript, GreekSymbols, Other };

char16_t subscript(unsigned char b)
{
    if (b >= '0' && b <= '9')
        return char16_t(0x2080 + (b - '0'));
    switch (b) {
    case '(':
        return u'\u208D';
    case ')':
        return u'\u208E';
    case '+':
        return u'\u208A';
    case '-':
        return u'\u208B';
    default:
        return b;
    }
}

char16_t superscript(unsigned char b)
{
    switch (b) {
    case '0':
        return u'\u2070';
    case '1':
        return u'\u00B9';
    case '2':
        return u'\u00B2';
    case '3':
        return u'\u00B3';
    case '(':
        return u'\u207D';
    case ')':
        return u'\u207E';
    case '+':
        return u'\u207A';
    case '-':
        return u'\u207B';
    default:
        return (b >= '4' && b <= '9') ? char16_t(0x2074 + (b - '4')) : char16_t(b);
    }
}

char16_t greekSymbol(unsigned char b)
{
    switch (b) {
    case 'a':
        return u'\u03B1';
    case 'b':
        return u'\u03B2';
    case 'c':
        return u'\u03B3';
    default:
        return b;
    }
}

// An upper-half byte no rule covers: the Windows-1250 letter of the byte.
char16_t passThrough(unsigned char b)
{
    static const QString table = [] {
        QByteArray bytes;
        for (int i = 0x80; i <= 0xFF; ++i)
            bytes.append(char(i));
        return platform::decodeWindows1250(bytes);
    }();
    return table.at(b - 0x80).unicode();
}

bool plainAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F)
            return false;
    }
    return true;
}

} // namespace

QString fromMarc8(QByteArrayView bytes)
{
    if (plainAscii(bytes))
        return QString::fromLatin1(bytes);

    // Every character written comes from at least one byte: the text fits in as many characters
    // as there are bytes, written straight into the string.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* w = begin;
    constexpr int MaxMarks = 8;
    char16_t marks[MaxMarks];
    int pendingMarks = 0;
    bool combining = false;
    G0 g0 = G0::Ascii;
    bool g1Ansel = true;

    auto put = [&](char16_t c) {
        *w++ = c;
        for (int m = 0; m < pendingMarks; ++m)
            *w++ = marks[m];
        pendingMarks = 0;
    };

    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == Escape) {
            // ESC g / b / p / s: the technique sets; ESC [$] ( , ) - F: a set into G0 or G1.
            if (i + 1 >= n)
                break;
            const char next = bytes[i + 1];
            if (next == 'g' || next == 'b' || next == 'p' || next == 's') {
                g0 = next == 'g'  ? G0::GreekSymbols
                    : next == 'b' ? G0::Subscript
                    : next == 'p' ? G0::Superscript
                                  : G0::Ascii;
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            const bool multibyte = bytes[j] == '$';
            if (multibyte)
                ++j;
            char which = '(';
            if (j < n && (bytes[j] == '(' || bytes[j] == ',' || bytes[j] == ')' || bytes[j] == '-'))
                which = bytes[j++];
            else if (!multibyte)
                continue; // a stray escape: dropped, the bytes after it are read as text
            if (j >= n)
                break;
            const char final = bytes[j];
            if (which == '(' || which == ',')
                g0 = (!multibyte && (final == 'B' || final == 's')) ? G0::Ascii : G0::Other;
            else
                g1Ansel = !multibyte && final == 'E';
            i = j;
            continue;
        }
        if (b < 0x20 || b == 0x7F)
            continue;
        if (b < 0x80) {
            switch (g0) {
            case G0::Subscript:
                put(subscript(b));
                break;
            case G0::Superscript:
                put(superscript(b));
                break;
            case G0::GreekSymbols:
                put(greekSymbol(b));
                break;
            default:
                put(b);
                break;
            }
            continue;
        }
        if (b == 0x88 || b == 0x89)
            continue;
        if (b == 0x8D || b == 0x8E) {
            put(b == 0x8D ? u'\u200D' : u'\u200C');
            continue;
        }
        const char16_t ansel = (g1Ansel && b >= 0xA1 && b <= 0xFE) ? kAnsel[b - 0xA1] : 0;
        if (ansel == 0) {
            put(passThrough(b));
        } else if (ansel == SecondHalf) {
            continue;
        } else if (b >= 0xE0) {
            combining = true;
            if (pendingMarks == MaxMarks) {
                // An absurd pile of diacritics: the oldest ones go out on their own.
                for (int m = 0; m < pendingMarks; ++m)
                    *w++ = marks[m];
                pendingMarks = 0;
            }
            marks[pendingMarks++] = ansel;
        } else {
            put(ansel);
        }
    }
    // Diacritics at the very end have no letter to go with: they are kept as they are.
    for (int m = 0; m < pendingMarks; ++m)
        *w++ = marks[m];
    out.truncate(w - begin);
    return combining ? out.normalized(QString::NormalizationForm_C) : out;
}

bool isValidUtf8(QByteArrayView bytes, bool* multibyte)
{
    bool wide = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        char32_t c;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, c = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        wide = true;
        i += extra + 1;
    }
    if (multibyte)
        *multibyte = wide;
    return true;
}

QString fromUtf8(QByteArrayView bytes)
{
    if (plainAscii(bytes))
        return QString::fromLatin1(bytes);
    QString text = QString::fromUtf8(bytes);
    // Control characters have no place in a catalogue field.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace zentar::catalogue::marc
