#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

namespace tav {

// The application's one visual theme (light, accent #0069C7). `apply` is called once, on the
// QApplication, before the first window shows; every widget then takes its look from it.
//
// Standard Qt widgets are themed through the palette and the style sheet: line edits, combo boxes,
// spin and date edits (white fill, 1 px #DDE3EC outline, radius 8, 2 px blue when focused, 1 px red
// with the dynamic property `error` = true), push buttons (see theme::ButtonVariant), tool tips,
// dialogs and scroll bars. The kit's own controls (src/presentation/widgets) paint their own colours.
class AppTheme {
public:
    struct Theme {
        QPalette palette;
        QFont font;
        QString styleSheet;
    };

    // The theme's values, without applying them.
    static Theme lightTheme();

    // Sets the Fusion style, the palette, the default font and the style sheet on the application.
    static void apply(QApplication& app);

    // The body font: 14 px, Segoe UI where present (Windows), else DejaVu Sans.
    static QFont bodyFont();
};

}  // namespace tav
