/*
 * Reads the widths and bounding boxes of Helvetica and Helvetica-Bold from libharu once, through a
 * scratch document, into a function-local static table. Every query is then answered from those
 * tables. If the document or a font cannot be created, its table stays all zero, and every width
 * and height it gives is 0.
 */
#include "platform/pdf/font_metrics.h"

#include <hpdf.h>

#include <array>
#include <cmath>

namespace tav::pdf {

namespace {

using WidthTable = std::array<int, 256>;

struct FaceMetrics {
    WidthTable widths{};
    double top = 0;     // highest point of any glyph, in thousandths of the size
    double bottom = 0;  // lowest point, below the baseline (a positive figure)
};

struct Tables {
    FaceMetrics regular;
    FaceMetrics bold;
};

void fill(HPDF_Doc doc, const char* name, FaceMetrics& face) {
    HPDF_Font font = HPDF_GetFont(doc, name, "WinAnsiEncoding");
    if (!font) return;
    // Bytes below 0x20 keep a width of 0.
    for (int b = 0x20; b < 256; ++b) {
        const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
        face.widths[b] = static_cast<int>(HPDF_Font_TextWidth(font, &byte, 1).width);
    }
    const HPDF_Box box = HPDF_Font_GetBBox(font);
    face.top = box.top;
    // The box's bottom lies below the baseline as a negative value; it is stored as a positive
    // depth.
    face.bottom = std::abs(box.bottom);
}

// The base-14 metrics never change: one scratch document gives them for the whole run.
const Tables& tables() {
    // Built on first use; a function-local static is initialised only once, even across threads.
    static const Tables t = [] {
        Tables result;
        HPDF_Doc doc = HPDF_New(nullptr, nullptr);
        if (doc) {
            fill(doc, "Helvetica", result.regular);
            fill(doc, "Helvetica-Bold", result.bold);
            HPDF_Free(doc);
        }
        return result;
    }();
    return t;
}

const FaceMetrics& face(Font font) {
    return font == Font::helveticaBold ? tables().bold : tables().regular;
}

}  // namespace

int FontMetrics::advance(Font font, unsigned char byte) {
    return face(font).widths[byte];
}

const std::array<int, 256>& FontMetrics::advances(Font font) {
    return face(font).widths;
}

long FontMetrics::units(Font font, QByteArrayView bytes) {
    const WidthTable& table = face(font).widths;
    long units = 0;
    for (const char c : bytes) units += table[static_cast<unsigned char>(c)];
    return units;
}

double FontMetrics::width(Font font, QByteArrayView bytes, double size, double letterSpacing) {
    if (bytes.isEmpty()) return 0;
    // Example: 3 bytes summing 1500 units at size 10 with letter spacing 0.5 give 15 + 2 × 0.5 =
    // 16.
    return units(font, bytes) * size / 1000.0 + letterSpacing * static_cast<double>(bytes.size() - 1);
}

double FontMetrics::ascent(Font font, double size) {
    return size * face(font).top / 1000.0;
}

double FontMetrics::descent(Font font, double size) {
    return size * face(font).bottom / 1000.0;
}

}  // namespace tav::pdf
