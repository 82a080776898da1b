#pragma once

#include <QValidator>

#include <optional>

class QLineEdit;

namespace tav {

// Lets only the digits 0-9, "." and "," into a field (marks out of 20). The field keeps what was typed
// ("12,5" stays "12,5"); read() takes "," as "." when the text is used.
//
//   DecimalValidator::attach(m_mark);
//   if (const auto score = DecimalValidator::read(m_mark->text()); !score || *score < 0 || *score > 20) ...
class DecimalValidator : public QValidator {
    Q_OBJECT
public:
    explicit DecimalValidator(QObject* parent = nullptr);

    // Sets a new validator on `field` and asks for a numeric keyboard with a decimal separator.
    static DecimalValidator* attach(QLineEdit* field);

    // The text (spaces around it ignored, "," read as ".") as a finite number; none when it is empty or
    // is not one number ("1.2.3", ".", ",").
    static std::optional<double> read(const QString& text);

    State validate(QString& input, int& pos) const override;
};

}  // namespace tav
