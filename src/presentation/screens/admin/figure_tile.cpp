/*
 * Paints one dashboard figure as a single widget: a rounded box, a name line with an optional
 * tinted icon at its right end, and a bold value under it. setValue and resizeEvent both call
 * fitValue, which picks the largest value font size from 24 down to 16 px that fits the inner
 * width. sizeHint, valueHeight and paintEvent all measure with that chosen size. setColours only
 * stores the optional colours, and background(), accent() and hasBorder() resolve them at paint
 * time, so a tile given no background gets a white fill and a border.
 */
#include "presentation/screens/admin/figure_tile.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QFontMetrics>
#include <QPainter>

namespace tav {
namespace {

constexpr int kIconSize = 16;
constexpr int kValueSize = 24;
constexpr int kSmallestValueSize = 16;
constexpr int kPadding = 16;  // left and right
constexpr int kTop = 14;      // and bottom
constexpr int kLineGap = 6;   // between the name's line and the value
constexpr int kIconGap = 8;   // between the name and the icon
constexpr Qt::Alignment kAlign = Qt::AlignLeft | Qt::AlignVCenter;
// The accent used when setColours gives none. It colours the value and the icon, and also the name
// on a tile that has a background.
constexpr QColor kDefaultAccent{0x16, 0x23, 0x3A};

QFont labelFont() {
    return theme::font(13, QFont::Medium);
}

QFont valueFont(int size) {
    return theme::font(size, QFont::Bold);
}

// A line of text as high as a label showing it would be.
int lineHeight(const QFont& font, const QString& text) {
    // Measured in a large box with the same alignment the paint uses, so the height matches what
    // drawText produces for this text, line breaks included.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), kAlign, text).height();
}

}  // namespace

FigureTile::FigureTile(const QString& label, const QIcon& icon, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(QStringLiteral("0")), m_icon(icon), m_valueSize(kValueSize) {
    // Fixed vertical policy: the tile's height is always its sizeHint height, which follows the
    // value's current font size.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FigureTile::setValue(const QString& value) {
    // An unchanged value skips the refit, the relayout and the repaint.
    if (value == m_value) return;
    m_value = value;
    // fitValue runs before updateGeometry because sizeHint reads m_valueSize, so the new hint uses
    // the size chosen for the new text.
    fitValue();
    updateGeometry();
    update();
}

void FigureTile::setColours(const std::optional<QColor>& background, const std::optional<QColor>& accent) {
    m_background = background;
    m_accent = accent;
    update();
}

QColor FigureTile::accent() const {
    return m_accent.value_or(kDefaultAccent);
}

bool FigureTile::hasBorder() const {
    // White counts as no background. Only the rgb parts are compared, so white with any alpha also
    // gets the border.
    return !m_background.has_value() || m_background->rgb() == QColor(Qt::white).rgb();
}

int FigureTile::labelHeight() const {
    // At least the icon's 16 px, so the icon never overflows a short name line.
    return qMax(lineHeight(labelFont(), m_label), kIconSize);
}

int FigureTile::valueHeight() const {
    return lineHeight(valueFont(m_valueSize), m_value);
}

QSize FigureTile::sizeHint() const {
    const int labelWidth = QFontMetrics(labelFont()).boundingRect(QRect(0, 0, 2000, 2000), kAlign, m_label).width();
    const int valueWidth =
        QFontMetrics(valueFont(m_valueSize)).boundingRect(QRect(0, 0, 2000, 2000), kAlign, m_value).width();
    // The width fits the wider of the name plus gap and icon, or the value. For example, a name of
    // 100 px and a value of 150 px give 32 + max(124, 150) = 182.
    return {2 * kPadding + qMax(labelWidth + kIconGap + kIconSize, valueWidth),
            2 * kTop + labelHeight() + kLineGap + valueHeight()};
}

QSize FigureTile::minimumSizeHint() const {
    return sizeHint();
}

void FigureTile::fitValue() {
    // Steps down one pixel size at a time from 24 and stops at 16 even if the value is still wider
    // than room; paintEvent then clips what overflows.
    const int room = width() - 2 * kPadding;
    int size = kValueSize;
    while (size > kSmallestValueSize && QFontMetrics(valueFont(size)).horizontalAdvance(m_value) > room) --size;
    m_valueSize = size;
}

void FigureTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitValue();
}

void FigureTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px antialiased border lands on whole pixels inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasBorder() ? QPen(theme::border, 1.0) : Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, 10, 10);

    // The name's line and the value share the height left over as a column of the two would: each half of
    // it, or what it needs when its half is too short.
    const int lineHint = labelHeight();
    const int valueHint = valueHeight();
    const int room = height() - 2 * kTop - kLineGap;
    int line = room - room / 2;
    int value = room / 2;
    if (line < lineHint) {
        line = lineHint;
        value = room - line;
    } else if (value < valueHint) {
        value = valueHint;
        line = room - value;
    }
    const int textWidth = width() - 2 * kPadding;
    // The name's box stops before the icon gap, so a long name is clipped instead of drawn under
    // the icon.
    const QRect labelBox(kPadding, kTop, textWidth - kIconGap - kIconSize, line);
    const QRect valueBox(kPadding, kTop + line + kLineGap, textWidth, value);

    // The icon sits just right of the name box, top-aligned at kTop, tinted with the accent at the
    // device's pixel ratio.
    if (!m_icon.isNull())
        painter.drawPixmap(labelBox.right() + 1 + kIconGap, kTop,
                           theme::tinted(m_icon, accent(), kIconSize, painter.device()->devicePixelRatioF()));
    // The texts as labels draw them, without the shapes' antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The name's clip, font and pen are undone by restore before the value's are set.
    painter.save();
    painter.setClipRect(labelBox);
    painter.setFont(labelFont());
    painter.setPen(hasBorder() ? theme::muted : accent());
    painter.drawText(labelBox, int(kAlign), m_label);
    painter.restore();
    // Clipped to its box so a value still too wide at 16 px does not spill past the padding.
    painter.setClipRect(valueBox);
    painter.setFont(valueFont(m_valueSize));
    painter.setPen(accent());
    painter.drawText(valueBox, int(kAlign), m_value);
}

}  // namespace tav

#include "moc_figure_tile.cpp"
