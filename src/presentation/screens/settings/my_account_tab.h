#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tav {

class InfoLines;
class InitialsBadge;
class TitledCard;

// The settings tab "Mon compte": the signed-in account's identity (initials, full name, role and user
// name), its lines ("Identifiant", "Rôle", "Téléphone" when it has one, "Dernière connexion": the sign-in
// before this one, "—" when there was none) and "Changer mon code PIN". Without a signed-in user it shows
// nothing. Children: "myAccountCard", "myAccountInitials", "myAccountName", "myAccountSubtitle",
// "myAccountLines", "changePinButton". objectName "myAccountTab".
class MyAccountTab : public QWidget {
    Q_OBJECT
public:
    explicit MyAccountTab(state::Container& container, QWidget* parent = nullptr);

    QPushButton* changePinButton() const { return m_changePin; }

private:
    void refresh();
    void openChangePin();

    state::Container& m_container;
    state::Watcher m_watch;
    TitledCard* m_card;
    InitialsBadge* m_initials;
    QLabel* m_name;
    QLabel* m_subtitle;
    InfoLines* m_lines;
    QPushButton* m_changePin;
};

}  // namespace tav
