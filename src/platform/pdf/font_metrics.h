#pragma once

#include "platform/pdf/text_style.h"

#include <QByteArrayView>

#include <array>

namespace tav::pdf {

// Glyph widths and vertical extent of the standard Helvetica pair in WinAnsiEncoding, read
// once from libharu so that what the layout measures is exactly what the writer draws.
class FontMetrics {
public:
    // Advance of one byte, in thousandths of the font size.
    static int advance(Font font, unsigned char byte);
    // The advances of all 256 bytes, for measuring many runs.
    static const std::array<int, 256>& advances(Font font);
    // Width of a run of encoded bytes; letter spacing counts between glyphs, not after the last.
    static double width(Font font, QByteArrayView bytes, double size, double letterSpacing = 0);
    // The sum of the advances of a run, in thousandths of the size (width() without spacing).
    static long units(Font font, QByteArrayView bytes);

    // A line reaches from the top of the font's tallest glyph ("É", "Å") to the bottom of its
    // lowest ("ç", "g"): the font's bounding box, not its capital height, so that stacked or
    // wrapped lines never touch. ascent() is the distance from the top of a line to its baseline.
    static double ascent(Font font, double size);
    static double descent(Font font, double size);
    static double lineHeight(Font font, double size) { return ascent(font, size) + descent(font, size); }
};

}  // namespace tav::pdf
