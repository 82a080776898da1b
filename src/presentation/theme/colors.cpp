/*
 * Writes a theme colour in the text form the style sheets take.
 */
#include "presentation/theme/colors.h"

namespace tav::theme {

QString css(const QColor& color) {
    // Opaque colours give "#RRGGBB"; any other gives rgba with alpha on 0–255.
    if (color.alpha() == 255) return color.name(QColor::HexRgb).toUpper();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

}  // namespace tav::theme
