#include "platform/pdf/win_ansi.h"

#include <gtest/gtest.h>

namespace tav::pdf {
namespace {

struct Case {
    const char* text;  // UTF-8
    QByteArray bytes;
};

TEST(WinAnsi, EncodesWindows1252NotLatin1) {
    const Case cases[] = {
        {"abc", "abc"},
        {"é à ç É", "\xE9 \xE0 \xE7 \xC9"},
        {"—", "\x97"},
        {"•", "\x95"},
        {"’", "\x92"},
        {"œ Œ", "\x9C \x8C"},
        {"€", "\x80"},
        {"…", "\x85"},
        {"°", "\xB0"},
        {"·", "\xB7"},
        {"1\u202F000",
         "1\xA0"
         "000"},  // French grouping space keeps the number on one line
        {"a\tb", "a b"},
        {"a\r\nb", "a\nb"},
        {"✂", "?"},
        {"日本", "??"},
        {"🏫", "?"},
        {"e\u0301", "\xE9"},  // decomposed accent is composed first
        {"🗣️", "?"},     // the variation selector does not add a second mark
    };
    for (const Case& c : cases) EXPECT_EQ(encodeWinAnsi(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(WinAnsi, LettersOutsideTheSetPrintAsTheirBaseLetter) {
    const Case cases[] = {
        // Pulaar, Wolof, Hausa: hooked letters have no decomposition, they have a base letter.
        {"Ɓuubu Ŋaari Ɗiallo", "Buubu Naari Diallo"},
        {"ŋ ɓ ɗ ƴ Ŋ Ɓ Ɗ Ƴ ƙ Ƙ ɲ Ɲ", "n b d y N B D Y k K n N"},
        {"ɛ Ɛ ɔ Ɔ ə Ə", "e E o O e E"},
        {"đ Đ ł Ł ħ ı", "d D l L h i"},
        // Marks that Windows-1252 lacks are dropped from letters it lacks.
        {"ā ğ ć ş ţ ń ő ű ē ī ū ǹ", "a g c s t n o u e i u n"},
        {"Ā Ğ Ć Ş Ţ Ń Ő", "A G C S T N O"},
        {"ệ ỳ ẽ", "e y e"},
        {"ﬁ", "fi"},
        {"Kaʼi", "Ka\x92i"},
        // Letters the set holds keep their accents.
        {"é ï ñ ç Ü", "\xE9 \xEF \xF1 \xE7 \xDC"},
        // No base letter at all: "?".
        {"✂ 日 ∑ Ω", "? ? ? ?"},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeWinAnsi(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(WinAnsi, DecodesEveryAssignedHighByte) {
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F) continue;  // DEL
        const char32_t c = decodeWinAnsi(static_cast<unsigned char>(b));
        if (c == U'?' && b != '?') continue;  // unassigned
        EXPECT_EQ(encodeWinAnsi(QString::fromUcs4(&c, 1)), QByteArray(1, static_cast<char>(b))) << b;
    }
}

}  // namespace
}  // namespace tav::pdf
