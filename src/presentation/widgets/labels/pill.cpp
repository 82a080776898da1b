/*
 * Implements a pill widget that paints its own rounded background, an optional leading icon and a
 * row of text parts, plus a hidden close button that only setClosable shows. Every setter ends in
 * changed(), which tints the close icon in the current foreground, resizes the pill to its
 * sizeHint and repaints it. sizeHint and paintEvent walk the parts by the same rules (empty parts
 * skipped, 4 pixels between shown ones, bold parts measured bold), so the measured width is the
 * painted one. The static widthFor and paint draw a single text with a Look for table cells,
 * without parts or a close button.
 */
#include "presentation/widgets/labels/pill.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/theme/text_widths.h"

#include <QPainter>
#include <QToolButton>

namespace tav {
namespace {

// Inner padding at each end, the side of the square icon, and the gap after the icon; sizing and
// painting both use them so their widths agree.
constexpr int kPadding = 10;
constexpr int kIconSize = 14;
constexpr int kGap = 6;

}  // namespace

// m_look is set before setText, because setText runs changed(), which tints the close icon from
// m_look.foreground.
Pill::Pill(const QString& text, Tone tone, QWidget* parent)
    : QWidget(parent), m_look(look(tone)), m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("pill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(textFont());
    m_close->setObjectName(QStringLiteral("pillClose"));
    m_close->setToolTip(QStringLiteral("Retirer"));
    m_close->setIconSize(QSize(12, 12));
    m_close->setFixedSize(18, 18);
    m_close->setCursor(Qt::PointingHandCursor);
    // Hidden until setClosable(true); isClosable reads this state, and sizeHint makes room for the
    // button only then.
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &Pill::closeClicked);
    // Last, since changed() needs m_close and m_look to exist already.
    setText(text);
}

void Pill::setText(const QString& text) {
    // Replaces every part with one part in the pill's own colour, not bold.
    setParts({Part{text}});
}

QString Pill::text() const {
    QStringList texts;
    for (const Part& part : m_parts)
        if (!part.text.isEmpty()) texts << part.text;
    return texts.join(QLatin1Char(' '));
}

void Pill::setParts(const QList<Part>& parts) {
    m_parts = parts;
    changed();
}

QColor Pill::partColour(int index) const {
    // An index out of range or a part without a valid colour falls back to the look's foreground.
    const QColor own = index >= 0 && index < m_parts.size() ? m_parts[index].colour : QColor();
    return own.isValid() ? own : m_look.foreground;
}

void Pill::setTone(Tone tone) {
    setLook(look(tone));
}

void Pill::setLook(const Look& look) {
    m_look = look;
    changed();
}

void Pill::setIcon(const QIcon& icon) {
    m_icon = icon;
    changed();
}

void Pill::setClosable(bool closable) {
    m_close->setVisible(closable);
    changed();
}

bool Pill::isClosable() const {
    // isHidden rather than isVisible: the answer holds while the pill itself is not shown yet.
    return !m_close->isHidden();
}

// Blue, and any value not listed, reaches the default after the switch; Outlined is the only tone
// with a border.
Pill::Look Pill::look(Tone tone) {
    switch (tone) {
        case Tone::Red:
            return {theme::error, theme::errorBackground};
        case Tone::Orange:
            return {theme::warning, theme::warningBackground};
        case Tone::Sky:
            return {theme::sky, theme::skyBackground};
        case Tone::Grey:
            return {theme::muted, theme::pageBackground};
        case Tone::Green:
            return {theme::success, theme::successBackground};
        case Tone::Outlined:
            return {theme::ink, theme::surface, theme::border};
        case Tone::Blue:
            break;
    }
    return {theme::primary, theme::primarySoft};
}

QFont Pill::textFont() {
    return theme::font(theme::TextStyle::ColumnHeader);
}

// Builds the widths table on each call; the overload below lets a caller build it once.
int Pill::widthFor(const QString& text, bool withIcon) {
    return widthFor(theme::TextWidths(textFont()), text, withIcon);
}

// With no icon and a text advance of 50: 50 + 20 + 2 = 72; with an icon, 92.
int Pill::widthFor(const theme::TextWidths& widths, const QString& text, bool withIcon) {
    // A pixel of slack: advances are rounded, and a pill must never cut its own text.
    return widths.advance(text) + 2 * kPadding + 2 + (withIcon ? kIconSize + kGap : 0);
}

QRect Pill::paint(QPainter& painter, const QRect& area, const QString& text, const Look& look, const QIcon& icon,
                  Qt::Alignment align) {
    const QFontMetrics metrics(textFont());
    // Never wider than the area: an area 60 wide for a text needing 92 gives a 60-wide pill whose
    // text is elided below.
    const int width = qMin(area.width(), widthFor(text, !icon.isNull()));
    const int height = qMin(area.height(), kHeight);
    QRect box(0, 0, width, height);
    // AlignHCenter is tested first, so AlignHCenter together with AlignRight centres.
    if (align & Qt::AlignHCenter)
        box.moveLeft(area.left() + (area.width() - width) / 2);
    else if (align & Qt::AlignRight)
        box.moveRight(area.right());
    else
        box.moveLeft(area.left());
    box.moveTop(area.top() + (area.height() - height) / 2);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look.border.alpha() ? QPen(look.border, 1) : Qt::NoPen);
    painter.setBrush(look.background);
    // The half-pixel inset keeps a 1-pixel border inside the box; a radius of half the height
    // gives round ends.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), height / 2.0, height / 2.0);
    QRect inner = box.adjusted(kPadding, 0, -kPadding, 0);
    if (!icon.isNull()) {
        const QRect iconBox(inner.left(), box.top() + (height - kIconSize) / 2, kIconSize, kIconSize);
        painter.drawPixmap(iconBox.topLeft(),
                           theme::tinted(icon, look.foreground, kIconSize, painter.device()->devicePixelRatioF()));
        // The text starts kGap after the icon's right edge.
        inner.setLeft(iconBox.right() + 1 + kGap);
    }
    painter.setFont(textFont());
    painter.setPen(look.foreground);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, inner.width()));
    painter.restore();
    return box;
}

void Pill::changed() {
    // Retinting here keeps the close icon in the text colour after a tone or look change.
    m_close->setIcon(theme::icon(u"close", m_look.foreground, 12));
    updateGeometry();
    // The size policy is fixed, so the pill takes its new size itself, inside a layout or not.
    resize(sizeHint());
    update();
}

QSize Pill::sizeHint() const {
    const QFontMetrics metrics(textFont());
    QFont bold = textFont();
    bold.setWeight(QFont::Bold);
    const QFontMetrics boldMetrics(bold);
    // Both paddings plus the pixel of slack; two parts of advances 8 and 9 then give 22 + 8 + 9 +
    // 4 = 43.
    int width = 2 * kPadding + 2;
    int shown = 0;
    for (const Part& part : m_parts) {
        if (part.text.isEmpty()) continue;
        width += (part.bold ? boldMetrics : metrics).horizontalAdvance(part.text) + (shown++ > 0 ? 4 : 0);
    }
    if (!m_icon.isNull()) width += kIconSize + kGap;
    // The button replaces the right padding: it sits 4 pixels from the edge with the text ending 2
    // pixels before it, so an 18-pixel button adds 18 + 2 - 10 + 4 = 14.
    if (isClosable()) width += m_close->width() + 2 - kPadding + 4;
    return {width, kHeight};
}

void Pill::resizeEvent(QResizeEvent*) {
    // Keeps the button 4 pixels from the right end, vertically centred, as the pill is resized by
    // changed().
    m_close->move(width() - m_close->width() - 4, (height() - m_close->height()) / 2);
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_look.border.alpha() ? QPen(m_look.border, 1) : Qt::NoPen);
    painter.setBrush(m_look.background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    int x = kPadding;
    if (!m_icon.isNull()) {
        painter.drawPixmap(QPoint(x, (height() - kIconSize) / 2),
                           theme::tinted(m_icon, m_look.foreground, kIconSize, devicePixelRatioF()));
        x += kIconSize + kGap;
    }
    // Text stops 2 pixels before the close button, or at the right padding.
    const int right = isClosable() ? m_close->x() - 2 : width() - kPadding;
    int shown = 0;
    for (int i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        if (part.text.isEmpty()) continue;
        if (shown++ > 0) x += 4;
        QFont font = textFont();
        if (part.bold) font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(partColour(i));
        const QFontMetrics metrics(font);
        // Clamped at 0 when earlier parts already ran past the limit.
        const int room = qMax(0, right - x);
        painter.drawText(QRect(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(part.text, Qt::ElideRight, room));
        // Advances by the full width even when the part was elided, so the parts after it get a
        // room of 0.
        x += metrics.horizontalAdvance(part.text);
    }
}

}  // namespace tav

#include "moc_pill.cpp"
