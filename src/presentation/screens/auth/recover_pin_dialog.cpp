/*
 * Builds the PIN-reset form inside a FormDialog and runs the reset through the user repository.
 * submit checks only the new PIN's length locally. It then sends the user name, recovery code and
 * new PIN in one call wrapped in runSave, and an empty answer means the name and code did not
 * match. Each refusal goes through refuse and returns the keyboard to a chosen field. On success
 * it calls refresh::accounts and closes with true.
 */
#include "presentation/screens/auth/recover_pin_dialog.h"

#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

RecoverPinDialog::RecoverPinDialog(state::Container& container, QWidget* parent)
    : FormDialog(parent, QStringLiteral("Réinitialiser le code PIN"), QStringLiteral("Réinitialiser")),
      m_container(container) {
    setObjectName(QStringLiteral("recoverPinDialog"));
    setContentWidth(400);
    auto* intro = new QLabel(QStringLiteral("Saisissez le code de secours remis à la création du compte."));
    intro->setWordWrap(true);
    theme::setTextStyle(intro, theme::TextStyle::Muted);

    m_username = new InputField(QStringLiteral("Identifiant"), QStringLiteral("mdiop"));
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_code = new InputField(QStringLiteral("Code de secours"), QStringLiteral("XXXX-XXXX"));
    m_code->setObjectName(QStringLiteral("recoveryCodeField"));
    m_newPin = new InputField(QStringLiteral("Nouveau code PIN"), new PinField);
    m_newPin->setObjectName(QStringLiteral("newPinField"));
    m_error = new ErrorBox;

    body()->addWidget(intro);
    body()->addSpacing(8);
    body()->addWidget(m_username);
    body()->addWidget(m_code);
    body()->addWidget(m_newPin);
    body()->addWidget(m_error);
    // Registered with the dialog, so the messages passed to refuse appear in this box.
    setErrorBox(m_error);

    submitButton()->setObjectName(QStringLiteral("resetButton"));
    // A failure shows in the dialog's own box, where the eye already is, the keyboard back on the button.
    setFailureFocus(submitButton());
    m_username->lineEdit()->setFocus();
}

QString RecoverPinDialog::validate(const QString& newPin) {
    // Counts characters, so "123" is refused and "1234" passes. The user name and code are left
    // for the repository to judge.
    if (newPin.size() < 4) return QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres");
    return {};
}

void RecoverPinDialog::submit() {
    if (const QString problem = validate(m_newPin->text()); !problem.isEmpty()) {
        refuse(problem);
        backTo(m_newPin);
        return;
    }
    std::optional<UserModel> user;
    // When runSave reports false, submit stops without refusing or closing.
    if (!runSave([&] {
            user = m_container.read(userRepositoryProvider)
                       .resetPinWithRecovery(m_username->text(), m_code->text(), m_newPin->text());
        }))
        return;
    if (!user) {
        refuse(QStringLiteral("Identifiant ou code de secours incorrect"));
        // The message cannot say which of the two is wrong; the code is the likelier slip.
        backTo(m_code);
        return;
    }
    // The accounts are refreshed only on success. The true result is what the sign-in screen reads
    // as a completed reset.
    refresh::accounts(m_container);
    finishWith(true);
}

void RecoverPinDialog::backTo(InputField* field) {
    // Not a Tab move: the text is not selected, the cursor goes to its end.
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->deselect();
    field->lineEdit()->end(false);
}

}  // namespace tav

#include "moc_recover_pin_dialog.cpp"
