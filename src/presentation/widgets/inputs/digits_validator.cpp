/*
 * Keeps only digits 0-9 in a line edit, up to an optional maximum, and reads the text back as a
 * 64-bit whole number. The validator follows its field's textChanged to remember the text the
 * field last took. That lets validate() tell a full field, which refuses one more digit, from a
 * shorter one given a long paste, which is cut to its start.
 */
#include "presentation/widgets/inputs/digits_validator.h"

#include <QLineEdit>

namespace tav {

DigitsValidator::DigitsValidator(QLineEdit* field, int maxDigits) : QValidator(field), m_max(qMax(0, maxDigits)) {
    // Without a field, m_accepted stays empty, so an overlong input is always truncated rather
    // than refused.
    if (field) connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_accepted = text; });
}

DigitsValidator* DigitsValidator::attach(QLineEdit* field, int maxDigits) {
    auto* validator = new DigitsValidator(field, maxDigits);
    field->setValidator(validator);
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhDigitsOnly);
    return validator;
}

std::optional<qint64> DigitsValidator::readWhole(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QValidator::State DigitsValidator::validate(QString& input, int& pos) const {
    QString digits;
    int cursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
            if (i < pos) ++cursor;
        }
    }
    if (m_max > 0 && digits.size() > m_max) {
        // A full field refuses a further digit wherever it is typed; a longer paste keeps its start.
        if (m_accepted.size() >= m_max) {
            // Example: with a maximum of 6 and "123456" held, typing "7" at the cursor 2 gives
            // "1273456" with the cursor 3. The text reverts, and the cursor becomes min(3 - 1, 6)
            // = 2, where it was.
            cursor = qMin(cursor - (int(digits.size()) - int(m_accepted.size())), int(m_accepted.size()));
            digits = m_accepted;
        } else {
            digits.truncate(m_max);
        }
    }
    input = digits;
    pos = qBound(0, cursor, int(digits.size()));
    return Acceptable;
}

}  // namespace tav

#include "moc_digits_validator.cpp"
