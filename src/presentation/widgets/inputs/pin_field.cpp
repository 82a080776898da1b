#include "presentation/widgets/inputs/pin_field.h"

#include "presentation/widgets/inputs/digits_validator.h"

#include <QApplication>

namespace tav {

PinField::PinField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("pinField"));
    setEchoMode(QLineEdit::Password);
    // The mask character is part of the field, not of the application's theme.
    // The application's style sheet gives every password field this mask; the field's own sheet gives
    // it where no application sheet is set.
    if (qApp->styleSheet().isEmpty()) setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    setPlaceholderText(QStringLiteral("••••"));
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    setValidator(new DigitsValidator(this, kMaxDigits));
}

}  // namespace tav

#include "moc_pin_field.cpp"
