#pragma once

#include "data/models/class_model.h"
#include "data/models/subject_model.h"
#include "platform/state/state.h"
#include "presentation/screens/grades/class_term_page.h"

#include <QByteArray>
#include <QFuture>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace tav {

class ChoiceCombo;
class EmptyState;
class ExportButton;
class GradeTable;
class LabeledControl;

// The section "Notes": a class, a term and a subject are chosen in the top bar, and the marks of the
// class's enrolled pupils are typed in the table below (GradeTable), each written as soon as it is
// confirmed. A teacher sees the classes and subjects of his load; a director also manages the class's
// subjects ("Matières"). The class's subject averages go to a workbook ("Exporter les notes").
//
// Children: "classChoice", "termChoice", "subjectChoice" (its caption "subjectControl"), "exportButton",
// "manageSubjectsButton", "gradesBody", "gradesLoading", "gradesError", "noSubjects" (these three made when
// first shown; its button "emptyStateAction"), "gradeTable"; the page is "gradesPage" and the whole screen a
// StatePane whose empty page reads "Créez d'abord une classe". objectName "gradesScreen".
class GradesScreen : public ClassTermPage {
    Q_OBJECT
public:
    explicit GradesScreen(state::Container& container, QWidget* parent = nullptr);
    ~GradesScreen() override;

    GradeTable* table() const { return m_table; }
    const std::optional<QString>& selectedClassId() const { return m_classId; }
    // The subject shown: the one chosen, else the first of the list.
    std::optional<SubjectModel> shownSubject() const;

    // Opens the class's subjects manager; its list is read again when it closes.
    void manageSubjects();
    // The workbook of the class's subject averages in the term (the export button's builder).
    QFuture<QByteArray> buildExport();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QWidget* loadingPane();
    QLabel* errorPane();
    EmptyState* noSubjectsPane();
    // The empty state's "Gérer les matières", for a director only.
    void offerSubjectsManager();

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<QString> m_classId;
    std::optional<QString> m_subjectId;
    std::vector<SubjectModel> m_subjects;
    bool m_director = false;

    ChoiceCombo* m_subjectChoice;
    LabeledControl* m_subjectControl;
    ExportButton* m_export;
    QPushButton* m_manage;
    QWidget* m_loading = nullptr;
    QLabel* m_error = nullptr;
    EmptyState* m_noSubjects = nullptr;
    GradeTable* m_table;
};

}  // namespace tav
