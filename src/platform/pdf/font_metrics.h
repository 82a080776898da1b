#pragma once

#include "platform/pdf/text_style.h"

#include <QByteArrayView>

namespace tav::pdf {

// Glyph widths of the standard Helvetica pair in WinAnsiEncoding, read once from libharu
// so that what the layout measures is exactly what the writer draws.
class FontMetrics {
public:
    // Advance of one byte, in thousandths of the font size.
    static int advance(Font font, unsigned char byte);
    // Width of a run of encoded bytes; letter spacing counts between glyphs, not after the last.
    static double width(Font font, QByteArrayView bytes, double size, double letterSpacing = 0);
    // Distance from the top of a line to its baseline, and the height of one line.
    static double ascent(double size) { return size * kAscent; }
    static double lineHeight(double size) { return size * (kAscent + kDescent); }

private:
    static constexpr double kAscent = 0.718;
    static constexpr double kDescent = 0.207;
};

}  // namespace tav::pdf
