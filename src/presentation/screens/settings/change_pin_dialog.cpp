/*
 * Runs the PIN change form. Three PIN fields feed the static check, and submit then stores the new
 * PIN, refreshes the account state and updates the signed-in record. The frame of the form comes
 * from FormDialog, with submit as its hook: the buttons, the error box, refuse, runSave and
 * finishWith. check takes plain values and touches no widget, so its rules can be tried without
 * the dialog.
 */
#include "presentation/screens/settings/change_pin_dialog.h"

#include "data/repositories/user_repository.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {
namespace {

// Wraps a PinField in a labelled InputField. The edit inside is named after the field with "Edit"
// appended, e.g. "newPinFieldEdit".
InputField* pinInput(const QString& label, const QString& name) {
    auto* edit = new PinField;
    edit->setObjectName(name + QStringLiteral("Edit"));
    auto* field = new InputField(label, edit);
    field->setObjectName(name);
    return field;
}

}  // namespace

ChangePinDialog::ChangePinDialog(state::Container& container, QWidget* parent)
    : FormDialog(parent, QStringLiteral("Changer mon code PIN"), QStringLiteral("Modifier")), m_container(container) {
    setObjectName(QStringLiteral("changePinDialog"));
    setContentWidth(340);
    m_current = pinInput(QStringLiteral("Code PIN actuel"), QStringLiteral("currentPinField"));
    m_newPin = pinInput(QStringLiteral("Nouveau code PIN"), QStringLiteral("newPinField"));
    m_confirm = pinInput(QStringLiteral("Confirmer"), QStringLiteral("confirmPinField"));
    m_error = new ErrorBox;
    m_error->setObjectName(QStringLiteral("changePinError"));
    body()->addWidget(m_current);
    body()->addWidget(m_newPin);
    body()->addWidget(m_confirm);
    body()->addWidget(m_error);
    // The box is handed to FormDialog as its error box, which is where refuse messages are meant
    // to appear.
    setErrorBox(m_error);

    cancelButton()->setObjectName(QStringLiteral("changePinCancel"));
    submitButton()->setObjectName(QStringLiteral("changePinSave"));
    // Enter in a field moves on to the next one, and from the last one it submits.
    connect(m_current->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_newPin->lineEdit()->setFocus(); });
    connect(m_newPin->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_confirm->lineEdit()->setFocus(); });
    submitOnEnter(m_confirm->lineEdit());
    // Focus starts on the current PIN, the head of the Enter chain set up above.
    m_current->lineEdit()->setFocus();
}

std::optional<QString> ChangePinDialog::check(const UserModel& account, const QString& current, const QString& newPin,
                                              const QString& confirmation) {
    // The typed PIN is hashed and compared with the stored digest. A wrong current PIN is reported
    // before any rule on the new one.
    if (UserRepository::hashPin(current) != account.pinHash) return QStringLiteral("Code PIN actuel incorrect");
    // Length is counted in characters: "123" is refused and "1234" passes.
    if (newPin.size() < 4) return QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres");
    // The confirmation must match exactly. This is tested last, so a short new PIN is reported
    // even when the two also differ.
    if (newPin != confirmation) return QStringLiteral("Les deux codes ne correspondent pas");
    return std::nullopt;
}

void ChangePinDialog::submit() {
    // With no signed-in user, submit returns without a message and the dialog stays as it is.
    const std::optional<UserModel> account = m_container.read(currentUserProvider);
    if (!account) return;
    const QString newPin = m_newPin->text();
    if (const auto problem = check(*account, m_current->text(), newPin, m_confirm->text())) return refuse(*problem);
    // A false result from runSave stops here, before the account refresh and the sign-in update,
    // which both assume the write happened.
    if (!runSave([&] { m_container.read(userRepositoryProvider).changePin(account->id, newPin); })) return;
    refresh::accounts(m_container);
    // The digest is made with the same hashPin that check compares against. A later check in this
    // session therefore tests the typed PIN against the new value; every other field of the record
    // is copied.
    m_container.notifier(currentUserProvider).signIn(account->copyWith({.pinHash = UserRepository::hashPin(newPin)}));
    // The parent is read before finishWith closes the dialog, so the message shows on the window
    // beneath rather than on the dialog.
    QWidget* host = parentWidget();
    finishWith(true);
    MessageBars::show(host, QStringLiteral("Code PIN modifié"));
}

}  // namespace tav

#include "moc_change_pin_dialog.cpp"
