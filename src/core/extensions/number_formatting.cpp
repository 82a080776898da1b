/*
 * Writes a signed integer's digits in groups of three from the right, with a chosen separator or,
 * by default, the narrow no-break space, and a minus before a negative number.
 */
#include "core/extensions/number_formatting.h"

namespace tav {

namespace {

constexpr char16_t kNarrowNoBreakSpace = u'\u202F';

}  // namespace

QString NumberFormatting::toFormattedString(qint64 number) {
    return groupDigits(number, QChar(kNarrowNoBreakSpace));
}

QString NumberFormatting::groupDigits(qint64 number, QChar separator) {
    // The magnitude as unsigned, so that the smallest qint64 has one too.
    const quint64 magnitude = number < 0 ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) text += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit, except the first, whose count of remaining digits is
        // a multiple of three: "1234567" gives 1 234 567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits.at(i);
    }
    return text;
}

}  // namespace tav
