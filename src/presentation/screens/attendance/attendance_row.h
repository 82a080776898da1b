#pragma once

#include "data/models/attendance_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/column_row.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tav {

class ElidedLabel;
class InitialsBadge;
class StatusButton;

// One pupil of the roll call: the initials, the name with, in red, the year's absences once there are more
// than 3, the notice to the guardian (only for an absent pupil with a guardian), the minutes late and the
// reason (for a pupil not present), and the four status buttons. The row shows what the screen gives it
// and reports the user's taps and typing; it never rewrites a field the user is typing in.
// Children: "noticeButton", "minutesField", "reasonField", "absenceLine", "statusButton_P" ... "_E".
class AttendanceRow : public ColumnRow {
    Q_OBJECT
public:
    // The columns the rows are laid out in, headers included.
    static QList<ColumnSpec> columnSpecs();

    AttendanceRow(const StudentModel& pupil, QWidget* parent = nullptr);

    // The pupil's record in the working copy (none: no status yet), and the pupil's absences of the year
    // (none while they load or without a year).
    void display(const StudentModel& pupil, const std::optional<AttendanceModel>& record,
                 std::optional<qint64> absences);

    QString pupilId() const { return m_pupilId; }
    StatusButton* statusButton(AttendanceStatus status) const;
    QToolButton* noticeButton() const { return m_notice; }
    QLineEdit* minutesField() const { return m_minutes; }
    QLineEdit* reasonField() const { return m_reason; }
    QLabel* absenceLine() const { return m_absences; }

signals:
    void statusTapped(AttendanceStatus status);
    void noticeTapped();
    void minutesEdited(std::optional<qint64> minutes);
    void reasonEdited(const QString& reason);

private:
    QString m_pupilId;
    InitialsBadge* m_badge;
    ElidedLabel* m_name;
    QLabel* m_absences;
    QToolButton* m_notice;
    QLineEdit* m_minutes;
    QLineEdit* m_reason;
    QList<StatusButton*> m_buttons;
};

}  // namespace tav
