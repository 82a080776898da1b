#include "platform/pdf/painter.h"

#include "platform/pdf/drawing_log.h"
#include "platform/pdf/font_metrics.h"
#include "platform/pdf/image.h"
#include "platform/pdf/win_ansi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tav::pdf {

namespace {

constexpr double kKappa = 0.5522847498;  // control distance of a quarter circle drawn with one Bézier

HPDF_Image writeImage(HPDF_Doc doc, const QImage& source) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    std::vector<HPDF_BYTE> pixels(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb.constScanLine(y);
        std::copy(line, line + w * 3, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 3);
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, pixels.data(), w, h, HPDF_CS_DEVICE_RGB, 8);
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

DrawnItem shape(DrawnItem::Kind kind, double x, double y, double w, double h, const Color& color,
                double lineWidth = 0) {
    DrawnItem item;
    item.kind = kind;
    item.x = x;
    item.y = y;
    item.width = w;
    item.height = h;
    item.color = color;
    item.lineWidth = lineWidth;
    return item;
}

DrawnItem textItem(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style, double wordSpacing) {
    DrawnItem item;
    item.kind = DrawnItem::Kind::text;
    const Font font = style.font();
    const auto spaces = std::count(winAnsi.begin(), winAnsi.end(), ' ');
    item.x = x;
    item.y = baseline - FontMetrics::ascent(font, style.size);
    item.width =
        FontMetrics::width(font, winAnsi, style.size, style.letterSpacing) + wordSpacing * static_cast<double>(spaces);
    item.height = FontMetrics::lineHeight(font, style.size);
    item.color = style.color;
    for (const char c : winAnsi) {
        const char32_t u = decodeWinAnsi(static_cast<unsigned char>(c));
        item.text += QString::fromUcs4(&u, 1);
    }
    item.fontSize = style.size;
    item.bold = style.bold;
    return item;
}

}  // namespace

Painter::Painter(PdfResources& resources, HPDF_Page page, double pageHeight)
    : m_res(resources), m_page(page), m_pageHeight(pageHeight) {}

Painter::~Painter() = default;

void Painter::finish() {
    if (m_inText) {
        HPDF_Page_EndText(m_page);
        m_inText = false;
    }
    while (m_saved > 0) restore();
}

void Painter::graphicsMode() {
    if (m_inText) {
        HPDF_Page_EndText(m_page);
        m_inText = false;
    }
}

void Painter::setFill(const Color& c) {
    if (m_hasFill && m_fill == c) return;
    HPDF_Page_SetRGBFill(m_page, c.r, c.g, c.b);
    m_fill = c;
    m_hasFill = true;
}

void Painter::setStroke(const Color& c) {
    if (m_hasStroke && m_stroke == c) return;
    HPDF_Page_SetRGBStroke(m_page, c.r, c.g, c.b);
    m_stroke = c;
    m_hasStroke = true;
}

void Painter::setLineWidth(double w) {
    if (m_lineWidth == w) return;
    HPDF_Page_SetLineWidth(m_page, w);
    m_lineWidth = w;
}

void Painter::forgetState() {
    m_hasFill = m_hasStroke = false;
    m_lineWidth = -1;
    m_font = nullptr;
    m_fontSize = 0;
    // After a restore the spacings are those saved, whatever was set since: set them again.
    m_charSpace = std::numeric_limits<double>::quiet_NaN();
    m_wordSpace = std::numeric_limits<double>::quiet_NaN();
}

void Painter::roundRectPath(double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    if (r <= 0) {
        HPDF_Page_Rectangle(m_page, x, py(y + h), w, h);
        return;
    }
    const double k = r * kKappa;
    const double left = x, right = x + w, top = py(y), bottom = py(y + h);
    HPDF_Page_MoveTo(m_page, left + r, bottom);
    HPDF_Page_LineTo(m_page, right - r, bottom);
    HPDF_Page_CurveTo(m_page, right - r + k, bottom, right, bottom + r - k, right, bottom + r);
    HPDF_Page_LineTo(m_page, right, top - r);
    HPDF_Page_CurveTo(m_page, right, top - r + k, right - r + k, top, right - r, top);
    HPDF_Page_LineTo(m_page, left + r, top);
    HPDF_Page_CurveTo(m_page, left + r - k, top, left, top - r + k, left, top - r);
    HPDF_Page_LineTo(m_page, left, bottom + r);
    HPDF_Page_CurveTo(m_page, left, bottom + r - k, left + r - k, bottom, left + r, bottom);
    HPDF_Page_ClosePath(m_page);
}

void Painter::fillRect(double x, double y, double w, double h, const Color& color, double radius) {
    if (w <= 0 || h <= 0) return;
    if (DrawingLog::active()) report(shape(DrawnItem::Kind::fill, x, y, w, h, color));
    graphicsMode();
    setFill(color);
    roundRectPath(x, y, w, h, radius);
    HPDF_Page_Fill(m_page);
}

void Painter::strokeRect(double x, double y, double w, double h, const Color& color, double lineWidth, double radius) {
    if (w <= 0 || h <= 0 || lineWidth <= 0) return;
    if (DrawingLog::active()) report(shape(DrawnItem::Kind::stroke, x, y, w, h, color, lineWidth));
    graphicsMode();
    setStroke(color);
    setLineWidth(lineWidth);
    // The stroke is centred on the path: draw it inside the box so borders do not spill out.
    const double in = lineWidth / 2;
    roundRectPath(x + in, y + in, std::max(0.0, w - lineWidth), std::max(0.0, h - lineWidth),
                  std::max(0.0, radius - in));
    HPDF_Page_Stroke(m_page);
}

void Painter::line(double x1, double y1, double x2, double y2, const Color& color, double lineWidth) {
    if (lineWidth <= 0) return;
    if (DrawingLog::active()) report(shape(DrawnItem::Kind::line, x1, y1, x2 - x1, y2 - y1, color, lineWidth));
    graphicsMode();
    setStroke(color);
    setLineWidth(lineWidth);
    HPDF_Page_MoveTo(m_page, x1, py(y1));
    HPDF_Page_LineTo(m_page, x2, py(y2));
    HPDF_Page_Stroke(m_page);
}

void Painter::text(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style, double wordSpacing) {
    if (winAnsi.isEmpty() || style.size <= 0) return;
    if (DrawingLog::active()) report(textItem(x, baseline, winAnsi, style, wordSpacing));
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

void Painter::image(const Image& picture, double x, double y, double w, double h, double opacity) {
    if (w <= 0 || h <= 0 || opacity <= 0) return;
    if (DrawingLog::active()) report(shape(DrawnItem::Kind::image, x, y, w, h, kBlack));
    graphicsMode();
    HPDF_Image object = m_res.images.value(picture.key(), nullptr);
    if (!object) {
        object = writeImage(m_res.doc, picture.image());
        if (!object) return;  // the writer's error handler has recorded why
        m_res.images.insert(picture.key(), object);
    }
    const bool translucent = opacity < 1;
    if (translucent) {
        const int key = static_cast<int>(std::lround(opacity * 1000));
        HPDF_ExtGState state = m_res.opacities.value(key, nullptr);
        if (!state) {
            state = HPDF_CreateExtGState(m_res.doc);
            if (!state) return;
            HPDF_ExtGState_SetAlphaFill(state, static_cast<HPDF_REAL>(opacity));
            HPDF_ExtGState_SetAlphaStroke(state, static_cast<HPDF_REAL>(opacity));
            m_res.opacities.insert(key, state);
        }
        HPDF_Page_GSave(m_page);
        HPDF_Page_SetExtGState(m_page, state);
    }
    HPDF_Page_DrawImage(m_page, object, x, py(y + h), w, h);
    if (translucent) {
        HPDF_Page_GRestore(m_page);
        forgetState();
    }
}

void Painter::moveTo(double x, double y) {
    m_path.push_back({'m', {x, y}});
}

void Painter::lineTo(double x, double y) {
    m_path.push_back({'l', {x, y}});
}

void Painter::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    m_path.push_back({'c', {x1, y1, x2, y2, x3, y3}});
}

void Painter::circle(double cx, double cy, double r) {
    m_path.push_back({'o', {cx, cy, r}});
}

void Painter::closePath() {
    m_path.push_back({'z', {}});
}

void Painter::report(DrawnItem item) const {
    DrawingLog* log = DrawingLog::active();
    if (!log) return;
    if (!m_clips.empty()) {
        const Clip& c = m_clips.back();
        // A line's extent may run backwards.
        const double left = std::min(item.x, item.right()), right = std::max(item.x, item.right());
        const double top = std::min(item.y, item.bottom()), bottom = std::max(item.y, item.bottom());
        const double eps = 1e-6;
        item.cut = left < c.x - eps || top < c.y - eps || right > c.x + c.w + eps || bottom > c.y + c.h + eps;
    }
    log->add(std::move(item));
}

void Painter::logPath(bool fill, const Color& color, double lineWidth) const {
    if (!DrawingLog::active() || m_path.empty()) return;
    double left = kInfinity, top = kInfinity, right = -kInfinity, bottom = -kInfinity;
    auto cover = [&](double x, double y, double r = 0) {
        left = std::min(left, x - r);
        right = std::max(right, x + r);
        top = std::min(top, y - r);
        bottom = std::max(bottom, y + r);
    };
    for (const PathOp& op : m_path) {
        const double* v = op.v;
        if (op.kind == 'm' || op.kind == 'l') cover(v[0], v[1]);
        if (op.kind == 'c') {
            for (int i = 0; i < 6; i += 2) cover(v[i], v[i + 1]);
        }
        if (op.kind == 'o') cover(v[0], v[1], v[2]);
    }
    if (left > right) return;
    report(shape(fill ? DrawnItem::Kind::fill : DrawnItem::Kind::stroke, left, top, right - left, bottom - top, color,
                 fill ? 0 : lineWidth));
}

void Painter::emitPath() {
    for (const PathOp& op : m_path) {
        const double* v = op.v;
        switch (op.kind) {
            case 'm':
                HPDF_Page_MoveTo(m_page, v[0], py(v[1]));
                break;
            case 'l':
                HPDF_Page_LineTo(m_page, v[0], py(v[1]));
                break;
            case 'c':
                HPDF_Page_CurveTo(m_page, v[0], py(v[1]), v[2], py(v[3]), v[4], py(v[5]));
                break;
            case 'o':
                HPDF_Page_Circle(m_page, v[0], py(v[1]), v[2]);
                break;
            case 'z':
                HPDF_Page_ClosePath(m_page);
                break;
        }
    }
    m_path.clear();
}

void Painter::fillPath(const Color& color) {
    if (m_path.empty()) return;
    logPath(true, color, 0);
    graphicsMode();
    setFill(color);
    emitPath();
    HPDF_Page_Fill(m_page);
}

void Painter::strokePath(const Color& color, double lineWidth) {
    if (m_path.empty()) return;
    logPath(false, color, lineWidth);
    graphicsMode();
    setStroke(color);
    setLineWidth(lineWidth);
    emitPath();
    HPDF_Page_Stroke(m_page);
}

void Painter::clip(double x, double y, double w, double h) {
    graphicsMode();
    HPDF_Page_GSave(m_page);
    ++m_saved;
    // What stays visible is the intersection with any clip already in force.
    Clip visible{x, y, w, h};
    if (!m_clips.empty()) {
        const Clip& outer = m_clips.back();
        const double left = std::max(x, outer.x), top = std::max(y, outer.y);
        const double right = std::min(x + w, outer.x + outer.w), bottom = std::min(y + h, outer.y + outer.h);
        visible = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    m_clips.push_back(visible);
    HPDF_Page_Rectangle(m_page, x, py(y + h), w, h);
    HPDF_Page_Clip(m_page);
    HPDF_Page_EndPath(m_page);
}

void Painter::restore() {
    if (m_saved == 0) return;
    graphicsMode();
    HPDF_Page_GRestore(m_page);
    --m_saved;
    m_clips.pop_back();
    forgetState();
}

}  // namespace tav::pdf
