#pragma once

#include <QChar>
#include <QString>

namespace tav {

// French digit grouping ("#,##0" in the French locale), written out rather than left to
// QLocale, whose separator differs between Qt and ICU versions.
struct NumberFormatting {
    // Groups of three digits from the right separated by U+202F, "-" before a negative number.
    static QString toFormattedString(qint64 number);
    // Groups of three digits from the right separated by `separator` ("25 000" for the amounts of documents).
    static QString groupDigits(qint64 number, QChar separator);
};

}  // namespace tav
