#pragma once

#include <QAbstractButton>
#include <QString>

namespace tav {

class ElidedLabel;

// One lesson in a cell of the timetable grid: a 3-pixel bar at its left and, one under the other, its
// title, its hours, the teacher (or, in a teacher's week, the class) and "Salle …" when it has a room.
// A lesson with a subject is drawn in the accent blue, a free slot in grey. Each line is cut with "…"
// when the cell is narrow, the whole line then being its tooltip.
//
// Only a card that may be edited reacts: clicking it (or Space or Enter when it has the focus) emits
// clicked().
// objectName "lessonCard"; its lines are "lessonTitle", "lessonTime", "lessonWho", "lessonRoom".
class LessonCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString slotId;
        QString title;
        QString time;
        QString who;   // empty: no line
        QString room;  // "Salle B12", or empty: no line
        bool assigned = false;
        bool editable = false;

        bool operator==(const Look&) const = default;
    };

    explicit LessonCard(const Look& look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    QString slotId() const { return m_look.slotId; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ElidedLabel* line(const QString& name, const QString& text);

    Look m_look;
    bool m_hovered = false;
};

}  // namespace tav
