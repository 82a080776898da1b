/*
 * Filters a line edit's text down to the characters of a decimal number and reads it back as a
 * double. validate() never refuses input: it drops every character other than digits, "." and ",",
 * and pulls the cursor back by the characters dropped before it. read() later decides whether what
 * remains is one finite number.
 */
#include "presentation/widgets/inputs/decimal_validator.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace tav {
namespace {

bool allowed(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(',');
}

}  // namespace

DecimalValidator::DecimalValidator(QObject* parent) : QValidator(parent) {}

DecimalValidator* DecimalValidator::attach(QLineEdit* field) {
    auto* validator = new DecimalValidator(field);
    field->setValidator(validator);
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
    return validator;
}

std::optional<double> DecimalValidator::read(const QString& text) {
    QString number = text.trimmed();
    if (number.isEmpty()) return std::nullopt;
    for (const QChar c : number)
        if (!allowed(c)) return std::nullopt;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // QLocale::c() always takes "." as the separator, whatever the user's locale, so "12,5"
    // becomes "12.5" and parses to 12.5.
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QValidator::State DecimalValidator::validate(QString& input, int& pos) const {
    QString kept;
    int cursor = 0;
    // Example: "1a2,5" with the cursor at 3 (after "2") keeps "12,5", and the cursor goes to 2,
    // since only "1" and "2" before it survive.
    for (int i = 0; i < input.size(); ++i) {
        if (!allowed(input.at(i))) continue;
        kept.append(input.at(i));
        if (i < pos) ++cursor;
    }
    input = kept;
    pos = qBound(0, cursor, int(kept.size()));
    return Acceptable;
}

}  // namespace tav

#include "moc_decimal_validator.cpp"
