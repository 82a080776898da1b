/*
 * Shows the signed-in account in a card and opens the PIN change dialog. refresh reads
 * currentUserProvider through a watcher built with refresh as its callback, so the card can follow
 * changes to the current user, such as the sign-in update made after a PIN change. The lines use
 * the painted mode of InfoLines until the pointer first reaches them.
 */
#include "presentation/screens/settings/my_account_tab.h"

#include "presentation/providers/account_providers.h"
#include "presentation/screens/settings/change_pin_dialog.h"
#include "presentation/screens/settings/hairline.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/initials_badge.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

MyAccountTab::MyAccountTab(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("myAccountTab"));
    m_card = new TitledCard(QStringLiteral("Mon compte"), this);
    m_card->setObjectName(QStringLiteral("myAccountCard"));

    m_initials = new InitialsBadge(QString(), InitialsBadge::Tone::Primary, 48);
    m_initials->setObjectName(QStringLiteral("myAccountInitials"));
    m_name = new QLabel;
    m_name->setObjectName(QStringLiteral("myAccountName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setFont(theme::font(theme::TextStyle::LargeFigure));
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("myAccountSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_subtitle, theme::TextStyle::Muted);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_name);
    names->addWidget(m_subtitle);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    identity->addWidget(m_initials, 0, Qt::AlignVCenter);
    identity->addLayout(names, 1);

    // The line has no parent here; adding it to the card's layout below gives it one.
    QFrame* divider = settings::hairline();

    // The lines are painted until the pointer first comes over them, so opening the tab creates no
    // label per line.
    m_lines = new InfoLines(InfoLines::Drawing::PaintedUntilPointed);
    m_lines->setObjectName(QStringLiteral("myAccountLines"));

    m_changePin = new QPushButton(QStringLiteral("Changer mon code PIN"));
    m_changePin->setObjectName(QStringLiteral("changePinButton"));
    m_changePin->setIcon(theme::icon(u"padlock", theme::primary));
    theme::setVariant(m_changePin, theme::ButtonVariant::Outlined);
    connect(m_changePin, &QPushButton::clicked, this, &MyAccountTab::openChangePin);

    m_card->content()->setSpacing(14);
    m_card->content()->addLayout(identity);
    m_card->content()->addWidget(divider);
    m_card->content()->addWidget(m_lines);
    m_card->content()->addWidget(m_changePin, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    layout->addStretch(1);
    // This is the first fill, made once the card and all of its children exist.
    refresh();
}

void MyAccountTab::refresh() {
    // The value is read through the watcher rather than with m_container.read, unlike the dialog's
    // reads of the same provider.
    const std::optional<UserModel>& user = m_watch.watch(currentUserProvider);
    // With no user the whole card is hidden and nothing below is touched, so it keeps the last
    // texts it showed.
    m_card->setVisible(user.has_value());
    if (!user) return;
    const QString role = UserRoleX::displayName(user->role);
    m_initials->setInitials(user->initials());
    m_name->setText(user->fullName());
    // The subtitle joins the role's display name and the user name with a bullet padded by two
    // spaces on each side.
    m_subtitle->setText(role + QStringLiteral("  •  ") + user->username);

    QList<InfoLines::Line> lines{{QStringLiteral("Identifiant"), user->username}, {QStringLiteral("Rôle"), role}};
    if (user->phone) lines.append({QStringLiteral("Téléphone"), *user->phone});
    // The date is shown as dd/MM/yyyy in local time, without the hour. An em dash replaces it when
    // lastLoginAt is empty.
    lines.append({QStringLiteral("Dernière connexion"),
                  user->lastLoginAt ? user->lastLoginAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
                                    : QStringLiteral("—")});
    m_lines->setLines(lines);
}

void MyAccountTab::openChangePin() {
    (new ChangePinDialog(m_container, this))->openFor(this, {});
}

}  // namespace tav

#include "moc_my_account_tab.cpp"
