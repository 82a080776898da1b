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

TEST(TextLayout, TruncatesToOneLineWithEllipsis) {
    const TextStyle style{.size = 10, .bold = true};
    const QByteArray text = encodeWinAnsi("Mathématiques appliquées et sciences");
    const double width = FontMetrics::width(Font::helveticaBold, "Mathématiques", 10);
    const auto lines = TextLayout::wrap(text, style, width, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].bytes.endsWith('\x85'));
    EXPECT_LE(lines[0].width, width + 1e-6);
    EXPECT_TRUE(text.startsWith(lines[0].bytes.chopped(1)));

    // A text that fits is left whole.
    EXPECT_EQ(TextLayout::wrap("Court", style, 200, 1)[0].bytes, QByteArray("Court"));
    // Two lines at most: the second ends with the ellipsis.
    const auto two = TextLayout::wrap("un deux trois quatre cinq six sept", style, 60, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[1].bytes.endsWith('\x85'));
}

}  // namespace
}  // namespace tav::pdf
