#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace tav {

// A labelled one-line text field that checks its text on every change the user makes: the label in
// small grey medium-weight text above, the field (white, light grey outline, radius 8, the hint while
// empty), and under it the error message in red whenever the check gives one.
//
// The check runs on each user edit (typing, pasting, deleting, undo) and never when the field is first
// shown or when the program sets the text with setText(). Without a check no message ever shows. A field
// with a check keeps an empty line under it for the message, so fields below never move.
//
//   auto* name = new InputField(QStringLiteral("Nom de l'établissement"), QStringLiteral("Ex: ..."), this);
//   name->setCheck([](const QString& t) -> std::optional<QString> {
//       if (t.isEmpty()) return QStringLiteral("Requis");
//       return std::nullopt;
//   });
//   auto* pin = new InputField(QStringLiteral("Code PIN"), new PinField);  // any QLineEdit under a label
//
// The field keeps its widget for its whole life: screens update it in place (setText, setError) and
// never lose what the user typed. Children: "inputFieldLabel", the editor ("inputFieldEdit" unless it
// was given with a name) and "inputFieldError". objectName "inputField" unless the screen names it.
class InputField : public QWidget {
    Q_OBJECT
public:
    // Gives the message to show for a text, or none.
    using Check = std::function<std::optional<QString>(const QString& text)>;

    InputField(const QString& label, const QString& hint = {}, QWidget* parent = nullptr);
    // Puts `editor` (for example a PinField) under the label; the field takes ownership of it.
    InputField(const QString& label, QLineEdit* editor, QWidget* parent = nullptr);

    // A field with a check keeps the room of one line of message under it, so that a message appearing
    // moves nothing below the field.
    void setCheck(Check check);
    // Keeps that room without a check (for a message that the screen sets itself).
    void reserveErrorLine();

    QString text() const;
    // Sets the text without running the check.
    void setText(const QString& text);
    void setHint(const QString& hint);
    void setLabel(const QString& label);

    // The message shown under the field, if any; screens may also set or clear it themselves.
    std::optional<QString> error() const { return m_error; }
    void setError(const std::optional<QString>& message);

    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* labelWidget() const { return m_label; }

signals:
    // After each user edit, with the new text (once the check has run).
    void edited(const QString& text);

private:
    void onEdited(const QString& text);

    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_errorLabel;
    Check m_check;
    std::optional<QString> m_error;
};

// The name this control has in the screens' notes.
using LabeledField = InputField;

}  // namespace tav
