#pragma once

#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

namespace tav {

class ErrorBox;
class InputField;

// Sets a new PIN for an account on presentation of its recovery code. Signs nobody in: on success it
// answers true and the sign-in screen tells the user to sign in. A click outside closes it.
// Children: "usernameField", "recoveryCodeField", "newPinField", "errorBox", "cancelButton", "resetButton".
class RecoverPinDialog : public FormDialog {
    Q_OBJECT

public:
    explicit RecoverPinDialog(state::Container& container, QWidget* parent = nullptr);

    // The rule the new PIN breaks, checked before anything is sent; empty when it passes.
    static QString validate(const QString& newPin);

    InputField& usernameField() const { return *m_username; }
    InputField& codeField() const { return *m_code; }
    InputField& newPinField() const { return *m_newPin; }
    ErrorBox& errorBox() const { return *m_error; }
    BusyButton& resetButton() const { return *submitButton(); }

protected:
    void submit() override;

private:
    // After a refusal: the keyboard goes back to the field to mend.
    void backTo(InputField* field);

    state::Container& m_container;
    InputField* m_username = nullptr;
    InputField* m_code = nullptr;
    InputField* m_newPin = nullptr;
    ErrorBox* m_error = nullptr;
};

}  // namespace tav
