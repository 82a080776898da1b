#pragma once

#include "data/models/school_config_model.h"

#include <QWidget>

class QLabel;

namespace tav {

class CaptionValue;

// The top of the dashboard: the school's badge (its initials in white on the school colour), its name,
// one line with the type, the academic year and the city, and at the right the school's registration
// number when it has one. Children: "schoolMark", "schoolName", "schoolLine", "matriculeBox".
class DashboardHeader : public QWidget {
    Q_OBJECT
public:
    explicit DashboardHeader(QWidget* parent = nullptr);

    void setConfig(const SchoolConfigModel& config);

    // "🇫🇷  Français  ·  Année 2026-2027  ·  Dakar".
    static QString schoolLine(const SchoolConfigModel& config);
    QString initials() const;
    QColor colour() const;

private:
    class Mark;
    Mark* m_mark;
    QLabel* m_name;
    QLabel* m_line;
    QWidget* m_matriculeBox;
    CaptionValue* m_matricule;
};

}  // namespace tav
