#include "presentation/screens/shell/brand_mark.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tav {
namespace {

// The mark in a circle of kSide units: blue disc, white crescent and the small gold star of the logo.
void drawMark(QPainter& p, bool rim) {
    const qreal side = BrandMark::kSide;
    const QRectF circle = QRectF(0, 0, side, side).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(rim ? QPen(QColor(255, 255, 255, 70), 1.5) : QPen(Qt::NoPen));
    p.setBrush(theme::primary);
    p.drawEllipse(circle);

    // The crescent: a disc minus an offset disc.
    const QRectF disc(8, 8.5, 16, 16);
    QPainterPath moon;
    moon.addEllipse(disc);
    QPainterPath bite;
    bite.addEllipse(disc.translated(5, -2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(QPointF(21.5, 10.5), 1.6, 1.6);
}

}  // namespace

BrandMark::BrandMark(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Le Tavelune"));
}

QIcon BrandMark::applicationIcon() {
    // Sharp at every size the desktop asks for (title bar, taskbar, task switcher).
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(theme::drawnPixmap(
            [](QPainter& p) {
                p.scale(24.0 / kSide, 24.0 / kSide);  // the grid is 24 units; the mark is drawn on kSide
                drawMark(p, false);
            },
            size));
    }
    return icon;
}

void BrandMark::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (m_drawn.isNull() || m_drawn.devicePixelRatio() != ratio) {
        m_drawn = QPixmap(QSize(kSide, kSide) * ratio);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter mark(&m_drawn);
        mark.setRenderHint(QPainter::Antialiasing);
        drawMark(mark, true);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_drawn);
}

}  // namespace tav

#include "moc_brand_mark.cpp"
