#include "presentation/screens/setup/hex_color.h"

#include <algorithm>

namespace tav {

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

}  // namespace

QColor hexToColor(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // toULongLong alone would also take blanks and a "0x" prefix, which are no colour here.
    bool ok = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), isHexDigit);
    const qulonglong number = ok ? digits.toULongLong(&ok, 16) : 0;
    if (!ok) return QColor(0x00, 0x69, 0xC7);
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (number & 0xFFFFFFu)));
}

}  // namespace tav
