#pragma once

#include "data/models/class_model.h"
#include "data/models/student_model.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tav {

class ChoiceCombo;
class FeeBox;
class InputField;

// Step 3 of the enrolment wizard, "Scolarité": the class among the year's classes, the scholarship
// discount (digits only, at most three) and the status, the fee box of the chosen class (redrawn at each
// change of the discount), the medical information and the remarks. A pupil's class that is not offered
// (a deleted class) shows no choice and no fees, and is kept unless another class is chosen.
//
// Children: "schoolingClass", "schoolingDiscount", "schoolingStatus", "feeBox", "schoolingMedical",
// "schoolingNotes".
class SchoolingStep : public QWidget {
    Q_OBJECT

public:
    SchoolingStep(std::vector<ClassModel> classes, QWidget* parent = nullptr);

    void load(const StudentModel& pupil);

    std::optional<QString> classId() const;
    // The discount as a whole number; 0 when the field holds none.
    qint64 discount() const;
    StudentStatus status() const;
    QString medicalNotes() const;
    QString notes() const;

    QWidget* firstField() const;
    FeeBox* feeBox() const { return m_fees; }

private:
    void refreshFees();

    std::vector<ClassModel> m_classes;
    ChoiceCombo* m_class;
    InputField* m_discount;
    ChoiceCombo* m_status;
    FeeBox* m_fees;
    InputField* m_medical;
    InputField* m_notes;
};

}  // namespace tav
