#pragma once

#include "data/models/user_model.h"

#include <QWidget>

class QToolButton;

namespace tav {

// One account in the list of the tab "Utilisateurs": its initials, full name (with "Vous" on the signed-in
// user's own), user name, role and phone ("—" without one), then "Modifier" and the red "Désactiver",
// which the own account cannot use. objectName "userRow_<username>"; children "userRowName",
// "userRowYou", "userRowRole", "userRowPhone", "editUser", "deactivateUser".
class UserRow : public QWidget {
    Q_OBJECT
public:
    UserRow(const UserModel& user, bool isOwn, QWidget* parent = nullptr);

    const UserModel& user() const { return m_user; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deactivateButton() const { return m_deactivate; }

signals:
    void editRequested(const tav::UserModel& user);
    void deactivateRequested(const tav::UserModel& user);

private:
    UserModel m_user;
    QToolButton* m_edit;
    QToolButton* m_deactivate;
};

}  // namespace tav
