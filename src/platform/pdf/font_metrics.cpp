#include "platform/pdf/font_metrics.h"

#include <hpdf.h>

#include <array>

namespace tav::pdf {

namespace {

using WidthTable = std::array<int, 256>;

struct Tables {
    WidthTable regular{};
    WidthTable bold{};
};

void fill(HPDF_Doc doc, const char* name, WidthTable& table) {
    HPDF_Font font = HPDF_GetFont(doc, name, "WinAnsiEncoding");
    if (!font) return;
    for (int b = 0x20; b < 256; ++b) {
        const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
        table[b] = static_cast<int>(HPDF_Font_TextWidth(font, &byte, 1).width);
    }
}

// The base-14 widths never change: one scratch document gives them for the whole run.
const Tables& tables() {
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

}  // namespace

int FontMetrics::advance(Font font, unsigned char byte) {
    const Tables& t = tables();
    return font == Font::helveticaBold ? t.bold[byte] : t.regular[byte];
}

double FontMetrics::width(Font font, QByteArrayView bytes, double size, double letterSpacing) {
    if (bytes.isEmpty()) return 0;
    const WidthTable& table = font == Font::helveticaBold ? tables().bold : tables().regular;
    long units = 0;
    for (const char c : bytes) units += table[static_cast<unsigned char>(c)];
    return units * size / 1000.0 + letterSpacing * static_cast<double>(bytes.size() - 1);
}

}  // namespace tav::pdf
