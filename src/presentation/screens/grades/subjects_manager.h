#pragma once

#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "presentation/widgets/lists/keyed_widgets.h"

#include <vector>

class QLabel;
class QVBoxLayout;

namespace tav {

// "Matières de la classe": the class's subjects by position, each with its code, coefficient and
// teacher, an edit and a delete button; "Ajouter une matière" opens the subject form, and deleting a
// subject (after confirmation) deletes its marks of every term and year with it. Only a director reaches it.
//
// Children: "subjectList" (rows "subjectRow" with "subjectRowName", "subjectRowDetails", "editSubject",
// "deleteSubject"), "noSubjectText", "addSubject", "subjectsDone". objectName "subjectsManager".
class SubjectsManager : public ModalDialog {
    Q_OBJECT
public:
    SubjectsManager(state::Container& container, const QString& classId, QWidget* parent);

    const QString& classId() const { return m_classId; }
    QStringList subjectIds() const { return m_rows.keys(); }
    QWidget* rowOf(const QString& subjectId) const { return m_rows.find(subjectId); }

    // The second line of a row: "MATH  •  coefficient 4  •  M. Diallo" (no teacher part when the subject
    // has none or its teacher is no longer among the active staff).
    static QString details(const SubjectModel& subject, const std::vector<TeacherModel>& staff);

    void openForm(const std::optional<SubjectModel>& subject);
    void askDelete(const SubjectModel& subject);

private:
    void refresh();

    state::Container& m_container;
    state::Watcher m_watch;
    QString m_classId;
    std::vector<SubjectModel> m_subjects;
    QWidget* m_listHost;
    QVBoxLayout* m_listLayout;
    QLabel* m_none;
    KeyedWidgets m_rows;
};

}  // namespace tav
