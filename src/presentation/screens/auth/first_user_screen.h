#pragma once

#include "platform/state/state.h"
#include "presentation/screens/auth/auth_card_page.h"

namespace tav {

class BusyButton;
class ErrorBox;
class InputField;
struct UserModel;

// Creates the first account, always a director, with a recovery code shown once. The account is stored
// before the code is shown; once the code is acknowledged the director is signed in and the start-up
// router moves on to the shell.
class FirstUserScreen : public AuthCardPage {
    Q_OBJECT

public:
    explicit FirstUserScreen(state::Container& container, QWidget* parent = nullptr);

    // The first rule the entries break, in the order the form checks them; empty when they pass.
    static QString validate(const QString& firstName, const QString& lastName, const QString& username,
                            const QString& pin, const QString& confirmation);

    InputField& firstNameField() const { return *m_firstName; }
    InputField& lastNameField() const { return *m_lastName; }
    InputField& usernameField() const { return *m_username; }
    InputField& pinField() const { return *m_pin; }
    InputField& confirmField() const { return *m_confirm; }
    ErrorBox& errorBox() const { return *m_error; }
    BusyButton& createButton() const { return *m_create; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create();
    void signIn(const UserModel& user);

    state::Container& m_container;
    InputField* m_firstName = nullptr;
    InputField* m_lastName = nullptr;
    InputField* m_username = nullptr;
    InputField* m_pin = nullptr;
    InputField* m_confirm = nullptr;
    ErrorBox* m_error = nullptr;
    BusyButton* m_create = nullptr;
    bool m_shownOnce = false;
};

}  // namespace tav
