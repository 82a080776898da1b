/*
 * Creates or edits a user account in a scrolling form: names, username, phone and role, an initial
 * PIN for a new account only, and a preview of the chosen role's permissions. Whether an account
 * is passed in decides the title, the button label, the starting role and whether the PIN field
 * exists. submit first checks the inputs locally, then inside runSave checks that the username is
 * free and, for an edit, asks the director guard about the role change, saving only when neither
 * refuses; built turns the fields into the stored model.
 */
#include "presentation/screens/settings/user_form_dialog.h"

#include "data/repositories/identifiers.h"
#include "data/repositories/user_repository.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/settings/director_guard.h"
#include "presentation/screens/settings/permissions_preview.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/labeled_control.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {

// The card is 440 for the content plus the 48 of padding that the scrolling form subtracts when
// measuring, and at most 680 tall. A new account starts as secretaire.
UserFormDialog::UserFormDialog(state::Container& container, std::optional<UserModel> account, QWidget* parent)
    : ScrollingFormDialog(parent,
                          account ? QStringLiteral("Modifier l'utilisateur") : QStringLiteral("Nouvel utilisateur"),
                          account ? QStringLiteral("Enregistrer") : QStringLiteral("Créer"), QSize(440 + 48, 680)),
      m_container(container),
      m_account(std::move(account)),
      m_role(m_account ? m_account->role : UserRole::secretaire) {
    setObjectName(QStringLiteral("userFormDialog"));
    QVBoxLayout* form = this->form();
    form->setSpacing(12);

    m_firstName = field(QStringLiteral("Prénom"), QStringLiteral("Ex: Aminata"), QStringLiteral("firstNameField"),
                        m_account ? m_account->firstName : QString());
    m_lastName = field(QStringLiteral("Nom"), QStringLiteral("Ex: Sow"), QStringLiteral("lastNameField"),
                       m_account ? m_account->lastName : QString());
    form->addLayout(sideBySide({m_firstName, m_lastName}));
    m_username = field(QStringLiteral("Identifiant"), QStringLiteral("Ex: asow"), QStringLiteral("usernameField"),
                       m_account ? m_account->username : QString());
    m_phone = field(QStringLiteral("Téléphone"), QStringLiteral("Optionnel"), QStringLiteral("phoneField"),
                    m_account ? m_account->phone.value_or(QString()) : QString());
    form->addLayout(sideBySide({m_username, m_phone}));

    // Each entry carries its role's index as value, and setValue selects the starting role.
    m_roleCombo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    m_roleCombo->setObjectName(QStringLiteral("roleCombo"));
    for (const UserRole role : UserRoleX::values())
        m_roleCombo->addEntry(UserRoleX::displayName(role), UserRoleX::index(role));
    m_roleCombo->setValue(UserRoleX::index(m_role));
    form->addWidget(new LabeledControl(QStringLiteral("Rôle"), m_roleCombo));

    // Only a new account gets a PIN field; submit tests m_pin to decide whether a PIN is checked,
    // and built reads it only for a new account.
    if (!m_account) {
        auto* pin = new PinField;
        pin->setObjectName(QStringLiteral("initialPinEdit"));
        m_pin = new InputField(QStringLiteral("Code PIN initial"), pin);
        m_pin->setObjectName(QStringLiteral("initialPinField"));
        // Enter in the PIN field submits too.
        submitOnEnter(pin);
        auto* note = new QLabel(QStringLiteral("L'utilisateur pourra le changer depuis les paramètres."));
        note->setWordWrap(true);
        theme::setTextStyle(note, theme::TextStyle::Caption);
        auto* group = new QVBoxLayout;
        group->setSpacing(4);
        group->addWidget(m_pin);
        group->addWidget(note);
        form->addLayout(group);
    }

    m_preview = new PermissionsPreview(m_role);
    form->addWidget(m_preview);
    // Maps the chosen value back to a role, falling back to secretaire for an index outside the
    // list, and updates the preview at once.
    connect(m_roleCombo, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
        m_role = UserRoleX::values().value(value.toInt(), UserRole::secretaire);
        m_preview->setRole(m_role);
    });

    m_error = new ErrorBox;
    m_error->setObjectName(QStringLiteral("userFormError"));
    form->addWidget(m_error);
    form->addStretch(1);
    setErrorBox(m_error);

    cancelButton()->setObjectName(QStringLiteral("userFormCancel"));
    submitButton()->setObjectName(QStringLiteral("userFormSave"));
    // The first name has the keyboard on opening, its pre-filled text not selected.
    setFirstField(m_firstName->lineEdit());
}

InputField* UserFormDialog::field(const QString& label, const QString& hint, const QString& name, const QString& text) {
    auto* input = new InputField(label, hint);
    input->setObjectName(name);
    input->setText(text);
    // Enter saves from any text field, as the filled button would.
    submitOnEnter(input->lineEdit());
    return input;
}

// Rules in order, the first failure wins: both names non-blank after trimming, a username of at
// least 3 characters after trimming, and only when a PIN is given, at least 4 characters. So "ab "
// is too short and a 3-character PIN fails, while no PIN at all passes.
std::optional<QString> UserFormDialog::check(const QString& firstName, const QString& lastName, const QString& username,
                                             const std::optional<QString>& pin) {
    if (firstName.trimmed().isEmpty() || lastName.trimmed().isEmpty()) return QStringLiteral("Prénom et nom requis");
    if (username.trimmed().size() < 3) return QStringLiteral("Identifiant trop court");
    if (pin && pin->size() < 4) return QStringLiteral("Le code PIN doit faire au moins 4 chiffres");
    return std::nullopt;
}

// For an edit, starting from a copy of the account keeps every field the form does not show.
UserModel UserFormDialog::built() const {
    UserModel user;
    if (m_account) {
        user = *m_account;  // keeps the PIN, the recovery code, the last sign-in and the creation time
    } else {
        // The identifier and the creation time are the same moment.
        const qint64 micros = identifierMicros();
        user.id = QStringLiteral("usr_") + QString::number(micros);
        user.pinHash = UserRepository::hashPin(m_pin->text());
        user.recoveryHash = std::nullopt;
        user.isActive = true;
        user.lastLoginAt = std::nullopt;
        user.createdAt = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    }
    user.firstName = m_firstName->text().trimmed();
    user.lastName = m_lastName->text().trimmed();
    // Stored trimmed and lower-cased, the same form submit checks for duplicates, so "ASow " and
    // "asow" collide.
    user.username = m_username->text().trimmed().toLower();
    user.role = m_role;
    const QString phone = m_phone->text().trimmed();
    // An emptied phone is stored as none rather than as an empty string.
    user.phone = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
    return user;
}

void UserFormDialog::submit() {
    // A PIN is checked only when the PIN field exists, that is for a new account.
    const std::optional<QString> pin = m_pin ? std::optional<QString>(m_pin->text()) : std::nullopt;
    if (const auto problem = check(m_firstName->text(), m_lastName->text(), m_username->text(), pin))
        return refuse(*problem);
    std::optional<QString> refusal;
    // The checks and the save run together inside runSave; the lambda records a refusal instead of
    // returning early, so a taken username or a refused role change skips the save and is reported
    // afterwards.
    const bool saved = runSave([&] {
        UserRepository& users = m_container.read(userRepositoryProvider);
        // For an edit the account's own id is excluded, so keeping one's own username is not a
        // duplicate.
        const std::optional<QString> exceptId = m_account ? std::optional<QString>(m_account->id) : std::nullopt;
        if (users.usernameExists(m_username->text().trimmed().toLower(), exceptId))
            refusal = QStringLiteral("Cet identifiant est déjà utilisé");
        else if (m_account)
            refusal = DirectorGuard::roleChange(users.getAll(), m_account->id, m_role);
        if (!refusal) users.save(built());
    });
    if (!saved) return;
    // A refusal goes to refuse instead of finishing; only a save with no refusal finishes with
    // true.
    if (refusal) return refuse(*refusal);
    finishWith(true);
}

}  // namespace tav

#include "moc_user_form_dialog.cpp"
