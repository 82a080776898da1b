#pragma once

#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"

#include <functional>
#include <optional>
#include <vector>

namespace tav {

// A family that still owes fees: the first guardian of its enrolled pupils (none when the pupil's
// guardian is unknown: such a pupil is a family of its own), and its pupils with their balances and class
// names, in the order of the year's pupils.
struct FamilyInArrears {
    std::optional<ParentModel> guardian;
    std::vector<StudentModel> pupils;
    std::vector<StudentBalance> balances;
    std::vector<std::optional<QString>> classNames;

    // What the family's pupils still owe together.
    qint64 remainingTotal() const;
    // The family's mark while the reminder dialog is open: the guardian's id, or its first pupil's.
    QString key() const;
    // A guardian with a phone number to write to.
    bool hasNumber() const;

    // A pupil's balance, or none (no class, or not known yet).
    using BalanceOf = std::function<std::optional<StudentBalance>(const StudentModel& pupil)>;

    // The families of the enrolled pupils who still owe something, grouped by first guardian, the largest
    // debt first (equal debts in the order they were met).
    static std::vector<FamilyInArrears> gather(const std::vector<StudentModel>& pupils,
                                               const std::vector<ParentModel>& parents,
                                               const std::vector<ClassModel>& classes, const BalanceOf& balanceOf);
    // The families that owe at least `minimum`, in their order.
    static std::vector<FamilyInArrears> atLeast(const std::vector<FamilyInArrears>& families, qint64 minimum);
};

}  // namespace tav
