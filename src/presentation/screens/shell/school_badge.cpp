/*
 * Draws the school's mark: setSchool keeps the initials, the colour and a decoded logo, and
 * paintEvent draws the logo fitted in a white rounded square, or the initials on the colour when
 * there is no readable picture. The file is decoded only when the path changes, and the pixmap is
 * kept between paints.
 */
#include "presentation/screens/shell/school_badge.h"

#include "presentation/theme/style_roles.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace tav {
namespace {

constexpr qreal kRadius = 9;
constexpr int kPictureMargin = 2;

// A picture that cannot be read gives a null pixmap: the initials stand in.
QPixmap readPicture(const QString& path) {
    QImageReader reader(path);
    // Applies the image's own orientation tag, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

SchoolBadge::SchoolBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("schoolBadge"));
    setFixedSize(kSide, kSide);
}

void SchoolBadge::setSchool(const QString& name, const QColor& colour, const std::optional<QString>& logoPath) {
    m_initials = initialsOf(name);
    m_colour = colour;
    // An empty path counts as no logo, so it causes no read.
    const std::optional<QString> path = logoPath && !logoPath->isEmpty() ? logoPath : std::nullopt;
    if (path != m_logoPath) {
        m_logoPath = path;
        m_picture = path ? readPicture(*path) : QPixmap();
    }
    setAccessibleName(name);
    update();
}

QString SchoolBadge::initialsOf(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    if (words.size() == 1) return words[0].left(1).toUpper();
    return (words[0].left(1) + words[1].left(1)).toUpper();
}

void SchoolBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.setPen(Qt::NoPen);
    if (!m_picture.isNull()) {
        p.fillPath(shape, Qt::white);
        const QRectF inner = box.adjusted(kPictureMargin, kPictureMargin, -kPictureMargin, -kPictureMargin);
        // Fitted keeping its proportions in the inset square, then centred: a 200×100 logo in the
        // 32×32 inset becomes 32×16, 8 px from top and bottom.
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.setClipPath(shape);
        p.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
        return;
    }
    p.fillPath(shape, m_colour);
    p.setPen(Qt::white);
    // Two letters use the smaller size so both fit the square.
    p.setFont(theme::font(m_initials.size() > 1 ? 14 : 16, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, m_initials);
}

}  // namespace tav

#include "moc_school_badge.cpp"
