#include "presentation/screens/auth/brand_logo.h"

#include "presentation/theme/style_roles.h"

#include <QPainter>
#include <QPainterPath>

namespace tav {

BrandLogo::BrandLogo(QWidget* parent) : QWidget(parent) {
    setFixedSize(230, 64);
    setAccessibleName(QStringLiteral("Le Tavelune"));
}

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // A disc minus an offset disc: the crescent.
    const QRectF disc(4, 6, 52, 52);
    QPainterPath moon;
    moon.addEllipse(disc);
    QPainterPath bite;
    bite.addEllipse(disc.translated(16, -8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x69, 0xC7));
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(QPointF(48, 18), 4, 4);

    // The word mark is a drawing: its two lines have the sizes of its box.
    QFont small = theme::font(13);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(small);
    p.setPen(QColor(0x5A, 0x69, 0x82));
    p.drawText(QRectF(66, 8, 164, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LE"));

    p.setFont(theme::font(28, QFont::Bold));
    p.setPen(QColor(0x16, 0x23, 0x3A));
    p.drawText(QRectF(66, 24, 164, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavelune"));
}

}  // namespace tav

#include "moc_brand_logo.cpp"
