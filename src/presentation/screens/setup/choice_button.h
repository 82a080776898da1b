#pragma once

#include <QAbstractButton>

namespace tav {

// A button that picks one choice among a few drawn ones (a colour square, a school type card): Space or
// Enter chooses it, and it shows where the keyboard is only when the keyboard brought it there (a click
// draws no focus mark).
class ChoiceButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ChoiceButton(QWidget* parent = nullptr);

protected:
    // Whether to draw the keyboard's mark now (the application's rule for every ring).
    bool showsFocusMark() const;

    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tav
