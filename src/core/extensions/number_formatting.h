#pragma once

#include <QString>

namespace tav {

// French digit grouping ("#,##0" in the French locale), written out rather than left to
// QLocale, whose separator differs between Qt and ICU versions.
struct NumberFormatting {
    // Groups of three digits from the right separated by U+202F, "-" before a negative number.
    static QString toFormattedString(qint64 number);
};

}  // namespace tav
