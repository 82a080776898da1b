/*
 * A card showing a caption, an icon at the top right and a large value, with optional background
 * and accent colours and a highlighted outline. The icon slot is an empty fixed-size child widget,
 * and paintEvent draws the tinted icon at that child's position. Setters store state, call
 * refreshColours to re-apply caption and value colours, and repaint. setValue and every resize
 * shrink the value font until the value fits.
 */
#include "presentation/widgets/stat_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

// The value font starts at 24 points and shrinks to no less than 16.
constexpr int kIconSize = 16;
constexpr int kValueSize = 24;
constexpr int kSmallestValueSize = 16;
constexpr int kPadding = 16;

}  // namespace

StatCard::StatCard(const QString& label, const QString& value, const QIcon& icon, QWidget* parent)
    : QWidget(parent),
      m_label(new QLabel(label, this)),
      m_icon(new QWidget(this)),
      m_value(new QLabel(value, this)),
      m_iconSource(icon) {
    setObjectName(QStringLiteral("statCard"));
    m_label->setObjectName(QStringLiteral("statCardLabel"));
    m_icon->setObjectName(QStringLiteral("statCardIcon"));
    m_value->setObjectName(QStringLiteral("statCardValue"));
    m_label->setFont(theme::font(13, QFont::Medium));
    m_value->setFont(theme::font(kValueSize, QFont::Bold));
    m_icon->setFixedSize(kIconSize, kIconSize);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(m_label, 1);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, 14, kPadding, 14);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(m_value);
    refreshColours();
}

void StatCard::setLabel(const QString& label) {
    m_label->setText(label);
}

void StatCard::setValue(const QString& value) {
    m_value->setText(value);
    fitValue();
}

// The size steps down one point until the text fits the width inside the padding. Example: room
// 150, the value measures 180 at 24 and 148 at 20, so it ends at 20. At 16 the text may still
// overflow.
void StatCard::fitValue() {
    const int room = width() - 2 * kPadding;
    int size = kValueSize;
    while (size > kSmallestValueSize &&
           QFontMetrics(theme::font(size, QFont::Bold)).horizontalAdvance(m_value->text()) > room)
        --size;
    m_value->setFont(theme::font(size, QFont::Bold));
}

void StatCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The room depends on the width, so the fit is redone on every resize.
    fitValue();
}

QString StatCard::label() const {
    return m_label->text();
}

QString StatCard::value() const {
    return m_value->text();
}

void StatCard::setIcon(const QIcon& icon) {
    m_iconSource = icon;
    refreshColours();
}

void StatCard::setColours(const std::optional<QColor>& background, const std::optional<QColor>& accent) {
    m_background = background;
    m_accent = accent;
    refreshColours();
    update();
}

void StatCard::setHighlighted(bool highlighted) {
    // An unchanged state returns early and skips a repaint.
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    update();
}

QColor StatCard::labelColour() const {
    // A bordered card gets a muted caption; otherwise the caption takes the accent.
    return hasBorder() ? theme::muted : accent();
}

void StatCard::refreshColours() {
    // Colours that change with the data (a result turning into a deficit) must outlive a move of the card.
    theme::setTextColour(m_label, labelColour());
    theme::setTextColour(m_value, accent());
    update();
}

void StatCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The thicker 1.5 pen of a highlighted card needs a 0.75 inset to keep its stroke inside the
    // widget.
    const qreal inset = m_highlighted ? 0.75 : 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_highlighted)
        painter.setPen(QPen(accent(), 1.5));
    else
        painter.setPen(hasBorder() ? QPen(theme::border, 1.0) : Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, 10, 10);
    // The icon is tinted here, at the screen's pixel ratio, rather than kept as a pixmap.
    if (!m_iconSource.isNull())
        painter.drawPixmap(m_icon->geometry().topLeft(),
                           theme::tinted(m_iconSource, accent(), kIconSize, painter.device()->devicePixelRatioF()));
}

}  // namespace tav

#include "moc_stat_card.cpp"
