#pragma once

#include "data/models/subject_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/form_dialog.h"

#include <optional>

class QLabel;
class QPushButton;

namespace tav {

class ChoiceCombo;
class InputField;

// The subject form: "Nouvelle matière" or "Modifier la matière", with the name, the code (two letters of
// the name when left empty), the coefficient (1 when empty) and the teacher ("Non attribué" or one of the
// active teachers). When creating, a pale box offers to import the school type's whole programme at once;
// the import adds only the subjects whose code the class does not have yet, so a second press adds nothing.
// Closes with true after a save or an import.
//
// Children: "programmeBox" ("programmeTitle", "importProgramme"), "subjectName", "subjectCode",
// "subjectCoefficient" (the InputFields; their editors "subjectNameEdit", "subjectCodeEdit",
// "subjectCoefficientEdit"), "subjectTeacher", "subjectCancel", "subjectSubmit". objectName "subjectForm".
class SubjectFormDialog : public FormDialog {
    Q_OBJECT
public:
    SubjectFormDialog(state::Container& container, const QString& classId, const std::optional<SubjectModel>& subject,
                      QWidget* parent);

    void importDefaults();

protected:
    void showEvent(QShowEvent* event) override;
    void submit() override;

private:
    void refresh();

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_classId;
    std::optional<SubjectModel> m_subject;
    QWidget* m_programme;
    QLabel* m_programmeTitle;
    QPushButton* m_import;
    InputField* m_name;
    InputField* m_code;
    InputField* m_coefficient;
    ChoiceCombo* m_teacher;
};

}  // namespace tav
