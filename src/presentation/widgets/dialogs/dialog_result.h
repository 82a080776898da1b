#pragma once

#include <any>
#include <optional>
#include <utility>

namespace tav {

// How a modal dialog ended:
//   Value      the dialog answered (a confirmation's yes, a form's true after saving, a receipt number);
//   Cancelled  the user chose "Annuler" or the close button;
//   Dismissed  Escape or a click outside the dialog, or the dialog went away without an answer.
enum class DialogOutcome { Value, Cancelled, Dismissed };

class DialogResult {
public:
    DialogResult() = default;  // dismissed
    static DialogResult value(std::any answer) { return DialogResult(DialogOutcome::Value, std::move(answer)); }
    static DialogResult cancelled() { return DialogResult(DialogOutcome::Cancelled, {}); }
    static DialogResult dismissed() { return DialogResult(DialogOutcome::Dismissed, {}); }

    DialogOutcome outcome() const { return m_outcome; }
    bool hasValue() const { return m_outcome == DialogOutcome::Value; }
    bool isCancelled() const { return m_outcome == DialogOutcome::Cancelled; }
    bool isDismissed() const { return m_outcome == DialogOutcome::Dismissed; }

    // The answer as T; none when the dialog did not answer or answered with another type.
    template <class T>
    std::optional<T> valueAs() const {
        if (const T* answer = std::any_cast<T>(&m_value)) return *answer;
        return std::nullopt;
    }
    const std::any& value() const { return m_value; }

private:
    DialogResult(DialogOutcome outcome, std::any answer) : m_outcome(outcome), m_value(std::move(answer)) {}

    DialogOutcome m_outcome = DialogOutcome::Dismissed;
    std::any m_value;
};

}  // namespace tav
