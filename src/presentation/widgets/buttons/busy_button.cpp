/*
 * A push button that, while busy, is disabled and paints a turning arc, either over a blanked face
 * or in place of its icon. setBusy records the enabled state to restore and sets the busy property
 * before disabling. It then repolishes so the style sheet picks the busy colours, and starts the
 * animation only while the button is visible. showEvent and hideEvent keep the animation running
 * only while the button is shown. paintEvent reads m_angle, which the animation advances, on each
 * frame.
 */
#include "presentation/widgets/buttons/busy_button.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/messages/spinner.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariantAnimation>

namespace tav {

BusyButton::BusyButton(const QString& text, theme::ButtonVariant variant, QWidget* parent)
    : QPushButton(text, parent), m_animation(Spinner::turning(this, &m_angle)) {
    setObjectName(QStringLiteral("busyButton"));
    // Without auto-default, a dialog does not make this its default button when it takes the
    // focus.
    setAutoDefault(false);
    theme::setVariant(this, variant);
}

void BusyButton::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    // Before the button is disabled: the keyboard habits read it then, to keep the focus for the button.
    setProperty("busy", busy);
    if (busy) {
        // Saved so that a button already disabled before turning busy stays disabled after. A
        // repeated setBusy(true) returns early, so this is never overwritten with the disabled
        // state.
        m_enabledBeforeBusy = isEnabled();
        setEnabled(false);
    } else {
        setEnabled(m_enabledBeforeBusy);
    }
    // The style sheet keeps a busy button in its own colour rather than the grey of a disabled one.
    style()->unpolish(this);
    style()->polish(this);
    if (busy && isVisible())
        m_animation->start();
    else
        m_animation->stop();
    update();
    emit busyChanged(busy);
}

void BusyButton::setBusyLook(BusyLook look) {
    m_look = look;
    update();
}

QColor BusyButton::spinnerColour() const {
    // Filled variants get the surface colour to stand out on their fill, while outlined and text
    // buttons take the primary colour.
    switch (theme::variantOf(this)) {
        case theme::ButtonVariant::Primary:
        case theme::ButtonVariant::Danger:
        case theme::ButtonVariant::Warning:
        case theme::ButtonVariant::Navy:
            return theme::surface;
        case theme::ButtonVariant::Outlined:
        case theme::ButtonVariant::Text:
            break;
    }
    return theme::primary;
}

void BusyButton::paintEvent(QPaintEvent* event) {
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (m_look == BusyLook::InPlaceOfIcon) {
        // The same picture in every mode: the style would wash out that of a disabled button.
        const auto arc = [this](QPainter& p) { Spinner::paintArc(p, QRectF(3, 3, 18, 18), m_angle, spinnerColour()); };
        const int size = option.iconSize.width();
        QIcon indicator;
        // Pixmaps at ratios 1 and 2 give the icon a sharp picture on both normal and high-density
        // screens.
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = theme::drawnPixmap(arc, size, ratio);
            indicator.addPixmap(pixmap, QIcon::Normal);
            indicator.addPixmap(pixmap, QIcon::Disabled);
        }
        option.icon = indicator;
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
    // The side is 18 px or the height less 8, whichever is smaller, and the square is centred. A
    // 30 px tall button gets 18 and a 20 px one gets 12.
    const qreal side = qMin<qreal>(18.0, height() - 8.0);
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    Spinner::paintArc(painter, square, m_angle, spinnerColour());
}

void BusyButton::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    if (m_busy) m_animation->start();
}

void BusyButton::hideEvent(QHideEvent* event) {
    // Stopped on hide so the arc does not turn while it is unseen; showEvent starts it again if
    // the button is still busy.
    m_animation->stop();
    QPushButton::hideEvent(event);
}

}  // namespace tav

#include "moc_busy_button.cpp"
