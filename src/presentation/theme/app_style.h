#pragma once

#include <QProxyStyle>

namespace tav {

// Fusion with the application's own habits, for every widget at once:
//  - a combo box opens its list under (or above) the box, as tall as its entries (up to the box's
//    maxVisibleItems, then it scrolls visibly), not as a menu laid over the box, which Fusion cuts short
//    under a style sheet;
//  - the list's entries are drawn by a styled delegate, so that the style sheet's ::item rules (height,
//    padding, the theme's highlight) apply;
//  - the keyboard habits (keyboard_habits.h): Enter presses a focused button as Space does, and the focus
//    goes back to the opener when a dialog closes.
class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

}  // namespace tav
