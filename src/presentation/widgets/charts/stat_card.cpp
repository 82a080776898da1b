/*
 * Paints a figure card itself instead of holding child labels. The layout holds three boxes sized
 * to the label text, the icon and the value text, and paintEvent draws each element into the
 * geometry the layout gave its box. Text changes go through resizeBox, which resizes a box and
 * re-runs the layout. setValue and resizeEvent first go through fitValue, which shrinks the
 * value's font until it fits the width. The rect accessors read the boxes' geometries, so they
 * only mean something once the layout has placed them.
 */
#include "presentation/widgets/charts/stat_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kIconSize = 16;
constexpr int kValueSize = 24;
constexpr int kSmallestValueSize = 16;
constexpr int kPadding = 16;

// The place of something the card paints. Unlike a spacer it counts as content, so the layout's spacing
// goes around it as it went around the labels the card once held.
class PaintedBox : public QSpacerItem {
public:
    PaintedBox(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
        : QSpacerItem(width, height, horizontal, vertical) {}
    bool isEmpty() const override { return false; }
};

QFont labelFont() {
    return theme::font(theme::TextStyle::FieldLabel);
}

// Clipping keeps text inside its box, and save/restore stops that clip and the other settings from
// reaching later painting.
void paintText(QPainter& painter, const QRect& box, const QFont& font, const QColor& colour, const QString& text) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(box);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, text);
    painter.restore();
}

}  // namespace

StatCard::StatCard(const QString& label, const QString& value, const QIcon& icon, QWidget* parent)
    : QWidget(parent),
      m_labelText(label),
      m_valueText(value),
      m_valueSize(kValueSize),
      m_labelBox(new PaintedBox(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum)),
      // Held at the top of its line, as tall as the line lets it be.
      m_iconBox(new PaintedBox(kIconSize, kIconSize, QSizePolicy::Fixed, QSizePolicy::Minimum)),
      m_valueBox(new PaintedBox(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum)),
      m_iconSource(icon) {
    setObjectName(QStringLiteral("statCard"));
    // With a fixed vertical policy, the card's height is its layout's size hint, which follows the
    // text boxes.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No layout exists yet, so resizeBox only sizes the boxes here and skips its invalidate step.
    resizeBox(m_labelBox, labelFont(), m_labelText);
    resizeBox(m_valueBox, theme::font(m_valueSize, QFont::Bold), m_valueText);

    // The layouts take ownership of the boxes added to them and delete them with the card.
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addItem(m_labelBox);
    // Stretch on the label box gives it the spare width, which pushes the icon to the right edge.
    top->setStretch(0, 1);
    top->addItem(m_iconBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, 14, kPadding, 14);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addItem(m_valueBox);
}

void StatCard::resizeBox(QSpacerItem* box, const QFont& font, const QString& text) {
    const QSize size = labelTextSize(font, text);
    // Returning early when the size is unchanged avoids re-running the layout on every refresh of
    // the same text.
    if (box->sizeHint() == size) return;
    box->changeSize(size.width(), size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    // invalidate drops the layout's cached hints, and updateGeometry tells any parent layout that
    // the card's hint changed.
    if (layout()) {
        layout()->invalidate();
        updateGeometry();
    }
}

void StatCard::setLabel(const QString& label) {
    m_labelText = label;
    resizeBox(m_labelBox, labelFont(), label);
    update();
}

void StatCard::setValue(const QString& value) {
    m_valueText = value;
    fitValue();
    update();
}

// Steps down one pixel at a time from 24 until the text fits the width minus both paddings, or
// until 16 is reached. For example, a 200 px card leaves 168 px; a value measuring 190 px at 24 px
// and 166 px at 21 px ends at 21.
void StatCard::fitValue() {
    const int room = width() - 2 * kPadding;
    int size = kValueSize;
    while (size > kSmallestValueSize &&
           QFontMetrics(theme::font(size, QFont::Bold)).horizontalAdvance(m_valueText) > room)
        --size;
    if (size != m_valueSize) update();
    m_valueSize = size;
    resizeBox(m_valueBox, theme::font(size, QFont::Bold), m_valueText);
}

void StatCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The room for the value depends on the width, so the value is refitted after each resize.
    fitValue();
}

QString StatCard::label() const {
    return m_labelText;
}

QString StatCard::value() const {
    return m_valueText;
}

QRect StatCard::labelRect() const {
    return m_labelBox->geometry();
}

QRect StatCard::iconRect() const {
    // The icon box may grow taller than 16 px. Keeping only its top-left corner holds the icon at
    // the top of its line at 16×16.
    return QRect(m_iconBox->geometry().topLeft(), QSize(kIconSize, kIconSize));
}

QRect StatCard::valueRect() const {
    return m_valueBox->geometry();
}

void StatCard::setIcon(const QIcon& icon) {
    m_iconSource = icon;
    update();
}

void StatCard::setColours(const std::optional<QColor>& background, const std::optional<QColor>& accent) {
    m_background = background;
    m_accent = accent;
    update();
}

void StatCard::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    update();
}

QColor StatCard::labelColour() const {
    return hasBorder() ? theme::muted : accent();
}

void StatCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half the pen width so the stroke stays inside the widget: 0.75 for
    // the 1.5 px outline, 0.5 for the 1 px border.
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
        painter.drawPixmap(iconRect().topLeft(),
                           theme::tinted(m_iconSource, accent(), kIconSize, painter.device()->devicePixelRatioF()));
    paintText(painter, labelRect(), labelFont(), labelColour(), m_labelText);
    paintText(painter, valueRect(), theme::font(m_valueSize, QFont::Bold), accent(), m_valueText);
}

}  // namespace tav

#include "moc_stat_card.cpp"
