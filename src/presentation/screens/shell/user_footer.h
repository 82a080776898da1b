#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace tav {

class ElidedLabel;
class NetworkBadge;

// The foot of the sidebar: who is signed in (initials, name, role) with the sign-out button, the
// network badge and the credit line. Signing out asks first; only "Déconnexion" signs the user out.
// Children: "footerInitials", "footerName", "footerRole", "signOutButton", "networkBadge", "footerCredit".
class UserFooter : public QWidget {
    Q_OBJECT

public:
    explicit UserFooter(state::Container& container, QWidget* parent = nullptr);

    QAbstractButton* signOutButton() const { return m_signOut; }

private:
    void refresh();
    void askSignOut();

    state::Container& m_container;
    state::Watcher m_watch;
    QLabel* m_initials = nullptr;
    ElidedLabel* m_name = nullptr;
    QLabel* m_role = nullptr;
    QAbstractButton* m_signOut = nullptr;
    NetworkBadge* m_badge = nullptr;
};

}  // namespace tav
