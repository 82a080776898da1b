/*
 * A pill-shaped badge widget showing one or more text parts, an optional tinted icon and an
 * optional close button, all coloured by a Look (foreground, background and, for Outlined, a
 * border). A Look is picked from a Tone or set directly. Each setter stores its state and then
 * calls refreshColours, which re-applies colours to the labels, icon and close glyph and schedules
 * a repaint. paintEvent draws only the background, because the child widgets draw the rest. The
 * static widthFor and paint draw the same pill through a caller's QPainter, using the same
 * padding, icon size and gap, so a painted pill lines up with a widget one.
 */
#include "presentation/widgets/pill.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/glyphs.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace tav {
namespace {

// The inset at each end, the icon's edge and the icon-to-text gap, shared by the widget layout and
// by widthFor/paint.
constexpr int kPadding = 10;
constexpr int kIconSize = 14;
constexpr int kGap = 6;

}  // namespace

// The icon and close button start hidden; setIcon and setClosable reveal them. setText runs last,
// so its labels go into m_texts once that layout sits inside the outer layout.
Pill::Pill(const QString& text, Tone tone, QWidget* parent)
    : QWidget(parent), m_look(look(tone)), m_icon(new QLabel(this)), m_texts(new QHBoxLayout), m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("pill"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    m_icon->setObjectName(QStringLiteral("pillIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->hide();
    m_close->setObjectName(QStringLiteral("pillClose"));
    m_close->setToolTip(QStringLiteral("Retirer"));
    m_close->setIconSize(QSize(12, 12));
    m_close->setFixedSize(18, 18);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->hide();
    // A click on the cross is forwarded as the pill's closeClicked.
    connect(m_close, &QToolButton::clicked, this, &Pill::closeClicked);

    m_texts->setContentsMargins(0, 0, 0, 0);
    m_texts->setSpacing(4);
    auto* layout = new QHBoxLayout(this);
    // setClosable later narrows the right margin while the close button shows.
    layout->setContentsMargins(kPadding, 0, kPadding, 0);
    layout->setSpacing(kGap);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addLayout(m_texts);
    layout->addWidget(m_close, 0, Qt::AlignVCenter);
    setText(text);
}

void Pill::setText(const QString& text) {
    setParts({Part{text}});
}

// Empty parts are hidden but still joined, so the parts "a", "", "b" give "a  b" (two spaces).
QString Pill::text() const {
    QStringList texts;
    for (const Part& part : m_parts) texts << part.text;
    return texts.join(QLatin1Char(' '));
}

// Labels are reused by index: extra ones are deleted from the end and missing ones are appended,
// so a refresh with the same count keeps every label widget.
void Pill::setParts(const QList<Part>& parts) {
    m_parts = parts;
    while (m_labels.size() > m_parts.size()) delete m_labels.takeLast();
    while (m_labels.size() < m_parts.size()) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pillText"));
        label->setTextFormat(Qt::PlainText);
        m_texts->addWidget(label, 0, Qt::AlignVCenter);
        m_labels << label;
    }
    for (int i = 0; i < m_parts.size(); ++i) {
        m_labels[i]->setText(m_parts[i].text);
        // The font is rebuilt from the base each time, so a part that stops being bold loses the
        // weight.
        QFont f = textFont();
        if (m_parts[i].bold) f.setWeight(QFont::Bold);
        m_labels[i]->setFont(f);
        // An empty part is hidden, so it adds no spacing gap in m_texts.
        m_labels[i]->setVisible(!m_parts[i].text.isEmpty());
    }
    // Newly created labels still have the default palette until refreshColours tints them.
    refreshColours();
}

void Pill::setTone(Tone tone) {
    setLook(look(tone));
}

void Pill::setLook(const Look& look) {
    m_look = look;
    refreshColours();
}

void Pill::setIcon(const QIcon& icon) {
    m_iconSource = icon;
    m_icon->setVisible(!icon.isNull());
    refreshColours();
}

// The 18-pixel button brings its own room, so the right margin drops from kPadding to 4.
void Pill::setClosable(bool closable) {
    m_close->setVisible(closable);
    layout()->setContentsMargins(kPadding, 0, closable ? 4 : kPadding, 0);
}

// isHidden reflects only the explicit show/hide, whereas isVisible would be false whenever the
// pill itself is not on screen.
bool Pill::isClosable() const {
    return !m_close->isHidden();
}

// Blue, and any value not listed, falls through to the primary colours. Only Outlined passes a
// border colour.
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
    return theme::font(12, QFont::DemiBold);
}

// Example: text 60 px wide gives 60 + 20 + 2 = 82, or 102 with an icon.
int Pill::widthFor(const QString& text, bool withIcon) {
    // A pixel of slack: advances are rounded, and a pill must never cut its own text.
    return QFontMetrics(textFont()).horizontalAdvance(text) + 2 * kPadding + 2 + (withIcon ? kIconSize + kGap : 0);
}

// The box is the pill's natural width capped to the area, at most kHeight tall and centred
// vertically. Example: a 200-wide area with widthFor 82 and AlignHCenter puts the left edge at
// area.left() + 59. The box is returned.
QRect Pill::paint(QPainter& painter, const QRect& area, const QString& text, const Look& look, const QIcon& icon,
                  Qt::Alignment align) {
    const QFontMetrics metrics(textFont());
    const int width = qMin(area.width(), widthFor(text, !icon.isNull()));
    const int height = qMin(area.height(), kHeight);
    QRect box(0, 0, width, height);
    if (align & Qt::AlignHCenter)
        box.moveLeft(area.left() + (area.width() - width) / 2);
    else if (align & Qt::AlignRight)
        box.moveRight(area.right());
    else
        box.moveLeft(area.left());
    box.moveTop(area.top() + (area.height() - height) / 2);

    // The painter belongs to the caller, so its hints, pen, brush and font are restored
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look.border.alpha() ? QPen(look.border, 1) : Qt::NoPen);
    painter.setBrush(look.background);
    // The half-pixel inset puts a 1-pixel border on pixel centres, and a radius of half the height
    // makes the ends round.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), height / 2.0, height / 2.0);
    QRect inner = box.adjusted(kPadding, 0, -kPadding, 0);
    if (!icon.isNull()) {
        const QRect iconBox(inner.left(), box.top() + (height - kIconSize) / 2, kIconSize, kIconSize);
        painter.drawPixmap(iconBox.topLeft(),
                           theme::tinted(icon, look.foreground, kIconSize, painter.device()->devicePixelRatioF()));
        inner.setLeft(iconBox.right() + 1 + kGap);
    }
    painter.setFont(textFont());
    painter.setPen(look.foreground);
    // The text is elided to whatever room is left, since the box may have been narrowed to fit the
    // area.
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, inner.width()));
    painter.restore();
    return box;
}

// A part's own valid colour overrides the Look's foreground. The icon and close glyph are
// re-tinted at the current pixel ratio.
void Pill::refreshColours() {
    for (int i = 0; i < m_labels.size() && i < m_parts.size(); ++i) {
        QPalette palette = m_labels[i]->palette();
        palette.setColor(QPalette::WindowText, m_parts[i].colour.isValid() ? m_parts[i].colour : m_look.foreground);
        m_labels[i]->setPalette(palette);
    }
    if (!m_iconSource.isNull())
        m_icon->setPixmap(theme::tinted(m_iconSource, m_look.foreground, kIconSize, devicePixelRatioF()));
    m_close->setIcon(theme::glyphIcon(theme::Glyph::Close, m_look.foreground, 12));
    update();
}

// Only the rounded background is painted here; the labels, icon and button paint themselves as
// children.
void Pill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_look.border.alpha() ? QPen(m_look.border, 1) : Qt::NoPen);
    painter.setBrush(m_look.background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
}

}  // namespace tav
