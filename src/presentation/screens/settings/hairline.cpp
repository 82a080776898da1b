/*
 * Makes a one-pixel line filled with the theme border colour. It has no parent unless one is
 * given, so the caller can place it in a layout.
 */
#include "presentation/screens/settings/hairline.h"

#include "presentation/theme/colors.h"

#include <QFrame>

namespace tav::settings {

QFrame* hairline(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // A plain QFrame paints no background. Auto-fill with the Window colour is what makes the line
    // show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, theme::border);
    line->setPalette(palette);
    return line;
}

}  // namespace tav::settings
