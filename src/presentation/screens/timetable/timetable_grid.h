#pragma once

#include "data/models/timetable_model.h"
#include "presentation/screens/timetable/lesson_card.h"
#include "presentation/screens/timetable/timetable_week.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;
class QToolButton;
class QVBoxLayout;

namespace tav {

// The week on a grid: a header row with the six days, then ten rows from 08h to 17h, each starting with
// its hour. The cell of a day and an hour stacks the cards of the lessons that start in that hour, in the
// order given; an empty cell shows a small "+" when lessons may be added there. The six day columns
// share the width equally. Cells are kept for the grid's whole life and a cell's cards are made again only
// when what they show changed.
//
// Cells are named "timetableCell_<day>_<hour>" ("timetableCell_3_10": Mercredi, 10h); the "+" of a cell
// is "timetableCellAdd". objectName "timetableGrid".
class TimetableGrid : public QWidget {
    Q_OBJECT
public:
    // What a lesson's card shows; the screen knows the subjects, staff and classes.
    using Describe = std::function<LessonCard::Look(const TimetableSlot&)>;

    explicit TimetableGrid(QWidget* parent = nullptr);

    // `addable`: empty cells offer their "+".
    void setLessons(const std::vector<TimetableSlot>& lessons, const Describe& describe, bool addable);

    // The cards of the cell of `weekday` (1 … 6) and `row` (0 … 9), top to bottom.
    QList<LessonCard*> cardsAt(int weekday, int row) const;
    QWidget* cellAt(int weekday, int row) const;

signals:
    void lessonClicked(const TimetableSlot& slot);
    void addClicked(int weekday, qint64 start);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Cell {
        QWidget* widget = nullptr;
        QVBoxLayout* layout = nullptr;
        QToolButton* add = nullptr;
        QList<LessonCard::Look> looks;
        QList<LessonCard*> cards;
    };

    Cell& cell(int weekday, int row) { return m_cells[(weekday - 1) * timetable::kRows + row]; }
    const Cell& cell(int weekday, int row) const { return m_cells[(weekday - 1) * timetable::kRows + row]; }
    void fill(Cell& cell, const QList<LessonCard::Look>& looks, bool addable);

    QGridLayout* m_layout;
    QList<Cell> m_cells;
    QHash<QString, TimetableSlot> m_slots;
};

}  // namespace tav
