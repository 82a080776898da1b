/*
 * Draws one pickable document row as a painted button: a rounded card, an icon badge on the left,
 * the name and caption stacked beside it, and a chevron on the right. The layout comes from three
 * fixed constants that paintEvent, textWidth and resizeEvent share. This keeps the text area that
 * is painted the same as the width tested for the tooltip.
 */
#include "presentation/screens/students/document_tile.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {

namespace {

// Fixed row height. Both size hints report it and the vertical size policy is Fixed, so rows never
// stretch.
constexpr int kHeight = 62;
constexpr int kBadge = 38;
constexpr int kPadding = 12;

}  // namespace

DocumentTile::DocumentTile(const QIcon& icon, const QString& name, const QString& description, QWidget* parent)
    : PaintedButton(parent), m_description(description) {
    setIcon(icon);
    setText(name);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DocumentTile::sizeHint() const {
    return {360, kHeight};
}

QSize DocumentTile::minimumSizeHint() const {
    return {200, kHeight};
}

void DocumentTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-px border lands on whole pixels instead of blurring across
    // two.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(theme::border, 1.0));
    p.setBrush(isHovered() || isDown() ? theme::rowHover : theme::surface);
    p.drawRoundedRect(card, 10, 10);
    paintRing(p, QRectF(rect()), 10);

    // The badge is centred vertically. At the 62-px height its top is (62 − 38) / 2 = 12, and the
    // icon inside is inset 9 px on each side, giving 20 × 20.
    const QRect badge(kPadding, (height() - kBadge) / 2, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::primarySoft);
    p.drawRoundedRect(badge, 8, 8);
    icon().paint(&p, badge.adjusted(9, 9, -9, -9));

    const int left = kPadding + kBadge + kPadding;
    const QRect chevron(width() - kPadding - 16, (height() - 16) / 2, 16, 16);
    const int textWidth = this->textWidth();
    const QFont nameFont = theme::font(theme::TextStyle::RowTitle);
    const QFont detailFont = theme::font(theme::TextStyle::Caption);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(detailFont);
    // Centres the name line, a 2-px gap and the caption line together on the tile's middle.
    const int top = (height() - nameMetrics.height() - 2 - detailMetrics.height()) / 2;
    p.setFont(nameFont);
    p.setPen(theme::ink);
    p.drawText(QRect(left, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    p.setFont(detailFont);
    p.setPen(theme::muted);
    p.drawText(QRect(left, top + nameMetrics.height() + 2, textWidth, detailMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(m_description, Qt::ElideRight, textWidth));
    theme::icon(u"chevron-right", theme::hint, 16).paint(&p, chevron);
}

// The space left for the two text lines is the width minus the right padding, the 16-px chevron,
// an 8-px gap and the 62 px to the left of the text. A 360-px tile leaves 360 − 12 − 16 − 8 − 62 =
// 262.
int DocumentTile::textWidth() const {
    return width() - kPadding - 16 - 8 - (kPadding + kBadge + kPadding);
}

void DocumentTile::resizeEvent(QResizeEvent* event) {
    // Runs on every resize because textWidth depends on the current width, so whether the text is
    // cut must be checked again.
    PaintedButton::resizeEvent(event);
    // A text cut with "…" shows whole as a tooltip.
    const bool cut =
        QFontMetrics(theme::font(theme::TextStyle::RowTitle)).horizontalAdvance(text()) > textWidth() ||
        QFontMetrics(theme::font(theme::TextStyle::Caption)).horizontalAdvance(m_description) > textWidth();
    setToolTip(cut ? text() + QLatin1Char('\n') + m_description : QString());
}

}  // namespace tav

#include "moc_document_tile.cpp"
