#pragma once

#include "data/models/class_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/titled_card.h"

#include <QColor>

class QLabel;

namespace tav {

class ElidedLabel;
class MenuButton;
class ThinProgressBar;

// One class of the year in the classes grid: its name, cycle and level, its main teacher, its
// headcount against its capacity (text and bar) and its monthly fee. A director gets the card's
// "Actions" menu. The card follows the staff list, the class's headcount and the signed-in user itself.
// objectName "classCard"; children "classLevel", "classTeacher", "classHeadcount", "classFee",
// "classHeadcountBar", "classActions" with the entries "editClass" and "deleteClass".
class ClassCard : public TitledCard {
    Q_OBJECT
public:
    ClassCard(state::Container& container, const ClassModel& schoolClass, QWidget* parent = nullptr);

    // Another version of the same class (after a refresh of the list): updated in place.
    void setClass(const ClassModel& schoolClass);
    const ClassModel& schoolClass() const { return m_class; }

    // How full the class is: headcount / capacity, 0 without a capacity.
    static double fillRatio(qint64 headcount, qint64 capacity);
    // Red once the class is full or over, else blue.
    static QColor fillColour(double ratio);

signals:
    void editRequested(const tav::ClassModel& schoolClass);
    void deleteRequested(const tav::ClassModel& schoolClass);

private:
    void refresh();

    state::Watcher m_watch;
    ClassModel m_class;
    QLabel* m_level;
    ElidedLabel* m_teacher;
    QLabel* m_headcount;
    QLabel* m_fee;
    ThinProgressBar* m_bar;
    MenuButton* m_menu = nullptr;
};

}  // namespace tav
