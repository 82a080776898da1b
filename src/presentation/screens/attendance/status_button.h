#pragma once

#include "data/models/attendance_model.h"

#include <QAbstractButton>

namespace tav {

// One of the four status buttons of a roll-call row: a rounded square with the status's letter, filled
// with the status's colour and a white letter when it is the pupil's status, pale with a grey letter
// otherwise. objectName "statusButton_" + the letter ("statusButton_A").
class StatusButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 34;

    explicit StatusButton(AttendanceStatus status, QWidget* parent = nullptr);

    AttendanceStatus status() const { return m_status; }
    // Whether the button shows the pupil's status.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttendanceStatus m_status;
    bool m_held = false;
};

}  // namespace tav
