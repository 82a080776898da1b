/*
 * Measures and paints a TextBlock. performLayout wraps the encoded bytes through TextLayout::wrap
 * and keeps the lines, and paint places each of them from its top edge using the same line height,
 * so layout must run before paint.
 */
#include "platform/pdf/text_block.h"

#include "platform/pdf/font_metrics.h"
#include "platform/pdf/painter.h"
#include "platform/pdf/win_ansi.h"

#include <algorithm>

namespace tav::pdf {

TextBlock::TextBlock(const QString& text, const TextStyle& style, TextAlign align, int maxLines)
    : m_bytes(encodeWinAnsi(text)), m_style(style), m_align(align), m_maxLines(maxLines) {}

Size TextBlock::performLayout(const Constraints& c) {
    m_lines = TextLayout::wrap(m_bytes, m_style, c.maxWidth, m_maxLines);
    double width = 0;
    for (const TextLine& line : m_lines) width = std::max(width, line.width);
    // Only justified text of several lines claims the whole width, since a single line is never
    // stretched.
    if (m_align == TextAlign::justify && m_lines.size() > 1 && c.boundedWidth()) width = c.maxWidth;
    const double lineHeight = FontMetrics::lineHeight(m_style.font(), m_style.size);
    const double n = static_cast<double>(m_lines.size());
    // Example: 3 lines, line height 12, lineSpacing 2 give 3 × 12 + 2 × 2 = 40 points.
    return {std::max(width, c.minWidth), n * lineHeight + std::max(0.0, n - 1) * m_style.lineSpacing};
}

void TextBlock::paint(Painter& painter, Point at) const {
    const double width = size().width;
    const double lineHeight = FontMetrics::lineHeight(m_style.font(), m_style.size);
    const double ascent = FontMetrics::ascent(m_style.font(), m_style.size);
    double top = at.y;
    for (const TextLine& line : m_lines) {
        double x = at.x;
        double wordSpacing = 0;
        switch (m_align) {
            case TextAlign::left:
                break;
            case TextAlign::center:
                x += (width - line.width) / 2;
                break;
            case TextAlign::right:
                x += width - line.width;
                break;
            case TextAlign::justify: {
                const auto spaces = std::count(line.bytes.begin(), line.bytes.end(), ' ');
                // The last line of a paragraph is not wrapped and stays natural. Example: width
                // 200, a line of 180 with 4 spaces gets 5 points more per space.
                if (line.wrapped && spaces > 0) wordSpacing = std::max(0.0, (width - line.width) / spaces);
                break;
            }
        }
        painter.text(x, top + ascent, line.bytes, m_style, wordSpacing);
        top += lineHeight + m_style.lineSpacing;
    }
}

}  // namespace tav::pdf
