/*
 * Implements the drawing calls common to every back end. Each public call drops empty input,
 * reports a DrawnItem to the active drawing log, then hands the back end a path or primitive.
 * Rectangles become paths through roundRect, while free paths build up in m_path until fillPath or
 * strokePath emits and clears them. A stack holds the visible area after each clip so logged items
 * can be marked as cut, and finish unwinds that stack before the back end ends the page.
 */
#include "platform/pdf/painter.h"

#include "platform/pdf/font_metrics.h"
#include "platform/pdf/geometry.h"
#include "platform/pdf/win_ansi.h"

#include <algorithm>

namespace tav::pdf {

namespace {

constexpr double kKappa = 0.5522847498;  // control distance of a quarter circle drawn with one Bézier

using Kind = DrawnItem::Kind;

// Builds a log entry for anything described by a box; the line width stays 0 for fills and images.
DrawnItem shape(Kind kind, double x, double y, double w, double h, const Color& color, double lineWidth = 0) {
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

// Logs text by its box: top is the baseline minus the ascent, height is one line, and width is the
// font's advance plus wordSpacing for each space, so 3 spaces at wordSpacing 2 add 6 points.
DrawnItem textItem(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style, double wordSpacing) {
    DrawnItem item;
    item.kind = Kind::text;
    const Font font = style.font();
    const auto spaces = std::count(winAnsi.begin(), winAnsi.end(), ' ');
    item.x = x;
    item.y = baseline - FontMetrics::ascent(font, style.size);
    item.width =
        FontMetrics::width(font, winAnsi, style.size, style.letterSpacing) + wordSpacing * static_cast<double>(spaces);
    item.height = FontMetrics::lineHeight(font, style.size);
    item.color = style.color;
    // The logged text is decoded back from WinAnsi to Unicode one byte at a time.
    for (const char c : winAnsi) {
        const char32_t u = decodeWinAnsi(static_cast<unsigned char>(c));
        item.text += QString::fromUcs4(&u, 1);
    }
    item.fontSize = style.size;
    item.bold = style.bold;
    return item;
}

}  // namespace

Painter::~Painter() = default;

// Counter-clockwise on the page from the end of the bottom left corner, as the PDF files have always had it.
Painter::Path Painter::roundRect(double x, double y, double w, double h, double radius) {
    using K = PathOp::Kind;
    // The radius is limited to half the shorter side: w=10, h=4 and radius=5 give r=2, so the
    // short sides become full half circles.
    const double r = std::min({radius, w / 2, h / 2});
    // A radius of zero or less, or a side of zero or less, gives a plain rectangle op.
    if (r <= 0) return {{K::rect, {x, y, w, h}}};
    const double k = r * kKappa;
    const double left = x, right = x + w, top = y, bottom = y + h;
    return {
        {K::move, {left + r, bottom}},
        {K::line, {right - r, bottom}},
        {K::curve, {right - r + k, bottom, right, bottom - r + k, right, bottom - r}},
        {K::line, {right, top + r}},
        {K::curve, {right, top + r - k, right - r + k, top, right - r, top}},
        {K::line, {left + r, top}},
        {K::curve, {left + r - k, top, left, top + r - k, left, top + r}},
        {K::line, {left, bottom - r}},
        {K::curve, {left, bottom - r + k, left + r - k, bottom, left + r, bottom}},
        {K::close, {}},
    };
}

void Painter::fillRect(double x, double y, double w, double h, const Color& color, double radius) {
    if (w <= 0 || h <= 0) return;
    // The log gets the whole box, without its rounded corners.
    report(shape(Kind::fill, x, y, w, h, color));
    fill(roundRect(x, y, w, h, radius), color);
}

void Painter::strokeRect(double x, double y, double w, double h, const Color& color, double lineWidth, double radius) {
    if (w <= 0 || h <= 0 || lineWidth <= 0) return;
    report(shape(Kind::stroke, x, y, w, h, color, lineWidth));
    // The stroke is centred on the path: draw it inside the box so borders do not spill out.
    const double in = lineWidth / 2;
    // With x=0, w=20 and lineWidth 2, the path runs from 1 to 19 and its half-width stroke reaches
    // exactly 0 and 20; the radius shrinks by the same half width.
    stroke(roundRect(x + in, y + in, std::max(0.0, w - lineWidth), std::max(0.0, h - lineWidth),
                     std::max(0.0, radius - in)),
           color, lineWidth);
}

void Painter::line(double x1, double y1, double x2, double y2, const Color& color, double lineWidth) {
    if (lineWidth <= 0) return;
    // Width and height are signed offsets here, negative when the line runs left or up; report
    // puts them in order.
    report(shape(Kind::line, x1, y1, x2 - x1, y2 - y1, color, lineWidth));
    stroke({{PathOp::Kind::move, {x1, y1}}, {PathOp::Kind::line, {x2, y2}}}, color, lineWidth);
}

void Painter::text(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style, double wordSpacing) {
    if (winAnsi.isEmpty() || style.size <= 0) return;
    // textItem decodes every byte, so it is built only when a log is listening.
    if (DrawingLog::active()) report(textItem(x, baseline, winAnsi, style, wordSpacing));
    drawText(x, baseline, winAnsi, style, wordSpacing);
}

void Painter::image(const Image& picture, double x, double y, double w, double h, double opacity) {
    if (w <= 0 || h <= 0 || opacity <= 0) return;
    report(shape(Kind::image, x, y, w, h, kBlack));
    drawImage(picture, x, y, w, h, opacity);
}

void Painter::moveTo(double x, double y) {
    m_path.push_back({PathOp::Kind::move, {x, y}});
}

void Painter::lineTo(double x, double y) {
    m_path.push_back({PathOp::Kind::line, {x, y}});
}

void Painter::circle(double cx, double cy, double r) {
    m_path.push_back({PathOp::Kind::circle, {cx, cy, r}});
}

void Painter::fillPath(const Color& color) {
    // An empty path is dropped so that back ends never receive one.
    if (m_path.empty()) return;
    logPath(true, color, 0);
    fill(m_path, color);
    m_path.clear();
}

void Painter::strokePath(const Color& color, double lineWidth) {
    if (m_path.empty()) return;
    logPath(false, color, lineWidth);
    stroke(m_path, color, lineWidth);
    m_path.clear();
}

void Painter::clip(double x, double y, double w, double h) {
    // What stays visible is the intersection with any clip already in force.
    Clip visible{x, y, w, h};
    if (!m_clips.empty()) {
        const Clip& outer = m_clips.back();
        const double left = std::max(x, outer.x), top = std::max(y, outer.y);
        const double right = std::min(x + w, outer.x + outer.w), bottom = std::min(y + h, outer.y + outer.h);
        // An outer clip at 0,0 sized 100 and a new one at 50,50 sized 100 leave 50,50 sized 50;
        // disjoint clips leave a zero size, so everything drawn is marked cut.
        visible = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    m_clips.push_back(visible);
    // The back end receives the requested rectangle, not the intersection, which serves only to
    // mark logged items.
    pushClip(x, y, w, h);
}

void Painter::restore() {
    if (m_clips.empty()) return;
    popClip();
    m_clips.pop_back();
}

void Painter::finish() {
    while (!m_clips.empty()) restore();
    endPage();
}

void Painter::report(DrawnItem item) const {
    DrawingLog* log = DrawingLog::active();
    if (!log) return;
    if (!m_clips.empty()) {
        const Clip& c = m_clips.back();
        // A line's extent may run backwards.
        const double left = std::min(item.x, item.right()), right = std::max(item.x, item.right());
        const double top = std::min(item.y, item.bottom()), bottom = std::max(item.y, item.bottom());
        // The tolerance keeps items lying exactly on a clip edge from being marked cut through
        // rounding.
        const double eps = 1e-6;
        item.cut = left < c.x - eps || top < c.y - eps || right > c.x + c.w + eps || bottom > c.y + c.h + eps;
    }
    log->add(std::move(item));
}

void Painter::logPath(bool fill, const Color& color, double lineWidth) const {
    if (!DrawingLog::active()) return;
    double left = kInfinity, top = kInfinity, right = -kInfinity, bottom = -kInfinity;
    auto cover = [&](double x, double y, double r = 0) {
        left = std::min(left, x - r);
        right = std::max(right, x + r);
        top = std::min(top, y - r);
        bottom = std::max(bottom, y + r);
    };
    for (const PathOp& op : m_path) {
        const double* v = op.v;
        // Only moves, lines and circles come from the free-path calls; a circle covers its centre
        // plus and minus its radius.
        if (op.kind == PathOp::Kind::move || op.kind == PathOp::Kind::line) cover(v[0], v[1]);
        if (op.kind == PathOp::Kind::circle) cover(v[0], v[1], v[2]);
    }
    // Bounds still at their infinite start mean no op supplied a point, so nothing is logged.
    if (left > right) return;
    report(shape(fill ? Kind::fill : Kind::stroke, left, top, right - left, bottom - top, color, fill ? 0 : lineWidth));
}

}  // namespace tav::pdf
