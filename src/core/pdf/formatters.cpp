/*
 * Turns amounts, dates and school names into the display texts shared across documents; each
 * function is stateless and independent, and the long date takes its month name from a fixed table
 * of twelve.
 */
#include "core/pdf/formatters.h"

#include "core/extensions/number_formatting.h"

#include <QStringList>

#include <array>

namespace tav {

namespace {

constexpr std::array<const char*, 12> kMonths = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

}  // namespace

QString Formatters::montant(qint64 amount) {
    return NumberFormatting::groupDigits(amount, QLatin1Char(' '));
}

// The invalid case returns before the table lookup, so month() - 1 only ever indexes kMonths with
// a value from 0 to 11.
QString Formatters::dateLongue(const QDate& date) {
    if (!date.isValid()) return {};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QString::fromUtf8(kMonths[static_cast<std::size_t>(date.month() - 1)]))
        .arg(date.year());
}

QString Formatters::dateLongue(const QDateTime& dateTime) {
    return dateLongue(dateTime.toLocalTime().date());
}

QString Formatters::initiales(const QString& name) {
    // simplified() folds runs of whitespace into single spaces, so "  le   Tavelune " splits into
    // two words, giving "LT".
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    // By code point, so that a letter outside the basic plane is not cut in half.
    auto first = [](const QString& word) {
        // A high surrogate that ends a word keeps one code unit rather than reading past the end.
        const qsizetype n = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        return word.left(n);
    };
    QString initials = first(words.at(0));
    if (words.size() > 1) initials += first(words.at(1));
    return initials.toUpper();
}

}  // namespace tav
