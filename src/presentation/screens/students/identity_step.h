#pragma once

#include "data/models/student_model.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QCheckBox;

namespace tav {

class ChoiceCombo;
class DateField;
class InputField;

// Step 2 of the enrolment wizard, "État civil de l'élève": first and last name, sex, birth date (picked
// from 1 January 1990 to today), birth place, birth certificate, previous school and the repeating flag.
// A stored birth date outside the picker's range is shown and kept unless the user picks another day.
//
// Children: "identityFirstName", "identityLastName", "identityGender", "identityBirthDate",
// "identityBirthPlace", "identityBirthCertificate", "identityPreviousSchool", "identityRepeating".
class IdentityStep : public QWidget {
    Q_OBJECT

public:
    explicit IdentityStep(QWidget* parent = nullptr);

    // Fills the fields from a stored pupil (absent texts as empty fields).
    void load(const StudentModel& pupil);

    QString firstName() const;
    QString lastName() const;
    Gender gender() const;
    // The stored date-time until the user picks a day, then that day at 00:00.
    std::optional<QDateTime> birthDate() const { return m_birthDate; }
    QString birthPlace() const;
    QString birthCertificate() const;
    QString previousSchool() const;
    bool isRepeating() const;

    QWidget* firstField() const;

private:
    InputField* m_firstName;
    InputField* m_lastName;
    ChoiceCombo* m_gender;
    DateField* m_birth;
    InputField* m_birthPlace;
    InputField* m_birthCertificate;
    InputField* m_previousSchool;
    QCheckBox* m_repeating;
    std::optional<QDateTime> m_birthDate;
};

}  // namespace tav
