#pragma once

#include "data/models/timetable_model.h"

#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;

namespace tav {

// The amber box of the lesson slot form that lists the clashes found: a warning sign and "Conflits
// détectés", one "• " line per clash, then the reminder that the lesson may be saved all the same. It
// hides itself while there is no clash. A long list scrolls after a few lines, so that the form keeps
// fitting the screen. Children: "conflictLines" (the "• " lines), "conflictScroll" (around them).
// objectName "conflictBox".
class ConflictBox : public QWidget {
    Q_OBJECT
public:
    explicit ConflictBox(QWidget* parent = nullptr);

    void setConflicts(const std::vector<TimetableConflict>& conflicts);
    QString linesText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLines();

    QLabel* m_lines;
    QScrollArea* m_scroll;
};

}  // namespace tav
