#pragma once

#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <optional>

namespace tav {

class ErrorBox;
class InputField;

// The signed-in user changes the PIN of the own account: the current PIN, the new one and its
// confirmation. On success the new digest is stored, the signed-in record takes it (a second change in
// the same session asks for the new PIN), the dialog closes and "Code PIN modifié" shows. A click outside
// closes it like "Annuler". Children: "currentPinField", "newPinField", "confirmPinField",
// "changePinError", "changePinCancel", "changePinSave". objectName "changePinDialog".
class ChangePinDialog : public FormDialog {
    Q_OBJECT
public:
    explicit ChangePinDialog(state::Container& container, QWidget* parent = nullptr);

    // The first rule the three texts break for that account, in the order they are tested; none when
    // they pass.
    static std::optional<QString> check(const UserModel& account, const QString& current, const QString& newPin,
                                        const QString& confirmation);

    InputField& currentField() const { return *m_current; }
    InputField& newPinField() const { return *m_newPin; }
    InputField& confirmField() const { return *m_confirm; }
    ErrorBox& errorBox() const { return *m_error; }
    BusyButton& saveButton() const { return *submitButton(); }

protected:
    void submit() override;

private:
    state::Container& m_container;
    InputField* m_current;
    InputField* m_newPin;
    InputField* m_confirm;
    ErrorBox* m_error;
};

}  // namespace tav
