#pragma once

#include "data/models/attendance_model.h"
#include "presentation/widgets/lists/list_column.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QSpacerItem;
class QToolButton;

namespace tav {

// One pupil's line of the roll call, as the screen gives it.
struct RollCallLine {
    QString pupilId;
    QString name;
    QString initials;
    bool female = false;
    bool hasGuardian = false;
    std::optional<AttendanceStatus> status;  // none: no status yet
    std::optional<qint64> lateMinutes;
    std::optional<QString> reason;
    std::optional<qint64> absences;  // the year's absences; none while they load or without a year
};

// The roll call of a class: a white card with its header row, then one line per pupil: the initials,
// the name with, in red, the year's absences once there are more than 3, the notice to the guardian (only
// for an absent pupil with a guardian), the minutes late and the reason (for a pupil not present), and
// the four status buttons ("P", "A", "R", "E": filled with the status's colour when held).
//
// A class holds dozens of pupils and every widget made costs its styling: the lines are painted. Only
// what the user types in or clicks as a widget is one (the minutes and reason fields, the notice button),
// and only on the lines that show it. The painted status buttons behave as buttons: a click gives them the
// focus, Space, Enter or a click presses them, and the focused one shows the ring of the application's
// buttons, held or not.
// The list keeps the rules of every list (list_navigation.h), one Tab stop at a key a pupil: Tab comes in at the
// current pupil's status (the first pupil's until one is chosen), then goes to the pupil's own fields (notice, minutes,
// reason) and leaves the list; Shift+Tab the other way. A pupil's four statuses are one group: Left and Right, or the
// letters P, A, R and E, choose the status of the focused pupil; Up and Down (Page Up, Page Down, Home, End) go to
// another pupil in the same column, also from its fields (Ctrl+Home and Ctrl+End there). A refresh never rewrites a
// field the user is typing in.
// The header row is painted too, its headings in small grey semi-bold type on the light grey strip.
// Children: "noticeButton", "minutesField", "reasonField".
class RollCallList : public QWidget {
    Q_OBJECT
public:
    // The columns the lines are laid out in, headers included.
    static QList<ListColumn> listColumns();
    static constexpr int kButtonSide = 34;
    static constexpr int kButtonGap = 6;

    explicit RollCallList(QWidget* parent = nullptr);

    void setLines(std::vector<RollCallLine> lines);
    int count() const { return int(m_lines.size()); }

    // What a pupil's line shows.
    std::optional<AttendanceStatus> heldStatus(const QString& pupilId) const;
    // The red line under the name; empty when none is shown.
    QString absenceText(const QString& pupilId) const;
    // Null when the line does not show it.
    QToolButton* noticeButton(const QString& pupilId) const;
    QLineEdit* minutesField(const QString& pupilId) const;
    QLineEdit* reasonField(const QString& pupilId) const;
    // In this widget's coordinates: a status button, and what a cell of the line shows (null when empty).
    QRect statusButtonRect(const QString& pupilId, AttendanceStatus status) const;
    QRect cellRect(const QString& pupilId, int column) const;
    // The status button holding the focus: "statusButton_P" ...; empty when none has it.
    QString focusedButtonName() const;
    // The pupil Tab comes into the list at (the first until one is chosen); empty without pupils.
    QString currentPupilId() const;
    // The header row across the list, a column's cell in it and where its heading is painted.
    QRect headerRect() const;
    QRect columnRect(int column) const;
    QRect headingRect(int column) const;

signals:
    void statusTapped(const QString& pupilId, AttendanceStatus status);
    void noticeTapped(const QString& pupilId);
    void minutesEdited(const QString& pupilId, std::optional<qint64> minutes);
    void reasonEdited(const QString& pupilId, const QString& reason);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // The widgets a line shows, made when it first needs them.
    struct Fields {
        QPointer<QToolButton> notice;
        QPointer<QLineEdit> minutes;
        QPointer<QLineEdit> reason;
    };
    struct Button {
        QString pupilId;
        AttendanceStatus status = AttendanceStatus::present;
        bool operator==(const Button&) const = default;
    };
    // A place the focus stops at: a widget of a line, or one of its painted buttons.
    struct Stop {
        QWidget* widget = nullptr;
        std::optional<Button> button;
    };
    // Where a line's pieces go, in this widget's coordinates.
    struct Geometry {
        QRect who;
        QRect badge;
        QRect name;
        QRect absence;  // empty when not shown
        QRect notice;
        QRect minutes;
        QRect reason;
        QRect buttons;  // the four, with their gaps
    };

    void updateFields(const RollCallLine& line, Fields& fields);
    void relayout();
    void placeFields();
    int indexOf(const QString& pupilId) const;
    Geometry geometryOf(int line) const;
    QRect buttonRect(const Geometry& g, AttendanceStatus status) const;
    std::optional<Button> buttonAt(const QPoint& pos) const;
    // The painted buttons as numbered items: four a line, in the order of the statuses.
    int itemOf(const Button& button) const;
    int itemAt(const QPoint& pos) const;
    QRect itemRect(int item) const;
    std::optional<Button> buttonOf(int item) const;
    // The current pupil's status, the one the keyboard acts on.
    void setCurrent(const std::optional<Button>& button);
    QRect lineRect(int line) const;
    void paintHeadings(QPainter& painter);
    void paintLine(QPainter& painter, int line);

    // Makes the first pupil current when none is; false without pupils.
    bool ensureCurrent();
    QString pupilOf(const QWidget* field) const;
    std::vector<Stop> stops() const;
    int currentStop(const std::vector<Stop>& all) const;
    void focusStop(const Stop& stop, Qt::FocusReason reason);
    // Sets the current pupil's status, the focus going to it.
    void choose(AttendanceStatus status);
    // To the pupil the move goes to, in the same column.
    void movePupil(lists::Move move);
    // Brings what the keyboard moved to into view: `widget`, or (null) the current pupil's line with the one
    // after it.
    void showFocus(QWidget* widget);

    QHBoxLayout* m_headerCells;  // a ColumnItem per column
    int m_headingHeight = 0;
    QSpacerItem* m_rowsSpace;
    std::vector<RollCallLine> m_lines;
    QHash<QString, int> m_index;         // line by pupil id
    QHash<QString, Fields> m_fields;     // by pupil id
    std::vector<int> m_tops;             // each line's top edge
    std::vector<int> m_heights;          // each line's height, its padding included
    QList<std::pair<int, int>> m_spans;  // each column's cell: left edge, width (inside the padding)
    QFont m_nameFont;
    QFont m_absenceFont;
    QFont m_letterFont;
    QColor m_nameColour;
    int m_nameHeight = 0;
    int m_absenceHeight = 0;

    std::optional<Button> m_focus;  // the current pupil, and its status that has the focus when the list has it
    lists::PaintedItems m_items{this, [this](const QPoint& at) { return itemAt(at); },
                                [this](int item) { return itemRect(item); }};
    bool m_keyDown = false;      // Space or Enter held on the focused button
    bool m_movingFocus = false;  // the list itself moves the focus: no entry rule applies
};

}  // namespace tav
