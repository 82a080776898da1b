#pragma once

#include "platform/pdf/text_layout.h"
#include "platform/pdf/widget.h"

#include <QString>

namespace tav::pdf {

// Styled text, wrapped to the width it is given. Its width is that of its longest line
// (or all the width offered, for justified text and when constraints ask for more);
// lines are aligned within that width.
class TextBlock : public Widget {
public:
    TextBlock(const QString& text, const TextStyle& style, TextAlign align = TextAlign::left, int maxLines = 0);

    void paint(Painter& painter, Point at) const override;
    const std::vector<TextLine>& lines() const { return m_lines; }

protected:
    Size performLayout(const Constraints& constraints) override;

private:
    QByteArray m_bytes;
    TextStyle m_style;
    TextAlign m_align;
    int m_maxLines;
    std::vector<TextLine> m_lines;
};

}  // namespace tav::pdf
