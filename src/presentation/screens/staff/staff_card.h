#pragma once

#include "data/models/teacher_model.h"
#include "platform/state/state.h"

#include <QWidget>

namespace tav {

class MenuButton;

// One staff member on the staff screen: initials, name, post and contract, the phone (with "Compte actif"
// when an account is linked), the speciality, and at the foot the teaching load of a teacher (followed
// through teacherWorkloadProvider) or the pay of anyone else. With the edit right, a menu offers
// "Modifier" and "Retirer".
//
// A screen shows a dozen cards at once and each widget costs its style sheet, so the card paints all it
// only shows (badge, texts, pill, the foot's box) and keeps one real widget, the menu button, which takes
// the focus. A name, post or speciality cut with "…" shows whole as a tooltip.
// Children: "menuButton" with "editStaffAction" and "withdrawStaffAction". objectName "staffCard".
class StaffCard : public QWidget {
    Q_OBJECT
public:
    // The texts the card paints.
    enum class Text { Name, Post, Phone, Speciality, Foot, FootRight };

    StaffCard(state::Container& container, const TeacherModel& member, bool canEdit, QWidget* parent = nullptr);

    void setMember(const TeacherModel& member, bool canEdit);
    const TeacherModel& member() const { return m_member; }
    MenuButton* menu() const { return m_menu; }

    // A text as painted whole (before any cut); empty when the card does not show it.
    QString text(Text which) const;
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
    void resizeEvent(QResizeEvent* event) override;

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

    state::Watcher m_watch;
    TeacherModel m_member;
    MenuButton* m_menu;
    QString m_post;
    QString m_foot;
    QString m_footRight;
};

}  // namespace tav
