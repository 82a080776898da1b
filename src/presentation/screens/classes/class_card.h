#pragma once

#include "data/models/class_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/buttons/menu_button.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace tav {

// One class of the year in the classes grid: its name, cycle and level, its main teacher, its
// headcount against its capacity (text and bar) and its monthly fee. A director gets the card's
// "Actions" menu. The card follows the staff list, the class's headcount and the signed-in user itself.
//
// A screen shows a dozen cards at once and each widget costs its style sheet, so the card paints all it
// shows, and even its menu button at rest, and makes the real button only when it is needed: the pointer
// over the card, a click, the focus coming by Tab, or menu(). Until then the card stands in the Tab chain
// for it and hands the focus on. A name or teacher cut with "…" shows whole as a tooltip.
// objectName "classCard"; child once made "classActions" (director only) with the entries "editClass" and
// "deleteClass".
class ClassCard : public RestingMenuCard {
    Q_OBJECT
public:
    // The texts the card paints under its title.
    enum class Text { Level, Teacher, Headcount, Fee };

    ClassCard(state::Container& container, const ClassModel& schoolClass, QWidget* parent = nullptr);

    // Another version of the same class (after a refresh of the list): updated in place.
    void setClass(const ClassModel& schoolClass);
    const ClassModel& schoolClass() const { return m_class; }

    // The class's name, at the top.
    QString title() const { return m_class.name; }
    // A text as painted whole (before any cut); empty when the card does not show it.
    QString text(Text which) const;
    // The headcount bar: how far it is filled (0 to 1) and its colour.
    double barRatio() const;
    QColor barColour() const;
    // The "Actions" button, made if the card had none; none without the right to edit.
    MenuButton* menu();

    // How full the class is: headcount / capacity, 0 without a capacity.
    static double fillRatio(qint64 headcount, qint64 capacity);
    // Red once the class is full or over, else blue.
    static QColor fillColour(double ratio);

signals:
    void editRequested(const tav::ClassModel& schoolClass);
    void deleteRequested(const tav::ClassModel& schoolClass);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    MenuButton* neededMenu() override;
    QRect restingMenuPlace() const override;

private:
    // Where each part goes at the present size.
    struct Places {
        QRect title;
        QRect menu;
        QRect level;
        QRect teacher;
        QRect headcount;
        QRect fee;
        QRect bar;
    };
    Places places() const;
    void refresh();

    state::Watcher m_watch;
    ClassModel m_class;
    QString m_level;
    QString m_teacher;
    QString m_headcount;
    QString m_fee;
    double m_ratio = 0;
    bool m_canEdit = false;
    QPointer<MenuButton> m_menuLook;  // the grid's, shared by its cards
};

}  // namespace tav
