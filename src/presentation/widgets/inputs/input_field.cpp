/*
 * Stacks a label, a line edit and a hidden red error label in a zero-margin column, with the label
 * as the editor's buddy and this widget's focus handed to the editor. Only textEdited, which
 * setText does not send, reaches onEdited. onEdited runs the optional check through setError and
 * then emits edited. setError keeps the message text, its visibility and the editor's error style
 * in step.
 */
#include "presentation/widgets/inputs/input_field.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace tav {

InputField::InputField(const QString& label, const QString& hint, QWidget* parent)
    : InputField(label, new QLineEdit, parent) {
    m_edit->setPlaceholderText(hint);
}

InputField::InputField(const QString& label, QLineEdit* editor, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_edit(editor), m_errorLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("inputField"));
    m_label->setObjectName(QStringLiteral("inputFieldLabel"));
    theme::setTextStyle(m_label, theme::TextStyle::FieldLabel);
    m_label->setBuddy(m_edit);

    m_edit->setParent(this);
    if (m_edit->objectName().isEmpty()) m_edit->setObjectName(QStringLiteral("inputFieldEdit"));

    m_errorLabel->setObjectName(QStringLiteral("inputFieldError"));
    m_errorLabel->setFont(theme::font(theme::TextStyle::Caption));
    m_errorLabel->setWordWrap(true);
    QPalette palette = m_errorLabel->palette();
    palette.setColor(QPalette::WindowText, theme::error);
    m_errorLabel->setPalette(palette);
    m_errorLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(m_errorLabel);
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textEdited, this, &InputField::onEdited);
}

void InputField::setCheck(Check check) {
    m_check = std::move(check);
    if (m_check) reserveErrorLine();
}

void InputField::reserveErrorLine() {
    QSizePolicy policy = m_errorLabel->sizePolicy();
    // Keeping its size while hidden, with a minimum of one font line, holds the row's space, so a
    // message appearing moves nothing below.
    policy.setRetainSizeWhenHidden(true);
    m_errorLabel->setSizePolicy(policy);
    m_errorLabel->setMinimumHeight(m_errorLabel->fontMetrics().height());
}

QString InputField::text() const {
    return m_edit->text();
}

void InputField::setText(const QString& text) {
    // Skipping an equal text spares QLineEdit::setText's reset of the cursor and undo history.
    if (m_edit->text() != text) m_edit->setText(text);
}

void InputField::setHint(const QString& hint) {
    m_edit->setPlaceholderText(hint);
}

void InputField::setLabel(const QString& label) {
    m_label->setText(label);
}

void InputField::setError(const std::optional<QString>& message) {
    // An equal message, or none twice, is a no-op, so a check returning the same result on each
    // keystroke does not restyle the editor.
    if (message == m_error) return;
    m_error = message;
    m_errorLabel->setText(message.value_or(QString()));
    m_errorLabel->setVisible(message.has_value());
    theme::setInError(m_edit, message.has_value());
}

void InputField::onEdited(const QString& text) {
    if (m_check) setError(m_check(text));
    emit edited(text);
}

}  // namespace tav

#include "moc_input_field.cpp"
