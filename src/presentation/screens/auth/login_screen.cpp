/*
 * Builds the sign-in card and checks a user name and PIN against the user repository. The title
 * follows the school configuration through a watcher, so a loaded or renamed school replaces the
 * default name without rebuilding the screen. Return in the PIN field and the button both run
 * signIn. signIn keeps the button busy while the repository answers and hands a matched user to
 * the current-user notifier. A refusal clears the PIN and focuses it, and a thrown error shows as
 * a message bar. The forgot-PIN button opens the recovery dialog, whose success clears the old
 * error and invites a new sign-in.
 */
#include "presentation/screens/auth/login_screen.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/screens/auth/brand_logo.h"
#include "presentation/screens/auth/recover_pin_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/inputs/pin_field.h"
#include "presentation/widgets/messages/error_box.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

// The watcher calls refresh when something it watches changes. The explicit refresh at the end
// sets the title before the first show.
LoginScreen::LoginScreen(state::Container& container, QWidget* parent)
    : AuthCardPage(420, parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    auto* logo = new BrandLogo(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("loginTitle"));
    theme::setTextStyle(m_title, theme::TextStyle::Title);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // Plain text, so a school name containing markup characters shows exactly as typed.
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    auto* subtitle = new QLabel(QStringLiteral("Connectez-vous pour continuer"), this);
    theme::setTextStyle(subtitle, theme::TextStyle::Muted);
    subtitle->setAlignment(Qt::AlignCenter);

    m_username = new InputField(QStringLiteral("Identifiant"), QStringLiteral("Ex : mdiop"), this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_pin = new InputField(QStringLiteral("Code PIN"), new PinField, this);
    m_pin->setObjectName(QStringLiteral("pinInput"));
    // Return in the PIN field signs in like the button does. The user name field has no such link.
    connect(m_pin->lineEdit(), &QLineEdit::returnPressed, this, &LoginScreen::signIn);

    m_error = new ErrorBox(this);
    m_signIn = new BusyButton(QStringLiteral("Se connecter"), theme::ButtonVariant::Primary, this);
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    connect(m_signIn, &QPushButton::clicked, this, &LoginScreen::signIn);
    m_forgot = new QPushButton(QStringLiteral("Code PIN oublié ?"), this);
    m_forgot->setObjectName(QStringLiteral("forgotPinButton"));
    theme::setVariant(m_forgot, theme::ButtonVariant::Text);
    m_forgot->setAutoDefault(false);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::openRecovery);

    card()->addWidget(logo, 0, Qt::AlignHCenter);
    card()->addSpacing(8);
    card()->addWidget(m_title);
    card()->addWidget(subtitle);
    card()->addSpacing(16);
    card()->addWidget(m_username);
    card()->addWidget(m_pin);
    card()->addWidget(m_error);
    card()->addSpacing(4);
    card()->addWidget(m_signIn);
    card()->addWidget(m_forgot, 0, Qt::AlignHCenter);
    refresh();
}

void LoginScreen::showEvent(QShowEvent* event) {
    AuthCardPage::showEvent(event);
    // Unlike the first-account form, focus goes to the user name at every show, not only the
    // first.
    m_username->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::refresh() {
    const auto& config = m_watch.watch(schoolConfigProvider);
    const auto* school = config.valueOrNull();
    // The title is the school's name once the configuration holds a school. While it loads, on
    // error, or with no school, it falls back to "Le Tavelune".
    m_title->setText(school && *school ? (*school)->name : QStringLiteral("Le Tavelune"));
}

void LoginScreen::signIn() {
    // Ignores clicks and Return presses while an attempt is still running.
    if (m_signIn->isBusy()) return;
    m_error->clear();
    m_signIn->setBusy(true);
    QPointer<LoginScreen> self(this);
    try {
        // Sent as typed, even empty: the repository refuses what does not match, with one message for all.
        auto user = m_container.read(userRepositoryProvider).authenticate(m_username->text(), m_pin->text());
        // The screen may be gone after authenticate, and then nothing is touched.
        if (!self) return;
        if (!user) {
            m_error->setMessage(QStringLiteral("Identifiant ou code PIN incorrect"));
            m_signIn->setBusy(false);
            // On a refusal the PIN is wiped and focused while the user name stays, so the usual
            // retry is retyping just the PIN.
            m_pin->setText({});
            m_pin->lineEdit()->setFocus();
            return;
        }
        // Stays busy: the router replaces this screen.
        m_container.notifier(currentUserProvider).signIn(std::move(*user));
    } catch (...) {
        if (!self) return;
        // A failure from the repository or the notifier frees the button and leaves both fields as
        // typed.
        m_signIn->setBusy(false);
        MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
    }
}

void LoginScreen::openRecovery() {
    auto* dialog = new RecoverPinDialog(m_container, this);
    dialog->openFor(this, [this](const DialogResult& result) {
        // A result without a value changes nothing on the screen.
        if (!result.hasValue()) return;
        // The refusal shown before the reset no longer holds.
        m_error->clear();
        MessageBars::show(this, QStringLiteral("Code PIN réinitialisé. Connectez-vous."));
    });
}

}  // namespace tav

#include "moc_login_screen.cpp"
