#pragma once

#include "data/models/teacher_model.h"
#include "platform/state/state.h"

#include <QWidget>

class QLabel;

namespace tav {

class ElidedLabel;
class InitialsBadge;
class MenuButton;
class Pill;

// One staff member on the staff screen: initials, name, post and contract, the phone (with "Compte actif"
// when an account is linked), the speciality, and at the foot the teaching load of a teacher (followed
// through teacherWorkloadProvider) or the pay of anyone else. With the edit right, a menu offers
// "Modifier" and "Retirer". Children: "staffName", "staffPost", "staffPhone", "accountPill",
// "staffSpeciality", "staffFoot", "staffFootRight", "menuButton" with "editStaffAction" and
// "withdrawStaffAction". objectName "staffCard".
class StaffCard : public QWidget {
    Q_OBJECT
public:
    StaffCard(state::Container& container, const TeacherModel& member, bool canEdit, QWidget* parent = nullptr);

    void setMember(const TeacherModel& member, bool canEdit);
    const TeacherModel& member() const { return m_member; }
    MenuButton* menu() const { return m_menu; }

signals:
    void editRequested(const TeacherModel& member);
    void withdrawRequested(const TeacherModel& member);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshFoot();

    state::Watcher m_watch;
    TeacherModel m_member;
    InitialsBadge* m_badge;
    ElidedLabel* m_name;
    ElidedLabel* m_post;
    MenuButton* m_menu;
    QLabel* m_phone;
    Pill* m_account;
    QWidget* m_specialityLine;
    ElidedLabel* m_speciality;
    QWidget* m_foot;
    QLabel* m_footText;
    QLabel* m_footRight;
};

}  // namespace tav
