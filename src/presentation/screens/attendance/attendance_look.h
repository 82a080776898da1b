#pragma once

#include "data/models/attendance_model.h"

#include <QColor>
#include <QString>

#include <array>

namespace tav {

// How the roll call shows each status: its button's letter and colour, its counter's label and
// background. The four statuses in their order.
struct AttendanceLook {
    AttendanceStatus status;
    QString letter;        // "P", "A", "R", "E"
    QColor colour;         // the filled button, the counter's figure
    QString counterLabel;  // "Présents", ...
    QColor background;     // the counter's background
};

const std::array<AttendanceLook, 4>& attendanceLooks();
const AttendanceLook& attendanceLook(AttendanceStatus status);

}  // namespace tav
