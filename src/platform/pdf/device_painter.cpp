#include "platform/pdf/device_painter.h"

#include "platform/error/error.h"
#include "platform/pdf/font_metrics.h"
#include "platform/pdf/image.h"
#include "platform/pdf/win_ansi.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace tav::pdf {

namespace {

// Helvetica's metric twin under each system's own name (wine, which has no Arial, finds Liberation Sans among
// the fonts of the system it runs on).
#ifdef Q_OS_WIN
const QStringList kFaces = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
#else
const QStringList kFaces = {QStringLiteral("Liberation Sans")};
#endif

// The faces are held at this size, Helvetica's metrics' unit; a run is scaled down to its own. Printers take
// fonts and glyph places in whole units of their own: at this size, neither is rounded to anything a reader sees.
constexpr double kUnitsPerEm = 1000;

QColor colorOf(const Color& c) {
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b));
}

QPainterPath pathOf(const std::vector<Painter::PathOp>& ops) {
    using K = Painter::PathOp::Kind;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Painter::PathOp& op : ops) {
        const double* v = op.v;
        switch (op.kind) {
            case K::move:
                path.moveTo(v[0], v[1]);
                break;
            case K::line:
                path.lineTo(v[0], v[1]);
                break;
            case K::curve:
                path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case K::circle:
                path.addEllipse(QPointF(v[0], v[1]), v[2], v[2]);
                break;
            case K::rect:
                path.addRect(v[0], v[1], v[2], v[3]);
                break;
            case K::close:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

}  // namespace

DevicePainter::DevicePainter(QPainter& painter) : m_painter(painter), m_regular(face(false)), m_bold(face(true)) {}

DevicePainter::~DevicePainter() = default;

QFont DevicePainter::face(bool bold) {
    QFont font;
    font.setFamilies(kFaces);
    font.setBold(bold);
    font.setPixelSize(static_cast<int>(kUnitsPerEm));
    // Outlines as designed, placed where the layout says: no hinting, no kerning.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void DevicePainter::fill(const Path& path, const Color& color) {
    m_painter.fillPath(pathOf(path), colorOf(color));
}

void DevicePainter::stroke(const Path& path, const Color& color, double lineWidth) {
    QPen pen(colorOf(color), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(5);  // PDF's default limit of 10, which counts the whole mitre rather than half
    m_painter.strokePath(pathOf(path), pen);
}

void DevicePainter::drawText(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style,
                             double wordSpacing) {
    const auto& advances = FontMetrics::advances(style.font());
    // Places along the baseline in thousandths of the size, as Helvetica's advances are given.
    const double perPoint = kUnitsPerEm / style.size;
    m_painter.save();
    m_painter.translate(x, baseline);
    m_painter.scale(1 / perPoint, 1 / perPoint);
    m_painter.setFont(style.bold ? m_bold : m_regular);
    m_painter.setPen(colorOf(style.color));
    double pen = 0;
    for (const char c : winAnsi) {
        const auto byte = static_cast<unsigned char>(c);
        // One character at a time, each at the layout's own place. A printer keeps characters it is handed as
        // text; bare glyphs reach Windows' printers as outlines.
        if (byte != ' ')
            m_painter.drawText(QPointF(pen, 0), QString(QChar(static_cast<char16_t>(decodeWinAnsi(byte)))));
        pen += advances[byte] + (style.letterSpacing + (byte == ' ' ? wordSpacing : 0)) * perPoint;
    }
    m_painter.restore();
}

void DevicePainter::drawImage(const Image& image, double x, double y, double w, double h, double opacity) {
    m_painter.setOpacity(opacity);
    m_painter.drawImage(QRectF(x, y, w, h), image.image());
    m_painter.setOpacity(1);
}

void DevicePainter::pushClip(double x, double y, double w, double h) {
    m_painter.save();
    m_painter.setClipRect(QRectF(x, y, w, h), Qt::IntersectClip);
}

void DevicePainter::popClip() {
    m_painter.restore();
}

void paintPage(const Pages& pages, int index, QPainter& painter, const QRectF& target) {
    const Size size = pages.size(index);
    if (size.width <= 0 || size.height <= 0) return;
    const double scale = std::min(target.width() / size.width, target.height() / size.height);
    painter.save();
    painter.translate(target.x() + (target.width() - size.width * scale) / 2,
                      target.y() + (target.height() - size.height * scale) / 2);
    painter.scale(scale, scale);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Nothing outside the page.
    painter.setClipRect(QRectF(0, 0, size.width, size.height), Qt::IntersectClip);
    DevicePainter device(painter);
    pages.paint(index, device);
    painter.restore();
}

void printPages(const Pages& pages, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) throw Error(QStringLiteral("L'imprimante n'a pas pu être ouverte."));
    // The painter starts at the top left of the printable area.
    const QRectF printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF area(0, 0, printable.width(), printable.height());
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw Error(QStringLiteral("La page %1 n'a pas pu être envoyée à l'imprimante.").arg(i + 1));
        }
        paintPage(pages, i, painter, area);
    }
    if (!painter.end()) throw Error(QStringLiteral("L'impression n'a pas pu être terminée."));
}

}  // namespace tav::pdf
