/*
 * Lays out and paints a coloured message strip. An empty fixed-size placeholder, a wrapping text
 * label and a trailing label sit in a row over a rounded background that the strip paints itself.
 * The tone sets the text colour, the background and the default glyph through foreground,
 * background and glyphOf. paintEvent draws the icon at the placeholder's position, tinted in the
 * foreground colour, and setIcon only needs a repaint. The trailing label stays hidden until it
 * has text.
 */
#include "presentation/widgets/messages/info_strip.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/wrapping_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tav {
namespace {

constexpr int kIconSize = 18;

// Info and Neutral fall through to the same info glyph, as does any value outside the enum.
QStringView glyphOf(InfoStrip::Tone tone) {
    switch (tone) {
        case InfoStrip::Tone::Warning:
            return u"warning";
        case InfoStrip::Tone::Error:
            return u"error";
        case InfoStrip::Tone::Info:
        case InfoStrip::Tone::Neutral:
            break;
    }
    return u"info";
}

// A template, so the main text can be a WrappingLabel while the trailing text is a plain QLabel,
// each with its name, plain format and body font.
template <typename Label = QLabel>
Label* plainLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(theme::TextStyle::Body));
    return label;
}

}  // namespace

InfoStrip::InfoStrip(Tone tone, const QString& text, QWidget* parent)
    : QWidget(parent),
      m_tone(tone),
      m_icon(new QWidget(this)),
      m_text(plainLabel<WrappingLabel>(text, QStringLiteral("infoStripText"), this)),
      m_trailing(plainLabel(QString(), QStringLiteral("infoStripTrailing"), this)) {
    setObjectName(QStringLiteral("infoStrip"));
    m_icon->setObjectName(QStringLiteral("infoStripIcon"));
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_trailing->hide();
    // The palette is set once here from the tone, and the header offers no way to change the tone
    // afterwards.
    for (QLabel* label : {m_text, m_trailing}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, foreground());
        label->setPalette(palette);
    }
    // A Maximum vertical policy: inside a stretching layout the strip never grows taller than its
    // hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);
    // Icon and text align to the top so that, when the text runs to several lines, the icon stays
    // by the first line; the trailing text is centred vertically.
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    layout->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

void InfoStrip::setText(const QString& text) {
    m_text->setText(text);
}

QString InfoStrip::text() const {
    return m_text->text();
}

void InfoStrip::setTrailingText(const QString& text) {
    m_trailing->setText(text);
    m_trailing->setVisible(!text.isEmpty());
}

QString InfoStrip::trailingText() const {
    return m_trailing->text();
}

// RowTitle is the bold style; false goes back to Body, the font set at construction.
void InfoStrip::setBold(bool bold) {
    m_text->setFont(theme::font(bold ? theme::TextStyle::RowTitle : theme::TextStyle::Body));
}

void InfoStrip::setIcon(const QIcon& icon) {
    m_customIcon = icon;
    // Only a repaint is needed: the icon is drawn in paintEvent, not held by a child.
    update();
}

QColor InfoStrip::foreground() const {
    switch (m_tone) {
        case Tone::Warning:
            return theme::warning;
        case Tone::Error:
            return theme::error;
        case Tone::Neutral:
            return theme::muted;
        case Tone::Info:
            break;
    }
    return theme::info;
}

QColor InfoStrip::background() const {
    switch (m_tone) {
        case Tone::Warning:
            return theme::warningBackground;
        case Tone::Error:
            return theme::errorBackground;
        case Tone::Neutral:
            return theme::pageBackground;
        case Tone::Info:
            break;
    }
    return theme::infoBackground;
}

void InfoStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(rect(), 8, 8);
    // The painter's device ratio lets the icon pixmap match the density of the screen.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The icon sits level with the first line of text.
    const int lineHeight = m_text->fontMetrics().height();
    // Example: a 22-pixel line gives (22 - 18) / 2 = 2 pixels down. A line shorter than the icon
    // would give a negative offset, which is clamped to 0.
    const QPoint at = m_icon->geometry().topLeft() + QPoint(0, qMax(0, (lineHeight - kIconSize) / 2));
    painter.drawPixmap(at, m_customIcon.isNull() ? theme::iconPixmap(glyphOf(m_tone), foreground(), kIconSize, ratio)
                                                 : theme::tinted(m_customIcon, foreground(), kIconSize, ratio));
}

}  // namespace tav

#include "moc_info_strip.cpp"
