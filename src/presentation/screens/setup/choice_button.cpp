#include "presentation/screens/setup/choice_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tav {

ChoiceButton::ChoiceButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ChoiceButton::focusInEvent(QFocusEvent* event) {
    // Coming back to the window (or from a popup) keeps the mark as it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
}

void ChoiceButton::mousePressEvent(QMouseEvent* event) {
    m_keyboardFocus = false;
    update();
    QAbstractButton::mousePressEvent(event);
}

}  // namespace tav

#include "moc_choice_button.cpp"
