/*
 * Checkable, Tab-focusable button base that clicks on Return or Enter and leaves the focus-ring
 * decision to KeyboardHabits.
 */
#include "presentation/screens/setup/choice_button.h"

#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QKeyEvent>

namespace tav {

ChoiceButton::ChoiceButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ChoiceButton::keyPressEvent(QKeyEvent* event) {
    // Return and Enter click the button. Every other key, Space included, goes to QAbstractButton,
    // which handles Space itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool ChoiceButton::showsFocusMark() const {
    return KeyboardHabits::showsRing(this);
}

}  // namespace tav

#include "moc_choice_button.cpp"
