#include "platform/pdf/win_ansi.h"

#include <QList>

#include <array>

namespace tav::pdf {

namespace {

// Windows-1252 0x80-0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighTable = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isDropped(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F)     // combining marks left over after composition
           || (c >= 0xFE00 && c <= 0xFE0F)  // variation selectors
           || c == 0x200B || c == 0x200C || c == 0x200D || c == 0xFEFF;
}

char toByte(char32_t c) {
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
            return '?';
    }
}

}  // namespace

QByteArray encodeWinAnsi(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray out;
    out.reserve(composed.size());
    for (const char32_t c : composed.toUcs4()) {
        if (isDropped(c)) continue;
        if (c == '\r') continue;
        const char b = toByte(c);
        if (b != 0) out.append(b);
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
