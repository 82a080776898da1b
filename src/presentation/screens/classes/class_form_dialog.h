#pragma once

#include "data/models/class_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <optional>

namespace tav {

class ChoiceCombo;
class InputField;
class LabeledControl;

// Creates a class of the year or edits one: cycle and level, name, main teacher, room, capacity and the
// two fees. Answers true after a save; "Annuler" answers "cancelled"; Escape or a click outside, nothing.
// The class is saved under the academic year given, also when edited. A failed save keeps the dialog
// and its inputs, with "Erreur : …" in a message bar.
// Children: "cycleChoice", "levelChoice", "classNameField", "teacherChoice" (in "teacherControl"),
// "roomField", "capacityField", "registrationFeeField", "monthlyFeeField", "cancelButton", "saveButton".
// objectName "classFormDialog".
class ClassFormDialog : public FormDialog {
    Q_OBJECT
public:
    ClassFormDialog(state::Container& container, const std::optional<ClassModel>& schoolClass,
                    const QString& academicYear, QWidget* parent = nullptr);

    // The class the inputs describe; a new class gets its identifier and creation time when saved.
    ClassModel draft() const;
    // A whole number typed in a digits-only field, or `fallback` when there is none.
    static qint64 wholeOr(const QString& text, qint64 fallback);

private:
    void refreshTeachers();
    void chooseCycle(SchoolCycle cycle);
    void showLevels();
    void submit() override;

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<ClassModel> m_class;
    QString m_year;
    SchoolCycle m_cycle;
    QString m_level;
    ChoiceCombo* m_cycleChoice;
    ChoiceCombo* m_levelChoice;
    InputField* m_name;
    ChoiceCombo* m_teacher;
    LabeledControl* m_teacherControl;
    InputField* m_room;
    InputField* m_max;
    InputField* m_registration;
    InputField* m_monthly;
};

}  // namespace tav
