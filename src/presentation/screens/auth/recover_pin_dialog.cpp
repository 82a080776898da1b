#include "presentation/screens/auth/recover_pin_dialog.h"

#include "presentation/providers/repository_providers.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/error_box.h"
#include "presentation/widgets/input_field.h"
#include "presentation/widgets/pin_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

RecoverPinDialog::RecoverPinDialog(state::Container& container, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Réinitialiser le code PIN")), m_container(container) {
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

    m_cancel = addAction(QStringLiteral("Annuler"), theme::ButtonVariant::Text);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::cancel);
    m_reset = new BusyButton(QStringLiteral("Réinitialiser"), theme::ButtonVariant::Primary);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    addActionWidget(m_reset);
    connect(m_reset, &QPushButton::clicked, this, &RecoverPinDialog::reset);
}

QString RecoverPinDialog::validate(const QString& newPin) {
    if (newPin.size() < 4) return QStringLiteral("Le nouveau PIN doit faire au moins 4 chiffres");
    return {};
}

void RecoverPinDialog::reset() {
    if (m_reset->isBusy()) return;
    if (const QString problem = validate(m_newPin->text()); !problem.isEmpty()) {
        m_error->setMessage(problem);
        backTo(m_newPin);
        return;
    }
    m_error->clear();
    setBusy(true);
    QPointer<RecoverPinDialog> self(this);
    try {
        const auto user = m_container.read(userRepositoryProvider)
                              .resetPinWithRecovery(m_username->text(), m_code->text(), m_newPin->text());
        if (!self) return;
        setBusy(false);
        if (!user) {
            m_error->setMessage(QStringLiteral("Identifiant ou code de secours incorrect"));
            // The message cannot say which of the two is wrong; the code is the likelier slip.
            backTo(m_code);
            return;
        }
        finishWith(true);
    } catch (...) {
        if (!self) return;
        setBusy(false);
        // In the dialog's own box, where the eye already is.
        m_error->setMessage(QStringLiteral("Erreur : ") + state::AsyncError(std::current_exception()).message());
        m_reset->setFocus(Qt::OtherFocusReason);
    }
}

void RecoverPinDialog::backTo(InputField* field) {
    // Not a Tab move: the text is not selected, the cursor goes to its end.
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    field->lineEdit()->deselect();
    field->lineEdit()->end(false);
}

void RecoverPinDialog::setBusy(bool busy) {
    m_reset->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

}  // namespace tav

#include "moc_recover_pin_dialog.cpp"
