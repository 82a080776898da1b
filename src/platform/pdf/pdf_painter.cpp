/*
 * Turns the painter's layout-space drawing into libharu page operators, flipping y through py so
 * that layout's top-left origin lands on PDF's bottom-left one. It remembers the fill, stroke,
 * line width, font and spacings last set and skips repeats, and it calls forgetState after each
 * graphics-state restore because those remembered values may no longer hold. Text operators need a
 * text object, so drawText opens one and every other drawing call closes it first through
 * graphicsMode. Image objects and opacity states go into the shared PdfResources, so each is
 * written once per file.
 */
#include "platform/pdf/pdf_painter.h"

#include "platform/pdf/image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tav::pdf {

namespace {

// Rows are copied one at a time because a QImage scan line can be padded beyond w*3 bytes, while
// libharu wants tightly packed RGB.
HPDF_Image writeImage(HPDF_Doc doc, const QImage& source) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    std::vector<HPDF_BYTE> pixels(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb.constScanLine(y);
        std::copy(line, line + w * 3, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 3);
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, pixels.data(), w, h, HPDF_CS_DEVICE_RGB, 8);
    // Pictures without alpha need no mask; if the mask cannot be made, the picture is still
    // returned, opaque.
    if (!image || !source.hasAlphaChannel()) return image;
    // Transparent logos keep their transparency through a soft mask.
    const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
    std::vector<HPDF_BYTE> mask(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = alpha.constScanLine(y);
        std::copy(line, line + w, mask.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    HPDF_Image smask = HPDF_LoadRawImageFromMem(doc, mask.data(), w, h, HPDF_CS_DEVICE_GRAY, 8);
    if (smask) HPDF_Image_AddSMask(image, smask);
    return image;
}

}  // namespace

PdfPainter::PdfPainter(PdfResources& resources, HPDF_Page page, double pageHeight)
    : m_res(resources), m_page(page), m_pageHeight(pageHeight) {}

void PdfPainter::graphicsMode() {
    if (m_inText) {
        HPDF_Page_EndText(m_page);
        m_inText = false;
    }
}

void PdfPainter::setFill(const Color& c) {
    if (m_hasFill && m_fill == c) return;
    HPDF_Page_SetRGBFill(m_page, c.r, c.g, c.b);
    m_fill = c;
    m_hasFill = true;
}

void PdfPainter::setStroke(const Color& c) {
    if (m_hasStroke && m_stroke == c) return;
    HPDF_Page_SetRGBStroke(m_page, c.r, c.g, c.b);
    m_stroke = c;
    m_hasStroke = true;
}

void PdfPainter::setLineWidth(double w) {
    if (m_lineWidth == w) return;
    HPDF_Page_SetLineWidth(m_page, w);
    m_lineWidth = w;
}

void PdfPainter::forgetState() {
    m_hasFill = m_hasStroke = false;
    // -1 matches no positive width, so the next stroke sets its width again.
    m_lineWidth = -1;
    m_font = nullptr;
    m_fontSize = 0;
    // After a restore the spacings are those saved, whatever was set since: set them again.
    m_charSpace = std::numeric_limits<double>::quiet_NaN();
    m_wordSpace = std::numeric_limits<double>::quiet_NaN();
}

void PdfPainter::emitPath(const Path& path) {
    using K = PathOp::Kind;
    for (const PathOp& op : path) {
        const double* v = op.v;
        switch (op.kind) {
            case K::move:
                HPDF_Page_MoveTo(m_page, v[0], py(v[1]));
                break;
            case K::line:
                HPDF_Page_LineTo(m_page, v[0], py(v[1]));
                break;
            case K::curve:
                HPDF_Page_CurveTo(m_page, v[0], py(v[1]), v[2], py(v[3]), v[4], py(v[5]));
                break;
            case K::circle:
                HPDF_Page_Circle(m_page, v[0], py(v[1]), v[2]);
                break;
            case K::rect:
                // A PDF rectangle starts at its lower-left corner, so the layout bottom y+h is
                // flipped: y=10 and h=20 on an 842-point page give 812.
                HPDF_Page_Rectangle(m_page, v[0], py(v[1] + v[3]), v[2], v[3]);
                break;
            case K::close:
                HPDF_Page_ClosePath(m_page);
                break;
        }
    }
}

void PdfPainter::fill(const Path& path, const Color& color) {
    graphicsMode();
    setFill(color);
    emitPath(path);
    HPDF_Page_Fill(m_page);
}

void PdfPainter::stroke(const Path& path, const Color& color, double lineWidth) {
    graphicsMode();
    setStroke(color);
    setLineWidth(lineWidth);
    emitPath(path);
    HPDF_Page_Stroke(m_page);
}

void PdfPainter::drawText(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style,
                          double wordSpacing) {
    // The text object stays open across consecutive drawText calls, so a run of text shares one
    // begin/end pair.
    if (!m_inText) {
        HPDF_Page_BeginText(m_page);
        m_inText = true;
    }
    HPDF_Font font = style.bold ? m_res.bold : m_res.regular;
    if (font != m_font || style.size != m_fontSize) {
        HPDF_Page_SetFontAndSize(m_page, font, style.size);
        m_font = font;
        m_fontSize = style.size;
    }
    if (style.letterSpacing != m_charSpace) {
        HPDF_Page_SetCharSpace(m_page, style.letterSpacing);
        m_charSpace = style.letterSpacing;
    }
    if (wordSpacing != m_wordSpace) {
        HPDF_Page_SetWordSpace(m_page, wordSpacing);
        m_wordSpace = wordSpacing;
    }
    setFill(style.color);
    HPDF_Page_TextOut(m_page, x, py(baseline), winAnsi.constData());
}

void PdfPainter::drawImage(const Image& picture, double x, double y, double w, double h, double opacity) {
    graphicsMode();
    // Copies of one picture share a key, so the pixels are written only the first time any page
    // draws them.
    HPDF_Image object = m_res.images.value(picture.key(), nullptr);
    if (!object) {
        object = writeImage(m_res.doc, picture.image());
        if (!object) return;  // the writer's error handler has recorded why
        m_res.images.insert(picture.key(), object);
    }
    const bool translucent = opacity < 1;
    if (translucent) {
        // Opacity is keyed in thousandths: 0.4 gives 400, and opacities that round to the same
        // thousandth share one state.
        const int key = static_cast<int>(std::lround(opacity * 1000));
        HPDF_ExtGState state = m_res.opacities.value(key, nullptr);
        if (!state) {
            state = HPDF_CreateExtGState(m_res.doc);
            if (!state) return;
            HPDF_ExtGState_SetAlphaFill(state, static_cast<HPDF_REAL>(opacity));
            HPDF_ExtGState_SetAlphaStroke(state, static_cast<HPDF_REAL>(opacity));
            m_res.opacities.insert(key, state);
        }
        // Saving and restoring around the image keeps the opacity from reaching anything drawn
        // after it.
        HPDF_Page_GSave(m_page);
        HPDF_Page_SetExtGState(m_page, state);
    }
    // The image is placed by its lower-left corner, hence the flip of y+h.
    HPDF_Page_DrawImage(m_page, object, x, py(y + h), w, h);
    if (translucent) {
        HPDF_Page_GRestore(m_page);
        // The restore brings back the colours, width and font saved at GSave, so the remembered
        // values are dropped.
        forgetState();
    }
}

void PdfPainter::pushClip(double x, double y, double w, double h) {
    graphicsMode();
    // PDF removes a clip only through a restore, so this save is paired with popClip's GRestore.
    HPDF_Page_GSave(m_page);
    HPDF_Page_Rectangle(m_page, x, py(y + h), w, h);
    HPDF_Page_Clip(m_page);
    // Ends the path without painting it, so the clip rectangle itself leaves no mark.
    HPDF_Page_EndPath(m_page);
}

void PdfPainter::popClip() {
    graphicsMode();
    HPDF_Page_GRestore(m_page);
    forgetState();
}

void PdfPainter::endPage() {
    // Closes any text object still open before the page is ended.
    graphicsMode();
}

}  // namespace tav::pdf
