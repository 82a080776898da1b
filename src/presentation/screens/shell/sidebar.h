#pragma once

#include "platform/state/state.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tav {

class ElidedLabel;
class NavEntry;
class RowFocus;
class SchoolBadge;
class UserFooter;

// The shell's left column, 236 pixels wide: the product's name, the school (badge, name, academic
// year), the sections the shell gives it, and the user's footer. It follows the school settings.
//
// The sections are a list as every list (RowFocus), one Tab stop (the selected one, or the one the keyboard was last
// on): Up and Down (Left and Right alike) move between them and stop at the ends, Page Up and Page Down by a page,
// Home and End go to the first and the last, Tab leaves the list. Qt's own arrows went on from the last entry into
// the page, where Enter pressed whatever was there.
// Children: "sidebarSchoolName", "sidebarYear", "schoolBadge", "navEntry<index>", "userFooter".
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 236;

    explicit Sidebar(state::Container& container, QWidget* parent = nullptr);
    ~Sidebar() override;

    // The sections to list, in order, and the one selected.
    void setSections(const QList<int>& visible, int selected);
    QList<int> sections() const { return m_sections; }
    // The labels of the listed sections, in order.
    QStringList labels() const;
    NavEntry* entry(int section) const;
    UserFooter* footer() const { return m_footer; }

signals:
    void sectionPicked(int section);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    state::Watcher m_watch;
    SchoolBadge* m_badge = nullptr;
    ElidedLabel* m_schoolName = nullptr;
    QLabel* m_year = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<NavEntry*> m_entries;
    std::unique_ptr<RowFocus> m_entryFocus;
    QList<int> m_sections;
    UserFooter* m_footer = nullptr;
};

}  // namespace tav
