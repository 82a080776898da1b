#include "platform/pdf/win_ansi.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>

namespace tav::pdf {

namespace {

// Windows-1252 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighTable = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct BaseLetter {
    char32_t letter;
    char base;
};

// Letters with a hook, a bar or a stroke have no decomposition in Unicode, yet they are
// plain letters of the languages spoken around the school (Pulaar, Wolof, Hausa, Bambara,
// Ewe ...). Sorted by code point.
constexpr std::array<BaseLetter, 44> kBaseLetters{{
    {0x0110, 'D'},    {0x0111, 'd'},    {0x0126, 'H'}, {0x0127, 'h'}, {0x0131, 'i'}, {0x0141, 'L'}, {0x0142, 'l'},
    {0x014A, 'N'},    {0x014B, 'n'},    {0x0166, 'T'}, {0x0167, 't'}, {0x0180, 'b'}, {0x0181, 'B'}, {0x0186, 'O'},
    {0x018A, 'D'},    {0x018E, 'E'},    {0x018F, 'E'}, {0x0190, 'E'}, {0x0197, 'I'}, {0x0198, 'K'}, {0x0199, 'k'},
    {0x019D, 'N'},    {0x01AC, 'T'},    {0x01AD, 't'}, {0x01B2, 'V'}, {0x01B3, 'Y'}, {0x01B4, 'y'}, {0x01DD, 'e'},
    {0x01E4, 'G'},    {0x01E5, 'g'},    {0x0243, 'B'}, {0x0244, 'U'}, {0x0253, 'b'}, {0x0254, 'o'}, {0x0257, 'd'},
    {0x0259, 'e'},    {0x025B, 'e'},    {0x0260, 'g'}, {0x0268, 'i'}, {0x0272, 'n'}, {0x0289, 'u'}, {0x028B, 'v'},
    {0x02BB, '\x91'}, {0x02BC, '\x92'},  // letter apostrophes print as the typographic quotes
}};
static_assert(std::is_sorted(kBaseLetters.begin(), kBaseLetters.end(),
                             [](const BaseLetter& a, const BaseLetter& b) { return a.letter < b.letter; }));

bool isDropped(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F)     // combining marks left over after composition
           || (c >= 0xFE00 && c <= 0xFE0F)  // variation selectors
           || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The byte of a character that Windows-1252 or the table above holds; 0 for none.
char directByte(char32_t c) {
    if (c == '\n') return '\n';
    if (c == '\t') return ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
    if (c < 0x7F || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] != 0 && kHighTable[i] == c) return static_cast<char>(0x80 + i);
    }
    switch (c) {
        case 0x202F:  // narrow no-break space of French number formatting
        case 0x2007:
            return static_cast<char>(0xA0);
        case 0x2009:
        case 0x2002:
        case 0x2003:
            return ' ';
        case 0x2010:
        case 0x2011:
            return '-';
        default:
            break;
    }
    const auto it = std::lower_bound(kBaseLetters.begin(), kBaseLetters.end(), c,
                                     [](const BaseLetter& l, char32_t v) { return l.letter < v; });
    if (it != kBaseLetters.end() && it->letter == c) return it->base;
    return 0;
}

// A character outside the set: its compatibility decomposition without the marks
// ("ā" -> "a", "ﬁ" -> "fi"), when every remaining piece has a byte; else "?".
QByteArray fallback(char32_t c) {
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QByteArray out;
    for (const char32_t d : decomposed.toUcs4()) {
        if (isMark(d) || isDropped(d)) continue;
        const char b = d == c ? 0 : directByte(d);
        if (b == 0 || b == '\n') return QByteArrayLiteral("?");
        out.append(b);
    }
    return out.isEmpty() ? QByteArrayLiteral("?") : out;
}

}  // namespace

QByteArray encodeWinAnsi(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(composed.size());
    for (const char32_t c : composed.toUcs4()) {
        if (isDropped(c) || c == '\r') continue;
        if (const char b = directByte(c); b != 0) {
            out.append(b);
        } else if (c >= 0xA0) {
            out.append(fallback(c));
        }
    }
    return out;
}

char32_t decodeWinAnsi(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t c = kHighTable[byte - 0x80];
        return c == 0 ? U'?' : c;
    }
    return byte;
}

}  // namespace tav::pdf
