#include "presentation/screens/settings/change_pin_dialog.h"

#include "data/repositories/user_repository.h"
#include "presentation/providers/account_providers.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/error_box.h"
#include "presentation/widgets/input_field.h"
#include "presentation/widgets/message_bars.h"
#include "presentation/widgets/pin_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

InputField* pinInput(const QString& label, const QString& name) {
    auto* edit = new PinField;
    edit->setObjectName(name + QStringLiteral("Edit"));
    auto* field = new InputField(label, edit);
    field->setObjectName(name);
    return field;
}

}  // namespace

ChangePinDialog::ChangePinDialog(state::Container& container, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Changer mon code PIN")), m_container(container) {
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

    m_cancel = addAction(QStringLiteral("Annuler"), theme::ButtonVariant::Text);
    m_cancel->setObjectName(QStringLiteral("changePinCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::cancel);
    m_save = new BusyButton(QStringLiteral("Modifier"), theme::ButtonVariant::Primary);
    m_save->setObjectName(QStringLiteral("changePinSave"));
    addActionWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &ChangePinDialog::save);
    // Enter in a field moves on to the next one, and from the last one it submits.
    connect(m_current->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_newPin->lineEdit()->setFocus(); });
    connect(m_newPin->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_confirm->lineEdit()->setFocus(); });
    connect(m_confirm->lineEdit(), &QLineEdit::returnPressed, this, &ChangePinDialog::save);
    m_current->lineEdit()->setFocus();
}

std::optional<QString> ChangePinDialog::check(const UserModel& account, const QString& current, const QString& newPin,
                                              const QString& confirmation) {
    if (UserRepository::hashPin(current) != account.pinHash) return QStringLiteral("Code PIN actuel incorrect");
    if (newPin.size() < 4) return QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres");
    if (newPin != confirmation) return QStringLiteral("Les deux codes ne correspondent pas");
    return std::nullopt;
}

void ChangePinDialog::save() {
    if (m_save->isBusy()) return;
    const std::optional<UserModel> account = m_container.read(currentUserProvider);
    if (!account) return;
    const QString newPin = m_newPin->text();
    if (const auto problem = check(*account, m_current->text(), newPin, m_confirm->text())) {
        m_error->setMessage(problem);
        return;
    }
    m_error->clear();
    setBusy(true);
    QPointer<ChangePinDialog> self(this);
    try {
        m_container.read(userRepositoryProvider).changePin(account->id, newPin);
    } catch (...) {
        if (!self) return;
        setBusy(false);
        m_error->setMessage(QStringLiteral("Erreur : ") + state::AsyncError(std::current_exception()).message());
        return;
    }
    if (!self) return;
    m_container.notifier(currentUserProvider).signIn(account->copyWith({.pinHash = UserRepository::hashPin(newPin)}));
    QWidget* host = parentWidget();
    finishWith(true);
    MessageBars::show(host, QStringLiteral("Code PIN modifié"));
}

void ChangePinDialog::setBusy(bool busy) {
    m_save->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

}  // namespace tav

#include "moc_change_pin_dialog.cpp"
