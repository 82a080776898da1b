#pragma once

#include <QtGlobal>

namespace tav {

// The dashboard's head counts over the year's pupils and classes.
struct DashboardStats {
    qint64 enrolledStudents = 0;  // status "inscrit"
    qint64 classCount = 0;
    qint64 boys = 0;   // whatever their status
    qint64 girls = 0;  // whatever their status

    bool operator==(const DashboardStats&) const = default;
};

}  // namespace tav
