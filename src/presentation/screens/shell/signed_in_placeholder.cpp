/*
 * Shows the school's name, who is signed in and a sign-out button; the watcher calls refresh when
 * what refresh watched changes, so both labels follow the school settings and the current user.
 */
#include "presentation/screens/shell/signed_in_placeholder.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"

#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

SignedInPlaceholder::SignedInPlaceholder(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    m_school = new QLabel(this);
    m_school->setAlignment(Qt::AlignCenter);
    m_school->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_school, theme::TextStyle::PageTitle);
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("signedInUser"));
    m_user->setAlignment(Qt::AlignCenter);
    m_user->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_user, theme::TextStyle::Muted);
    auto* signOut = new QPushButton(QStringLiteral("Se déconnecter"), this);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setAutoDefault(false);
    // Sign-out goes to the current-user notifier; the labels are not touched here and follow
    // through refresh.
    connect(signOut, &QPushButton::clicked, this, [this] { m_container.notifier(currentUserProvider).signOut(); });

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_school);
    layout->addSpacing(8);
    layout->addWidget(m_user);
    layout->addSpacing(24);
    layout->addWidget(signOut, 0, Qt::AlignCenter);
    layout->addStretch();
    // Fills the labels at once instead of waiting for a first change.
    refresh();
}

void SignedInPlaceholder::refresh() {
    const auto& config = m_watch.watch(schoolConfigProvider);
    const auto* school = config.valueOrNull();
    // Settings not loaded yet, or loaded as none, show the product name instead.
    m_school->setText(school && *school ? (*school)->name : QStringLiteral("Le Tavelune"));
    const auto& user = m_watch.watch(currentUserProvider);
    // Nobody signed in leaves the line blank; otherwise the full name and the role's display name
    // fill %1 and %2.
    m_user->setText(user
                        ? QStringLiteral("Connecté : %1 (%2)").arg(user->fullName(), UserRoleX::displayName(user->role))
                        : QString());
}

}  // namespace tav
