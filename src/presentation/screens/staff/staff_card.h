#pragma once

#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/buttons/menu_button.h"

#include <QPointer>
#include <QWidget>

namespace tav {

// One staff member on the staff screen: initials, name, post and contract, the phone (with "Compte actif"
// when an account is linked), the speciality, and at the foot the teaching load of a teacher (followed
// through teacherWorkloadProvider) or the pay of anyone else. With the edit right, a menu offers
// "Modifier" and "Retirer".
//
// A screen shows a dozen cards at once and each widget costs its style sheet, so the card paints all it
// shows (badge, texts, pill, the foot's box) and even its menu button at rest, and makes the real button
// only when it is needed: the pointer over the card, a click, the focus coming by Tab, or menu(). Until
// then the card stands in the Tab chain for it and hands the focus on. A name, post or speciality cut with
// "…" shows whole as a tooltip.
// Children once made: "menuButton" with "editStaffAction" and "withdrawStaffAction". objectName "staffCard".
class StaffCard : public RestingMenuCard {
    Q_OBJECT
public:
    // The texts the card paints.
    enum class Text { Name, Post, Phone, Speciality, Foot, FootRight };

    StaffCard(state::Container& container, const TeacherModel& member, bool canEdit, QWidget* parent = nullptr);

    void setMember(const TeacherModel& member, bool canEdit);
    const TeacherModel& member() const { return m_member; }
    // The "Actions" button, made if the card had none (hidden without the right to edit).
    MenuButton* menu();

    // A text as painted whole (before any cut); empty when the card does not show it.
    QString text(Text which) const;
    // Whether a text the card shows is painted whole at its present width: neither cut with "…" nor clipped by
    // what stands beside it.
    bool showsWhole(Text which) const;
    // Whether the "Compte actif" pill shows beside the phone.
    bool showsAccount() const { return m_member.hasAccount(); }
    // Whether the speciality line shows.
    bool showsSpeciality() const;

signals:
    void editRequested(const TeacherModel& member);
    void withdrawRequested(const TeacherModel& member);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    MenuButton* neededMenu() override;
    QRect restingMenuPlace() const override;

private:
    // Where each part goes at the present size.
    struct Places {
        QRect badge;
        QRect name;
        QRect post;
        QRect menu;
        QRect phoneIcon;
        QRect phone;
        QRect account;
        QRect specialityIcon;
        QRect speciality;
        QRect foot;
        QRect footText;
        QRect footRight;
    };
    Places places() const;
    void refreshFoot();
    // The button's size: the real one's, or the look's while it is painted.
    QSize menuSize() const;

    state::Watcher m_watch;
    TeacherModel m_member;
    bool m_canEdit = false;
    QPointer<MenuButton> m_menuLook;  // the grid's, shared by its cards
    QString m_post;
    QString m_foot;
    QString m_footRight;
};

}  // namespace tav
