#pragma once

#include "data/models/subject_model.h"
#include "data/models/timetable_model.h"
#include "platform/state/state.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;

namespace tav {

class ChoiceCombo;
class PageScaffold;
class SegmentedToggle;
class TimetableGrid;

// The "Emploi du temps" section: the week of one class ("Par classe") or of one teacher ("Par
// enseignant") on a grid of six days by ten hours, with the number of lessons and the weekly hours under
// the title. Everyone may look at it and print it; the director also adds lessons (the button or the "+"
// of an empty cell), changes them (a click on a card), deletes one by dismissing its form, and replaces a
// class's week by a copy of another class's. All of this exists in class mode only.
//
// Children: "timetableModes" (the switch; its segments "segment_0", "segment_1"), "timetableClass",
// "timetableTeacher" (choice lists), "timetablePrint", "timetableCopy", "timetableAdd", "timetableGrid",
// "timetableNoClass" (the only thing shown without a class). objectName "timetableScreen".
class TimetableScreen : public QWidget {
    Q_OBJECT
public:
    explicit TimetableScreen(state::Container& container, QWidget* parent = nullptr);

    // The lessons shown now, in the grid's order.
    const std::vector<TimetableSlot>& shownSlots() const { return m_slots; }

private:
    void refresh();
    bool canEdit() const;
    template <class Read>
    std::vector<SubjectModel> subjectsOfLessons(const Read& read) const;
    void openForm(const std::optional<TimetableSlot>& slot, std::optional<int> weekday, std::optional<qint64> start);
    void confirmDelete(const TimetableSlot& slot);
    void copy();
    void copyFrom(const QString& sourceId);
    void print();
    bool stillShown() const;

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_classId;
    QString m_teacherId;
    bool m_teacherMode = false;
    bool m_director = false;
    std::vector<TimetableSlot> m_slots;

    QStackedWidget* m_pages;
    PageScaffold* m_page;
    SegmentedToggle* m_modes;
    ChoiceCombo* m_classChoice;
    QWidget* m_classControl;
    ChoiceCombo* m_teacherChoice;
    QWidget* m_teacherControl;
    QPushButton* m_print;
    QPushButton* m_copy;
    QPushButton* m_add;
    TimetableGrid* m_grid;
};

}  // namespace tav
