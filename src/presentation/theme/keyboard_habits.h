#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tav {

// Keyboard habits that every widget of the application follows, whichever screen or dialog builds it
// (the application style hands each widget to adopt() as it polishes it):
//  - Enter (and the keypad's Enter) on a focused button does exactly what Space does: toolbar buttons,
//    sidebar entries, dialog buttons, the tiles of choice dialogs. Qt's own rule presses the dialog's
//    default button instead, or nothing, which is not what the highlighted button promises.
//  - When a dialog closes, the focus goes back to the widget that had it when the dialog opened (the
//    button that opened it), so that a keyboard user goes on where they were.
// Check boxes and radio buttons keep Qt's behaviour: Enter there belongs to the form.
class KeyboardHabits : public QObject {
    Q_OBJECT
public:
    static KeyboardHabits& instance();

    // Gives the widget the habits that fit its kind; adopting a widget twice changes nothing.
    void adopt(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardHabits() = default;

    bool pressLikeSpace(QWidget* button, QEvent* event);
    void dialogShown(QWidget* dialog);
    void dialogHidden(QWidget* dialog);

    // By dialog shown: the widget that had the focus, then the openers of the dialog that widget was in.
    QHash<QObject*, QList<QPointer<QWidget>>> m_openers;
};

}  // namespace tav
