/*
 * Builds the first-account form on the auth card and turns a valid entry into a stored director
 * account. A click on the create button runs validate, then builds a UserModel from one
 * microsecond reading, the hashed PIN and the hashed recovery code, and saves it through the user
 * repository. Only after the save succeeds is the plain code shown in a RecoveryCodeDialog.
 * Acknowledging it calls refresh::accounts and hands the user to the current-user notifier. The
 * button's busy state guards against a second run, and a QPointer checks the screen still exists
 * after each outside call.
 */
#include "presentation/screens/auth/first_user_screen.h"

#include "data/repositories/identifiers.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/auth/recovery_code_dialog.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tav {

// The card is 480 wide, which leaves room for two fields side by side in the grid below.
FirstUserScreen::FirstUserScreen(state::Container& container, QWidget* parent)
    : AuthCardPage(480, parent), m_container(container) {
    auto* title = new QLabel(QStringLiteral("Compte administrateur"), this);
    theme::setTextStyle(title, theme::TextStyle::Title);
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    auto* intro = new QLabel(
        QStringLiteral("Créez le compte du directeur. Vous pourrez ajouter d'autres utilisateurs ensuite."), this);
    intro->setWordWrap(true);
    theme::setTextStyle(intro, theme::TextStyle::Muted);

    m_firstName = new InputField(QStringLiteral("Prénom"), QStringLiteral("Aminata"), this);
    m_firstName->setObjectName(QStringLiteral("firstNameField"));
    m_lastName = new InputField(QStringLiteral("Nom"), QStringLiteral("Diallo"), this);
    m_lastName->setObjectName(QStringLiteral("lastNameField"));
    m_username = new InputField(QStringLiteral("Identifiant de connexion"), QStringLiteral("adiallo"), this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_pin = new InputField(QStringLiteral("Code PIN"), new PinField, this);
    m_pin->setObjectName(QStringLiteral("pinInput"));
    m_confirm = new InputField(QStringLiteral("Confirmer le PIN"), new PinField, this);
    m_confirm->setObjectName(QStringLiteral("confirmPinInput"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_firstName, 0, 0);
    grid->addWidget(m_lastName, 0, 1);
    // The names share row 0, the login name spans both columns of row 1, and the two PINs sit side
    // by side in row 2.
    grid->addWidget(m_username, 1, 0, 1, 2);
    grid->addWidget(m_pin, 2, 0);
    grid->addWidget(m_confirm, 2, 1);

    m_error = new ErrorBox(this);
    m_create = new BusyButton(QStringLiteral("Créer le compte"), theme::ButtonVariant::Primary, this);
    m_create->setObjectName(QStringLiteral("createButton"));
    // Auto-default is off. Nothing here connects Return to create, so creation starts only from
    // the button.
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &FirstUserScreen::create);

    auto* note = new QLabel(
        QStringLiteral("Notez bien ce code PIN : il n'existe aucun moyen de le récupérer s'il est perdu."), this);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(note, theme::TextStyle::Caption);

    card()->addWidget(title);
    card()->addWidget(intro);
    card()->addSpacing(8);
    card()->addLayout(grid);
    card()->addWidget(m_error);
    card()->addSpacing(4);
    card()->addWidget(m_create);
    card()->addWidget(note);
}

void FirstUserScreen::showEvent(QShowEvent* event) {
    AuthCardPage::showEvent(event);
    // "Prénom" takes the keyboard when the form opens, and only then (never when the window comes back).
    if (m_shownOnce) return;
    m_shownOnce = true;
    m_firstName->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Checks stop at the first failure. Names are trimmed, so "  " counts as empty. The login name
// needs 3 characters after trimming, so " ab " fails. The PIN is measured as typed, so "123" fails
// and "1234" passes, and the confirmation must equal it exactly.
QString FirstUserScreen::validate(const QString& firstName, const QString& lastName, const QString& username,
                                  const QString& pin, const QString& confirmation) {
    if (firstName.trimmed().isEmpty() || lastName.trimmed().isEmpty()) return QStringLiteral("Prénom et nom requis");
    if (username.trimmed().size() < 3) return QStringLiteral("Identifiant trop court");
    if (pin.size() < 4) return QStringLiteral("Le code PIN doit faire au moins 4 chiffres");
    if (confirmation != pin) return QStringLiteral("Les deux codes PIN ne correspondent pas");
    return {};
}

// Returns at once while a save runs. A refusal goes to the error box and leaves the button idle.
// Past validation the box is cleared and the button stays busy until a failure or the sign-in.
void FirstUserScreen::create() {
    if (m_create->isBusy()) return;
    const QString problem =
        validate(m_firstName->text(), m_lastName->text(), m_username->text(), m_pin->text(), m_confirm->text());
    if (!problem.isEmpty()) {
        m_error->setMessage(problem);
        return;
    }
    m_error->clear();
    m_create->setBusy(true);

    // One reading gives both the identifier and the creation time, so they agree. For example,
    // 5000123 micros gives id "usr_5000123" and createdAt at 5000 ms, because the division drops
    // the last three digits.
    const qint64 micros = identifierMicros();
    const QString code = UserRepository::generateRecoveryCode();
    UserModel user;
    user.id = QStringLiteral("usr_") + QString::number(micros);
    user.firstName = m_firstName->text().trimmed();
    user.lastName = m_lastName->text().trimmed();
    // The login name is stored trimmed and lower-cased, so "ADiallo " becomes "adiallo". The PIN
    // is hashed exactly as typed.
    user.username = m_username->text().trimmed().toLower();
    user.pinHash = UserRepository::hashPin(m_pin->text());
    user.role = UserRole::directeur;
    user.phone = std::nullopt;
    // Only the hash of the recovery code is stored. The plain code stays in this call and is
    // passed on to the dialog alone.
    user.recoveryHash = UserRepository::hashRecovery(code);
    user.isActive = true;
    user.lastLoginAt = std::nullopt;
    user.createdAt = QDateTime::fromMSecsSinceEpoch(micros / 1000);

    // The save runs synchronously. If the screen is destroyed during it, self becomes null, and
    // each later step checks self before touching a member.
    QPointer<FirstUserScreen> self(this);
    try {
        m_container.read(userRepositoryProvider).save(user);
    } catch (...) {
        if (!self) return;
        // On any exception the button is freed for a retry, and the message comes from
        // state::AsyncError built on the caught exception.
        m_create->setBusy(false);
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
        return;
    }
    if (!self) return;

    // The account exists from here on: quitting now leaves a director who signs in at the next start.
    auto* dialog = new RecoveryCodeDialog(code, this);
    // The callback ignores the result and passes a copy of the saved user to signIn.
    dialog->openFor(this, [this, user](const DialogResult&) { signIn(user); });
}

void FirstUserScreen::signIn(const UserModel& user) {
    // Stays busy: the router replaces this screen with the shell, without the sign-in screen between.
    refresh::accounts(m_container);
    m_container.notifier(currentUserProvider).signIn(user);
}

}  // namespace tav

#include "moc_first_user_screen.cpp"
