#pragma once

#include <QValidator>

#include <optional>

class QLineEdit;

namespace tav {

// Keeps only the digits 0-9 of whatever is typed or pasted into a field (phone numbers, amounts,
// capacities, discounts, coefficients, minutes). "77 123 45 67" pasted gives "771234567"; letters cannot
// be typed. With a maximum, a full field refuses a further digit and a longer paste keeps its start.
//
//   DigitsValidator::attach(m_amount);                       // any number of digits, numeric keyboard
//   const qint64 amount = DigitsValidator::readWhole(m_amount->text()).value_or(0);
//
// A validator may rewrite the text it is given and the line edit then takes the rewritten text, which is
// how a paste keeps its digits rather than being refused.
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    // Follows `field` (its parent) to know the text it holds; 0 = no maximum.
    explicit DigitsValidator(QLineEdit* field, int maxDigits = 0);

    // Sets a new validator on `field` and asks for a numeric keyboard.
    static DigitsValidator* attach(QLineEdit* field, int maxDigits = 0);

    // The text (spaces around it ignored) as a whole number; none when it is empty, holds anything but
    // digits, or is too long for a 64-bit number.
    static std::optional<qint64> readWhole(const QString& text);

    int maxDigits() const { return m_max; }
    State validate(QString& input, int& pos) const override;

private:
    int m_max;
    QString m_accepted;
};

}  // namespace tav
