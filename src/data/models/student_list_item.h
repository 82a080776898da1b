#pragma once

#include "data/models/student_model.h"
#include "platform/sql/date_time.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tav {

// What the pupils' list shows of each pupil and narrows it by: read without the rest of the row, so that a
// year of 20,000 pupils costs these few columns. The whole record (StudentModel) is read where one pupil is
// opened or the list exported.
struct StudentListItem {
    QString id{};
    QString matricule{};
    QString firstName{};
    QString lastName{};
    Gender gender = Gender::m;
    // As stored: turned into a local day only for the rows drawn, not for every pupil read.
    std::optional<sql::DateTime> birthDate{};
    std::optional<QString> classId{};
    StudentStatus status = StudentStatus::inscrit;

    QString fullName() const;
    QString initials() const;
    // The local day of the birth date, as StudentModel's birthDate->date() gives it; nothing without one.
    std::optional<QDate> birthDay() const;
    // Whole years since the birth date on the given day, as StudentModel::age counts them.
    std::optional<int> age(const QDate& today = QDate::currentDate()) const;

    bool operator==(const StudentListItem&) const = default;
};

}  // namespace tav
