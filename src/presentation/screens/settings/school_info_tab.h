#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tav {

class InfoLines;
class TitledCard;

// The settings tab "Établissement": the school's settings line by line, for every role; a directeur also
// has "Modifier", which opens the school form. Without settings (not read yet, none, or unreadable) the
// card holds only "Configuration introuvable". Children: "schoolCard", "schoolLines", "schoolMissing",
// "editSchoolButton" (a directeur's only, with settings). objectName "schoolInfoTab".
class SchoolInfoTab : public QWidget {
    Q_OBJECT
public:
    explicit SchoolInfoTab(state::Container& container, QWidget* parent = nullptr);

    InfoLines* lines() const { return m_lines; }
    QPushButton* editButton() const { return m_edit; }

private:
    void refresh();
    void edit();

    state::Container& m_container;
    state::Watcher m_watch;
    TitledCard* m_card;
    InfoLines* m_lines;
    QLabel* m_missing;
    QPushButton* m_edit = nullptr;
};

}  // namespace tav
