#pragma once

#include "data/models/user_model.h"
#include "platform/state/state.h"
#include "presentation/screens/settings/scrolling_form_dialog.h"

#include <optional>

namespace tav {

class BusyButton;
class ChoiceCombo;
class ErrorBox;
class InputField;
class PermissionsPreview;

// Creates an account ("Nouvel utilisateur", with an initial PIN) or edits one ("Modifier l'utilisateur":
// names, user name, phone and role; never the PIN). The role's permissions show under the choice and follow
// it at once. A user name is refused when any other account, deactivated ones included, has it in any
// letter case, and the only active directeur cannot be given another role. Answers true once saved;
// "Annuler" answers "cancelled", a click outside "dismissed".
// Children: "firstNameField", "lastNameField", "usernameField", "phoneField", "roleCombo",
// "initialPinField" (creating only), "permissionsPreview", "userFormError", "userFormCancel",
// "userFormSave". objectName "userFormDialog".
class UserFormDialog : public ScrollingFormDialog {
    Q_OBJECT
public:
    UserFormDialog(state::Container& container, std::optional<UserModel> account, QWidget* parent = nullptr);

    // The first of the form's own rules that the texts break, in the order they are tested; `pin` is
    // checked only when creating (an account given for editing is absent).
    static std::optional<QString> check(const QString& firstName, const QString& lastName, const QString& username,
                                        const std::optional<QString>& pin);

    bool isCreating() const { return !m_account; }
    ErrorBox& errorBox() const { return *m_error; }
    BusyButton& saveButton() const { return *submitButton(); }
    PermissionsPreview& preview() const { return *m_preview; }

protected:
    void submit() override;

private:
    InputField* field(const QString& label, const QString& hint, const QString& name, const QString& text);
    UserModel built() const;

    state::Container& m_container;
    std::optional<UserModel> m_account;
    UserRole m_role;
    InputField* m_firstName;
    InputField* m_lastName;
    InputField* m_username;
    InputField* m_phone;
    ChoiceCombo* m_roleCombo;
    InputField* m_pin = nullptr;
    PermissionsPreview* m_preview;
    ErrorBox* m_error;
};

}  // namespace tav
