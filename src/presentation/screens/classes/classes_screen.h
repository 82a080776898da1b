#pragma once

#include "data/models/class_model.h"
#include "platform/state/state.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QPushButton;

namespace tav {

class CardGrid;
class EmptyState;
class PageScaffold;
class StatePane;

// The "Classes" section: the classes of the year as cards (headcount, capacity, monthly fee). A director
// creates, edits and deletes them; a class with enrolled pupils is not deleted, and a deleted class takes
// its timetable slots along. Everyone else who reaches the section only looks.
// Children: "pageScaffold", "newClassButton" (director only), "classesBody" (a StatePane), "classGrid",
// "classesEmpty" with its "emptyStateAction" (director only). objectName "classesScreen".
class ClassesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClassesScreen(state::Container& container, QWidget* parent = nullptr);

    // "Impossible : 3 élève(s) sont inscrits dans CM2 A."
    static QString refusalText(qint64 enrolled, const QString& className);

    CardGrid* grid() const { return m_grid; }

private:
    void refresh();
    void showClasses(const std::vector<ClassModel>& list);
    bool canEdit();
    void openForm(const std::optional<ClassModel>& schoolClass);
    void confirmDelete(const ClassModel& schoolClass);
    void remove(const ClassModel& schoolClass);

    state::Container& m_container;
    state::Watcher m_watch;
    PageScaffold* m_page;
    QPushButton* m_create = nullptr;
    StatePane* m_body;
    CardGrid* m_grid;
    EmptyState* m_empty;
    QHash<QString, ClassModel> m_classes;
};

}  // namespace tav
