#include "platform/pdf/text_layout.h"
#include "platform/pdf/font_metrics.h"
#include "platform/pdf/geometry.h"
#include "platform/pdf/win_ansi.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tav::pdf {
namespace {

QStringList texts(const std::vector<TextLine>& lines) {
    QStringList out;
    for (const TextLine& l : lines) out << QString::fromLatin1(l.bytes);
    return out;
}

TEST(FontMetrics, HelveticaWidthsComeFromTheWriter) {
    EXPECT_EQ(FontMetrics::advance(Font::helvetica, 'a'), 556);
    EXPECT_EQ(FontMetrics::advance(Font::helvetica, ' '), 278);
    EXPECT_EQ(FontMetrics::advance(Font::helveticaBold, 'a'), 556);
    EXPECT_EQ(FontMetrics::advance(Font::helveticaBold, 'r'), 389);
    EXPECT_EQ(FontMetrics::advance(Font::helvetica, 0x80), 556);   // €
    EXPECT_EQ(FontMetrics::advance(Font::helvetica, 0x97), 1000);  // —
    EXPECT_DOUBLE_EQ(FontMetrics::width(Font::helvetica, "aa", 10), 11.12);
    EXPECT_DOUBLE_EQ(FontMetrics::width(Font::helvetica, "aa", 10, 2), 13.12);  // spacing between, not after
}

TEST(TextLayout, WrapsAtSpacesAndKeepsInnerSpaces) {
    const TextStyle style{.size = 10};
    const double word = FontMetrics::width(Font::helvetica, "aaaa", 10);
    const double space = FontMetrics::width(Font::helvetica, " ", 10);
    // Two words per line fit exactly.
    auto lines = TextLayout::wrap("aaaa aaaa aaaa aaaa aaaa", style, 2 * word + space);
    EXPECT_EQ(texts(lines), (QStringList{"aaaa aaaa", "aaaa aaaa", "aaaa"}));
    EXPECT_TRUE(lines[0].wrapped);
    EXPECT_FALSE(lines[2].wrapped);

    // Runs of spaces inside a line stay (legends are aligned with them).
    lines = TextLayout::wrap(encodeWinAnsi("P = Présent    A = Absent"), style, kInfinity);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].bytes, QByteArray("P = Pr\xE9sent    A = Absent"));

    // Line breaks are kept, an empty text is one empty line.
    EXPECT_EQ(texts(TextLayout::wrap("a\n\nb", style, 100)), (QStringList{"a", "", "b"}));
    EXPECT_EQ(TextLayout::wrap("", style, 100).size(), 1u);
}

TEST(TextLayout, CutsAWordWiderThanTheLine) {
    const TextStyle style{.size = 10};
    const double three = FontMetrics::width(Font::helvetica, "mmm", 10);
    const auto lines = TextLayout::wrap("mmmmmmmm", style, three);
    EXPECT_EQ(texts(lines), (QStringList{"mmm", "mmm", "mm"}));
    for (const TextLine& l : lines) EXPECT_LE(l.width, three + 1e-6);
}

TEST(FontMetrics, LinesReachFromTheHighestAccentToTheLowestDescender) {
    // Helvetica's bounding box, not its capital height (0.718): "É" rises to 0.931, "ç" goes to -0.225.
    EXPECT_NEAR(FontMetrics::ascent(Font::helvetica, 10), 9.31, 1e-9);
    EXPECT_NEAR(FontMetrics::descent(Font::helvetica, 10), 2.25, 1e-9);
    EXPECT_NEAR(FontMetrics::lineHeight(Font::helvetica, 10), 11.56, 1e-9);
    EXPECT_NEAR(FontMetrics::lineHeight(Font::helveticaBold, 10), 11.9, 1e-9);
}

TEST(TextLayout, AnUnbrokenWordOfSixteenThousandLettersIsCutWhereItOverflows) {
    // As a pupil's name on a receipt: bold 8.5 points in its 192-point cell.
    const TextStyle style{.size = 8.5, .bold = true, .letterSpacing = 0.2};
    const double width = 192.64;
    QByteArray word;
    for (int i = 0; i < 16000; ++i) word.append("AWmil."[i % 6]);
    const auto lines = TextLayout::wrap(word, style, width);
    ASSERT_GT(lines.size(), 100u);
    QByteArray joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        joined += l.bytes;
        EXPECT_LE(l.width, width + 1e-6) << i;
        EXPECT_NEAR(l.width, FontMetrics::width(style.font(), l.bytes, style.size, style.letterSpacing), 1e-6) << i;
        if (i + 1 < lines.size()) {
            // Cut where it overflows: one letter more would not have fitted.
            const QByteArray more = l.bytes + lines[i + 1].bytes.left(1);
            EXPECT_GT(FontMetrics::width(style.font(), more, style.size, style.letterSpacing), width) << i;
        }
    }
    EXPECT_EQ(joined, word);

    // In a sentence, the long word starts on its own line after the words before it.
    const auto mixed = TextLayout::wrap("Nom : " + word.left(400) + " fin", style, width);
    EXPECT_EQ(mixed.front().bytes, QByteArray("Nom :"));
    EXPECT_EQ(mixed.back().bytes.right(4), QByteArray(" fin"));
}

TEST(TextLayout, SpacesThatOverflowAtTheEndAddNoLine) {
    const TextStyle style{.size = 10};
    const double word = FontMetrics::width(Font::helvetica, "aaaa", 10);
    EXPECT_EQ(texts(TextLayout::wrap("aaaa" + QByteArray(40, ' '), style, word + 1)), (QStringList{"aaaa"}));
    EXPECT_EQ(texts(TextLayout::wrap("  aaaa", style, kInfinity)), (QStringList{"  aaaa"}));  // indents stay
}

TEST(TextLayout, TruncatesToOneLineWithEllipsis) {
    const TextStyle style{.size = 10, .bold = true};
    const QByteArray text = encodeWinAnsi("Mathématiques appliquées et sciences");
    const double width = FontMetrics::width(Font::helveticaBold, "Mathématiques", 10);
    const auto lines = TextLayout::wrap(text, style, width, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].bytes.endsWith('\x85'));
    EXPECT_LE(lines[0].width, width + 1e-6);
    EXPECT_TRUE(text.startsWith(lines[0].bytes.chopped(1)));

    // A long text is cut to the width at once, whatever its length.
    const auto huge = TextLayout::wrap(QByteArray(1 << 20, 'x'), style, width, 1);
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_LE(huge[0].width, width + 1e-6);
    EXPECT_TRUE(huge[0].bytes.endsWith('\x85'));

    // A text that fits is left whole.
    EXPECT_EQ(TextLayout::wrap("Court", style, 200, 1)[0].bytes, QByteArray("Court"));
    // Two lines at most: the second ends with the ellipsis.
    const auto two = TextLayout::wrap("un deux trois quatre cinq six sept", style, 60, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[1].bytes.endsWith('\x85'));
}

}  // namespace
}  // namespace tav::pdf
