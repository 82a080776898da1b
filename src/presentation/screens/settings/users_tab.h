#pragma once

#include "data/models/user_model.h"
#include "platform/state/state.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tav {

class TitledCard;
class UserRow;

// The settings tab "Utilisateurs" (a directeur's only): the active accounts by last name, "Ajouter", and on
// each line "Modifier" and "Désactiver" (after a confirmation; never the own account, nor the only active
// directeur). While the list loads or cannot be read the card holds no line.
// Children: "usersCard", "addUserButton", the rows ("userRow_<username>"). objectName "usersTab".
class UsersTab : public QWidget {
    Q_OBJECT
public:
    explicit UsersTab(state::Container& container, QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    QList<UserRow*> rows() const;

private:
    void refresh();
    void openForm(const std::optional<UserModel>& account);
    void confirmDeactivation(const UserModel& user);
    void deactivate(const UserModel& user);

    state::Container& m_container;
    state::Watcher m_watch;
    TitledCard* m_card;
    QPushButton* m_add;
    QVBoxLayout* m_list;
    std::vector<UserModel> m_shown;
    QString m_ownId;
    bool m_built = false;
};

}  // namespace tav
