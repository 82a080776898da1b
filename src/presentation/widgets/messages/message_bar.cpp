/*
 * Builds one bar for the host: a wrapping plain-text label and, only when an action label is
 * given, a flat action button and a close button. Their clicks are forwarded as actionTriggered
 * and closeRequested. Neither button takes focus: the host sets the keyboard part, and paintEvent
 * draws a ring under that button. preferredWidth tells the host the one-line width, which the host
 * then narrows to fit.
 */
#include "presentation/widgets/messages/message_bar.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace tav {

MessageBar::MessageBar(const QString& text, const std::optional<QString>& actionLabel, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(text, this)) {
    setObjectName(QStringLiteral("messageBar"));
    m_text->setObjectName(QStringLiteral("messageBarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(theme::font(theme::TextStyle::Body));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, theme::barText);
    m_text->setPalette(palette);

    auto* layout = new QHBoxLayout(this);
    // With buttons the right margin drops from 16 to 8, leaving the edge to the buttons' own 6 and
    // 10 pixel padding.
    layout->setContentsMargins(16, 6, actionLabel ? 8 : 16, 6);
    layout->setSpacing(4);
    layout->addWidget(m_text, 1);
    // Keeps a one-line bar at 48 pixels; place also takes the larger of this and the height the
    // layout asks for.
    setMinimumHeight(kMinimumHeight);

    if (actionLabel) {
        m_action = new QPushButton(*actionLabel, this);
        m_action->setObjectName(QStringLiteral("messageBarAction"));
        m_action->setCursor(Qt::PointingHandCursor);
        // The buttons never take focus; the keyboard reaches them only through setKeyPart, driven
        // by the host.
        m_action->setFocusPolicy(Qt::NoFocus);
        // A transparent ground lets the dark bar painted below show through, and hover adds a
        // faint white wash.
        m_action->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1;"
                                               " padding: 6px 10px; font-weight: 600; border-radius: 6px; }"
                                               "QPushButton:hover { background: rgba(255, 255, 255, 24); }")
                                    .arg(theme::css(theme::barAction)));
        layout->addWidget(m_action, 0, Qt::AlignVCenter);
        connect(m_action, &QPushButton::clicked, this, &MessageBar::actionTriggered);

        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("messageBarClose"));
        m_close->setIcon(theme::icon(u"close", QColor(0xC9, 0xD3, 0xE0), 16));
        m_close->setIconSize(QSize(16, 16));
        m_close->setToolTip(QStringLiteral("Fermer"));
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setStyleSheet(
            QStringLiteral("QToolButton { background: transparent; border: none; padding: 6px; border-radius: 6px; }"
                           "QToolButton:hover { background: rgba(255, 255, 255, 24); }"));
        layout->addWidget(m_close, 0, Qt::AlignVCenter);
        connect(m_close, &QToolButton::clicked, this, &MessageBar::closeRequested);
    }
}

QString MessageBar::text() const {
    return m_text->text();
}

int MessageBar::preferredWidth() const {
    const QMargins margins = layout()->contentsMargins();
    // The label's single-line advance plus margins and 2 extra pixels. Example, a bar without
    // action and 200 pixels of text: 16 + 16 + 200 + 2 = 234.
    int width = margins.left() + margins.right() + m_text->fontMetrics().horizontalAdvance(m_text->text()) + 2;
    for (QWidget* button : {static_cast<QWidget*>(m_action), static_cast<QWidget*>(m_close)}) {
        // Each button that exists adds the layout spacing of 4 and its own width hint; a bar
        // without action adds nothing.
        if (button) width += layout()->spacing() + button->sizeHint().width();
    }
    return width;
}

void MessageBar::setKeyPart(KeyPart part) {
    // A bar without buttons can only hold None, so a request for Action or Close on it is turned
    // into None.
    if (!hasAction()) part = KeyPart::None;
    // A repaint happens only when the part actually changes.
    if (part == m_keyPart) return;
    m_keyPart = part;
    update();
}

void MessageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::barBackground);
    painter.drawRoundedRect(rect(), kRadius, kRadius);
    // Under the button, whose ground is see-through.
    const QWidget* keyed = m_keyPart == KeyPart::Action  ? static_cast<QWidget*>(m_action)
                           : m_keyPart == KeyPart::Close ? static_cast<QWidget*>(m_close)
                                                         : nullptr;
    // The ring is painted on the bar, under the transparent button, in that button's geometry with
    // radius 6.
    if (keyed) theme::paintDarkFocusRing(painter, QRectF(keyed->geometry()), 6);
}

}  // namespace tav

#include "moc_message_bar.cpp"
