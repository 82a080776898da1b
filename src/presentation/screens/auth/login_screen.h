#pragma once

#include "platform/state/state.h"
#include "presentation/screens/auth/auth_card_page.h"

class QLabel;
class QPushButton;

namespace tav {

class BusyButton;
class ErrorBox;
class InputField;

// Sign-in with a user name and a PIN. A match makes the account the signed-in user, and the start-up
// router moves on; the screen itself never navigates. "Code PIN oublié ?" opens the recovery dialog.
class LoginScreen : public AuthCardPage {
    Q_OBJECT

public:
    explicit LoginScreen(state::Container& container, QWidget* parent = nullptr);

    InputField& usernameField() const { return *m_username; }
    InputField& pinField() const { return *m_pin; }
    BusyButton& signInButton() const { return *m_signIn; }
    QPushButton& forgotButton() const { return *m_forgot; }
    ErrorBox& errorBox() const { return *m_error; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void signIn();
    void openRecovery();

    state::Container& m_container;
    state::Watcher m_watch;
    QLabel* m_title = nullptr;
    InputField* m_username = nullptr;
    InputField* m_pin = nullptr;
    ErrorBox* m_error = nullptr;
    BusyButton* m_signIn = nullptr;
    QPushButton* m_forgot = nullptr;
};

}  // namespace tav
