#pragma once

#include "platform/state/state.h"

#include <QWidget>

class QLabel;

namespace tav {

class TitledCard;

// "Absences du jour": one chip per absence recorded for today, the name in red, or followed by
// " (excusé)" in blue for an excused one, with their number in red at the right of the title. Hidden
// when there is none. Children: "absenceCount", "absenceChips" (one Pill each).
class AbsencesCard : public QWidget {
    Q_OBJECT
public:
    explicit AbsencesCard(state::Container& container, QWidget* parent = nullptr);

    QWidget* chips() const { return m_chips; }

private:
    void refresh();

    state::Watcher m_watch;
    QLabel* m_count;
    QWidget* m_chips;
};

}  // namespace tav
