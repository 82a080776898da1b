#pragma once

#include "platform/pdf/text_style.h"

#include <QByteArray>

#include <vector>

namespace tav::pdf {

struct TextLine {
    QByteArray bytes;      // WinAnsi bytes of the line
    double width = 0;      // natural width in points
    bool wrapped = false;  // the line was broken by wrapping (so it may be justified)
};

// Breaks encoded text into lines no wider than maxWidth: at '\n', then greedily at spaces;
// a word wider than the line is cut between letters where it overflows and goes on on the
// next line. Spaces inside a line are kept, the spaces at a wrap point are dropped. With
// maxLines > 0 the text stops there and the last line ends with "…" when something was cut
// off. Time is linear in the length of the text, whatever its words.
class TextLayout {
public:
    static std::vector<TextLine> wrap(const QByteArray& bytes, const TextStyle& style, double maxWidth,
                                      int maxLines = 0);
};

}  // namespace tav::pdf
