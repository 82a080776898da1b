/*
 * Checks that wideToUtf8 turns UTF-16 text into UTF-8 through a conversion function it is given,
 * and that applicationArguments drops the program name and converts each remaining argument in
 * place. strictConversion follows a two-call pattern: called with outSize 0 it returns the byte
 * count needed, and called with a buffer it fills it, returning 0 on bad input or too small a
 * buffer. The second test shows that wideToUtf8 calls the conversion twice and gives empty text if
 * either call fails.
 */
#include "rules/arguments.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tav::host {
namespace {

// A conversion with the system's contract: strict UTF-16, the size asked for without an output, 0 on failure
// (invalid UTF-16 or an output too small).
int strictConversion(const char16_t* text, int length, char* out, int outSize) {
    // A negative length means the text ends at a terminator, and the +1 converts that terminating
    // zero too; for example, u"ab" with -1 gives 3 bytes.
    const std::size_t count = length < 0 ? std::char_traits<char16_t>::length(text) + 1 : std::size_t(length);
    std::string utf8;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = text[i];
        // A high surrogate must be followed by a low one. For example, D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, the four-byte case in the tests.
        if (c >= 0xD800 && c <= 0xDBFF) {
            // i + 1 >= count catches a high surrogate in the last position, which the test at the
            // end of the text relies on.
            if (i + 1 >= count || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return 0;
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low surrogate reached here had no high surrogate before it.
            return 0;
        }
        // The branches choose 1 to 4 UTF-8 bytes by code point range. For example, U+00E9 gives
        // 0xC0|3 = C3, then 0x80|0x29 = A9.
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    // With no output buffer, only the size is reported, as wideToUtf8 needs for its first call.
    if (outSize == 0) return int(utf8.size());
    // Nothing is written when the buffer cannot hold the whole result.
    if (int(utf8.size()) > outSize) return 0;
    std::memcpy(out, utf8.data(), utf8.size());
    return int(utf8.size());
}

TEST(WideToUtf8, ConvertsValidTextAndGivesEmptyTextOtherwise) {
    struct Case {
        const char* what;
        std::u16string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", u"premier", "premier"},
        {"accents", u"\u00e9l\u00e8ve", "\xC3\xA9l\xC3\xA8ve"},
        {"a pair of surrogates", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"empty", u"", ""},
        {"a lone high surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", ""},
        {"a lone low surrogate", std::u16string(u"a") + char16_t(0xDC00), ""},
        {"a high surrogate at the end", std::u16string(u"fin") + char16_t(0xDBFF), ""},
    };
    // Streaming c.what names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(wideToUtf8(c.text.c_str(), strictConversion), c.expected) << c.what;
    // A null pointer gives empty text.
    EXPECT_EQ(wideToUtf8(nullptr, strictConversion), "");
}

TEST(WideToUtf8, AConversionThatFailsOnTheSecondCallGivesEmptyText) {
    int calls = 0;
    // The first call, the size query, succeeds. Every later call fails, so the fill step is the
    // one that breaks.
    const Utf8Conversion failsSecond = [&](const char16_t* text, int length, char* out, int outSize) {
        return ++calls == 1 ? strictConversion(text, length, out, outSize) : 0;
    };
    EXPECT_EQ(wideToUtf8(u"texte", failsSecond), "");
    // Two calls prove that the size query and the fill are separate calls.
    EXPECT_EQ(calls, 2);
}

TEST(ApplicationArguments, DropsTheProgramAndKeepsEachArgumentInItsPlace) {
    using Split = std::optional<std::vector<std::u16string>>;
    // A command line that could not be split gives no arguments at all.
    EXPECT_TRUE(applicationArguments(std::nullopt, strictConversion).empty());  // the line could not be split
    // The first element is always the program and is dropped, so a lone program name gives an
    // empty list.
    EXPECT_TRUE(applicationArguments(Split{{u"C:\\Tavelune\\orbanel.exe"}}, strictConversion).empty());

    // `orbanel.exe premier "deux mots"`, as the system splits it: the quotes gone, the space kept.
    EXPECT_EQ(applicationArguments(Split{{u"orbanel.exe", u"premier", u"deux mots"}}, strictConversion),
              (std::vector<std::string>{"premier", "deux mots"}));

    // An argument that is not valid UTF-16 becomes an empty text; the others keep their order.
    const std::u16string broken = std::u16string(u"x") + char16_t(0xD83D) + u"y";
    // The invalid argument and the empty one both become "". Each keeps its position, so later
    // arguments do not shift.
    EXPECT_EQ(applicationArguments(Split{{u"orbanel.exe", u"un", broken, u"", u"\u00e9t\u00e9"}}, strictConversion),
              (std::vector<std::string>{"un", "", "", "\xC3\xA9t\xC3\xA9"}));
}

}  // namespace
}  // namespace tav::host
