#pragma once

#include "platform/state/state.h"
#include "presentation/widgets/labels/pill.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace tav {

class TitledCard;

// "Absences du jour": one chip per absence recorded for today, the name in red, or followed by
// " (excusé)" in blue for an excused one, with their number in red at the right of the title. Hidden
// when there is none. The chips are painted by one widget rather than made one widget each: a school of
// 20,000 pupils can count hundreds of absences a day. Children: "absenceCount", "absenceChips".
class AbsencesCard : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString text;
        Pill::Look look;
    };

    explicit AbsencesCard(state::Container& container, QWidget* parent = nullptr);

    // The chips shown, in record order.
    const QList<Chip>& chips() const;

private:
    class ChipCloud;

    void refresh();

    state::Watcher m_watch;
    QLabel* m_count;
    ChipCloud* m_chips;
};

}  // namespace tav
