#pragma once

#include "data/models/teacher_model.h"
#include "platform/state/state.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPushButton;
class QStackedWidget;

namespace tav {

class CardGrid;
class ChoiceCombo;
class EmptyState;
class PageScaffold;
class SearchField;

// The "Personnel" section: the active staff as cards, with the headcount and the monthly payroll of the
// permanent staff, a search (name, phone, speciality) and a filter by post. A director adds and edits
// members in the staff form and withdraws them (they are deactivated, never deleted, so that classes and
// report cards keep their trace). The search and the filter last as long as the screen.
// Children: "staffSearch", "postFilter", "addStaffButton", "staffEmptyState", "staffGrid", and one
// "staffCard" per member shown.
class StaffScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffScreen(state::Container& container, QWidget* parent = nullptr);

    // "12 membres  ·  masse salariale 1 850 000 FCFA/mois".
    static QString summaryLine(qsizetype members, qint64 payroll);

    CardGrid* grid() const { return m_grid; }

private:
    void refresh();
    void openForm(const std::optional<TeacherModel>& member);
    void confirmDeactivate(const TeacherModel& member);

    state::Container& m_container;
    state::Watcher m_watch;
    std::vector<TeacherModel> m_staff;
    QHash<QString, TeacherModel> m_shown;  // the members shown, by id
    bool m_canEdit = false;
    QString m_search;
    std::optional<StaffRole> m_post;

    PageScaffold* m_page;
    SearchField* m_searchField;
    ChoiceCombo* m_postFilter;
    QPushButton* m_add;
    QStackedWidget* m_body;
    EmptyState* m_empty;
    QPushButton* m_emptyAdd;
    CardGrid* m_grid;
};

}  // namespace tav
