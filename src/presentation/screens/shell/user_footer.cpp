/*
 * Builds the sidebar's bottom block: the user's initials tile, name and role, a sign-out button,
 * the network badge and a credit line. The watcher calls refresh whenever the current user
 * changes, so the three user fields follow sign-in and sign-out. The sign-out button asks for
 * confirmation in a dialog before telling the current-user notifier to sign out. SignOutButton
 * paints itself for the dark ground, lit when hovered or when its focus ring shows.
 */
#include "presentation/screens/shell/user_footer.h"

#include "core/app_settings.h"
#include "presentation/providers/account_providers.h"
#include "presentation/screens/shell/network_badge.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/painted_button.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

// Side in pixels of the square tile holding the user's initials.
constexpr int kInitialsSide = 30;

// The sign-out icon: light blue, white under the pointer.
class SignOutButton : public PaintedButton {
public:
    explicit SignOutButton(QWidget* parent) : PaintedButton(parent) {
        setObjectName(QStringLiteral("signOutButton"));
        setToolTip(QStringLiteral("Se déconnecter"));
        setAccessibleName(QStringLiteral("Se déconnecter"));
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The tint and the white icon also follow the focus ring, so the keyboard gets the same
        // highlight as the pointer.
        const bool lit = isHovered() || showsRing();
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 20));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // Drawn after the tint so the ring sits on top of it, with the same 8 px corners.
        paintRing(p, QRectF(rect()), 8, Ground::Dark);
        constexpr int kIcon = 18;
        // Centres the 18 px icon: in the 32 px button it starts at (7, 7).
        p.drawPixmap(
            (width() - kIcon) / 2, (height() - kIcon) / 2,
            theme::iconPixmap(u"sign-out", lit ? QColor(Qt::white) : theme::onDarkMuted, kIcon, devicePixelRatioF()));
    }
};

QLabel* plainLabel(const QString& name, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Colour goes through the palette, and plain text shows names with markup characters as typed.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

UserFooter::UserFooter(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("userFooter"));

    m_initials = plainLabel(QStringLiteral("footerInitials"), theme::font(theme::TextStyle::Initials), Qt::white, this);
    m_initials->setFixedSize(kInitialsSide, kInitialsSide);
    m_initials->setAlignment(Qt::AlignCenter);
    // The stylesheet gives the tile the theme's primary colour as background and its rounded
    // corners.
    m_initials->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(theme::css(theme::primary)));

    m_name = new ElidedLabel(this);
    m_name->setObjectName(QStringLiteral("footerName"));
    m_name->setFont(theme::font(theme::TextStyle::RowTitle));
    m_name->setColour(Qt::white);
    m_role = plainLabel(QStringLiteral("footerRole"), theme::font(theme::TextStyle::Caption), theme::onDarkMuted, this);

    m_signOut = new SignOutButton(this);
    connect(m_signOut, &QAbstractButton::clicked, this, &UserFooter::askSignOut);

    m_badge = new NetworkBadge(container, this);

    QColor creditColour = theme::onDarkMuted;
    // Alpha 150 of 255 makes the credit fainter than the role line, which is drawn in the same
    // colour fully opaque.
    creditColour.setAlpha(150);
    QLabel* credit =
        plainLabel(QStringLiteral("footerCredit"), theme::font(theme::TextStyle::Fine), creditColour, this);
    credit->setText(QStringLiteral("QUENROD  ·  ") + QString::fromUtf8(settings::kMakerCity));

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(m_name);
    names->addWidget(m_role);
    auto* who = new QHBoxLayout;
    who->setSpacing(10);
    who->addWidget(m_initials);
    who->addLayout(names, 1);
    who->addWidget(m_signOut);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(6);
    layout->addLayout(who);
    // Left alignment keeps the badge at its own width instead of stretching across the footer.
    layout->addWidget(m_badge, 0, Qt::AlignLeft);
    layout->addWidget(credit);
    refresh();
}

void UserFooter::refresh() {
    const std::optional<UserModel>& user = m_watch.watch(currentUserProvider);
    // With nobody signed in the tile shows "?", the name a dash and the role nothing.
    m_initials->setText(user ? user->initials() : QStringLiteral("?"));
    m_name->setText(user ? user->fullName() : QStringLiteral("—"));
    m_role->setText(user ? UserRoleX::displayName(user->role) : QString());
}

void UserFooter::askSignOut() {
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Se déconnecter"),
                        .text = QStringLiteral("Voulez-vous fermer votre session ?"),
                        .confirmLabel = QStringLiteral("Déconnexion")},
                       [this](bool yes) {
                           // Only a yes signs out; otherwise nothing happens.
                           if (yes) m_container.notifier(currentUserProvider).signOut();
                       });
}

}  // namespace tav

#include "moc_user_footer.cpp"
