#pragma once

#include "data/models/class_model.h"
#include "data/models/student_model.h"
#include "platform/state/state.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;

namespace tav {

class ChoiceCombo;
class DataTableView;
class EmptyState;
class ExportButton;
class PageScaffold;
class SearchField;
class StatePane;
class StudentTable;

// Section 1 "Élèves": the year's pupils in one table, narrowed by the search text and the class filter
// (both kept application-wide), with the export, and for the director and the secretary the import
// and the enrolment. A row opens the enrolment wizard on its pupil (for those two roles) and its
// document button the official-document dialog (for everyone). The screen writes nothing itself.
//
// Children: "studentsPage" (the PageScaffold; its "pageSubtitle" is the count line), "studentSearch",
// "studentClassFilter", "studentsExport", "studentsImport", "studentsEnrol", "studentsBody" (StatePane),
// "studentTable", "studentsEmpty".
class StudentsScreen : public QWidget {
    Q_OBJECT

public:
    explicit StudentsScreen(state::Container& container, QWidget* parent = nullptr);

    // "0 élève", "1 élève", "2 élèves".
    static QString countLine(qsizetype count);

    StudentTable* tableModel() const { return m_model; }

private:
    void refresh();
    // The empty state's texts, which depend on whether the year has classes.
    void showEmptyTexts();
    void refreshClassFilter(const std::vector<ClassModel>& classes, const std::optional<QString>& filter);
    // The pupil's whole record, read now; nothing (and a message) when it cannot be read.
    std::optional<StudentModel> wholeRecord(const QString& id);
    void openForm(const std::optional<StudentModel>& pupil);
    void openImport();
    void openDocument(const StudentModel& pupil);

    state::Container& m_container;
    state::Watcher m_watch;
    PageScaffold* m_page;
    SearchField* m_search;
    ChoiceCombo* m_classFilter;
    ExportButton* m_export;
    QPushButton* m_import;
    QPushButton* m_enrol;
    StatePane* m_body;
    DataTableView* m_table;
    EmptyState* m_empty = nullptr;
    StudentTable* m_model;
    std::vector<ClassModel> m_classes;  // of the last refresh; empty while the list loads
    bool m_mayWrite = false;
    // The search text and class filter of the rows shown: a list narrowed otherwise starts at its top.
    std::optional<std::pair<QString, std::optional<QString>>> m_listedFor;
};

// Opens the enrolment wizard for a new pupil (none) or on a pupil, offering `classes`; after a save it
// reloads the pupil and guardian lists, then runs `done` (when given) with whether it saved. Without a
// current academic year nothing opens and `done` does not run.
void openStudentForm(QWidget* context, state::Container& container, const std::vector<ClassModel>& classes,
                     const std::optional<StudentModel>& pupil, std::function<void(bool saved)> done = {});

}  // namespace tav
