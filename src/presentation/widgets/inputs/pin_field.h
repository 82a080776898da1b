#pragma once

#include <QLineEdit>

namespace tav {

// A PIN input: every character shows as "•", the hint is "••••", only digits are kept (any other
// character typed or pasted is dropped, the digits around it stay), at most 6 of them. The text is
// used exactly as typed. Put it under a label with InputField(label, new PinField).
// objectName "pinField" unless the screen names it.
class PinField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;

    explicit PinField(QWidget* parent = nullptr);
};

}  // namespace tav
