#pragma once

#include "data/models/subject_model.h"
#include "data/models/timetable_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <QString>

#include <optional>
#include <vector>

class QLineEdit;

namespace tav {

class ChoiceCombo;
class ConflictBox;
class ErrorBox;
class LabeledControl;

// The form in which the director adds or changes one lesson of a class's week: day, start and end on
// the hour (08h to 17h, ending up to 18h), subject (its teacher filled in), teacher, room and label.
// Before saving it looks for clashes with the year's other lessons: the class busy is refused; the
// teacher or the room busy elsewhere is shown as a warning, and a second press on "Enregistrer quand
// même" saves over it. Any change to a field the check uses makes the next press a plain one again.
//
// It answers true after saving, "cancelled" from "Annuler" and nothing when dismissed (Escape, a click
// outside): the timetable screen reads that last answer, for an existing lesson, as a wish to delete it.
//
// Children: "slotDay", "slotStart", "slotEnd", "slotSubject", "slotTeacher" (choice lists), "slotRoom",
// "slotLabel" (text fields), "slotSubjectControl" (its note says when the class has no subject),
// "slotError", "conflictBox", "slotCancel", "slotSave". objectName "slotFormDialog".
class SlotFormDialog : public FormDialog {
    Q_OBJECT
public:
    struct Inputs {
        QString classId;
        QString academicYear;
        std::optional<TimetableSlot> slot;  // none: a new lesson
        std::optional<int> weekday;         // where a new lesson goes (the "+" of a cell)
        std::optional<qint64> start;
    };

    SlotFormDialog(state::Container& container, const Inputs& inputs, QWidget* parent);

    // The lesson as the form would save it now.
    TimetableSlot built() const;
    const std::vector<TimetableConflict>& conflicts() const { return m_conflicts; }

private:
    void refresh();
    void showTimes();
    void setConflicts(std::vector<TimetableConflict> conflicts);
    void clearConflicts() { setConflicts({}); }
    void chooseSubject(const QVariant& value);
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    Inputs m_inputs;
    QString m_newId;
    QDateTime m_createdAt;

    int m_weekday = 1;
    qint64 m_start = 480;
    qint64 m_end = 540;
    std::optional<QString> m_subject;
    std::optional<QString> m_teacher;
    std::vector<TimetableConflict> m_conflicts;
    std::vector<SubjectModel> m_subjects;

    ChoiceCombo* m_day;
    ChoiceCombo* m_startChoice;
    ChoiceCombo* m_endChoice;
    ChoiceCombo* m_subjectChoice;
    LabeledControl* m_subjectControl;
    ChoiceCombo* m_teacherChoice;
    QLineEdit* m_room;
    QLineEdit* m_label;
    ErrorBox* m_error;
    ConflictBox* m_conflictBox;
};

}  // namespace tav
