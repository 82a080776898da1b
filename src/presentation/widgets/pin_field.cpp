#include "presentation/widgets/pin_field.h"

#include <QApplication>
#include <QValidator>

namespace tav {
namespace {

// Keeps the digits of whatever the edit produced. A validator may rewrite the text it is given, and the
// line edit then takes the rewritten text, so a paste of "12-34" gives "1234" rather than being refused.
class PinDigits : public QValidator {
public:
    explicit PinDigits(QLineEdit* field) : QValidator(field) {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
    }

    State validate(QString& input, int& pos) const override {
        QString digits;
        int cursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                digits.append(c);
                if (i < pos) ++cursor;
            }
        }
        if (digits.size() > PinField::kMaxDigits) {
            // A full field refuses a further digit wherever it is typed; a longer paste keeps its start.
            if (m_accepted.size() >= PinField::kMaxDigits) {
                cursor = qMin(cursor - (digits.size() - int(m_accepted.size())), int(m_accepted.size()));
                digits = m_accepted;
            } else {
                digits.truncate(PinField::kMaxDigits);
            }
        }
        input = digits;
        pos = qBound(0, cursor, int(digits.size()));
        return Acceptable;
    }

private:
    QString m_accepted;
};

}  // namespace

PinField::PinField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("pinField"));
    setEchoMode(QLineEdit::Password);
    // The mask character is part of the field, not of the application's theme.
    // The application's style sheet gives every password field this mask; the field's own sheet gives
    // it where no application sheet is set.
    if (qApp->styleSheet().isEmpty()) setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    setPlaceholderText(QStringLiteral("••••"));
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    setValidator(new PinDigits(this));
}

}  // namespace tav
