#pragma once

#include <QProxyStyle>

namespace tav {

// Fusion with the application's own habits, for every widget at once:
//  - a combo box opens its list under (or above) the box, as tall as its entries (up to the box's
//    maxVisibleItems, then it scrolls visibly), not as a menu laid over the box, which Fusion cuts short
//    under a style sheet;
//  - the list's entries are drawn by a styled delegate, so that the style sheet's ::item rules (height,
//    padding, the theme's highlight) apply;
//  - the keyboard habits (widgets/keyboard/keyboard_habits.h): Enter presses a focused button as Space does,
//    and the focus goes back to the opener when a dialog closes, a button busy with its work keeps the focus,
//    and a scroll area is a Tab stop only when nothing in it is one, ringed then;
//  - a disabled control's icon drawn in one colour (the theme's line icons, whatever their colour) takes the
//    grey of disabled text: Fusion's own disabled picture of a dark icon stays nearly as dark, and a disabled
//    "›" looked as if it could be pressed. Drawn the first time a disabled control shows it;
//  - a line edit's clear button shows the theme's own cross, not an icon looked up in the system's icon themes
//    (a search of the disk the first time a screen with such a field opens);
//  - no focus rectangle of the style's own (a dotted or faint box round a label or a cell): each control shows
//    its focus with the application's one ring (the style sheet's :focus rules, theme/focus_ring.h).
class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tav
