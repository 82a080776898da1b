/*
 * Defines staff members: the role and contract enums with their EnumTables, the TeacherModel
 * record kept for every role, and TeacherWorkload, which sums what one member teaches in a year.
 * The record's gender reuses the pupils' Gender enum, which is why student_model.h is included.
 */
#pragma once

#include "data/models/enum_table.h"
#include "data/models/student_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tav {

// The kinds of staff held in TeacherModel::role; enseignant is both the field's default and the
// table's fallback.
enum class StaffRole { enseignant, surveillant, administratif, technique, direction };

template <>
struct EnumTable<StaffRole> {
    static constexpr const char* typeName = "StaffRole";
    static constexpr StaffRole fallback = StaffRole::enseignant;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<StaffRole>, 5> entries{{
        {StaffRole::enseignant, "enseignant", "enseignant", "Enseignant"},
        {StaffRole::surveillant, "surveillant", "surveillant", "Surveillant"},
        {StaffRole::administratif, "administratif", "administratif", "Administratif"},
        {StaffRole::technique, "technique", "technique", "Personnel technique"},
        {StaffRole::direction, "direction", "direction", "Direction"},
    }};
};
using StaffRoleX = EnumX<StaffRole>;

// A staff member's contract kind; permanent is both the field's default and the table's fallback.
enum class ContractType { permanent, vacataire, stagiaire };

template <>
struct EnumTable<ContractType> {
    static constexpr const char* typeName = "ContractType";
    static constexpr ContractType fallback = ContractType::permanent;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<ContractType>, 3> entries{{
        {ContractType::permanent, "permanent", "permanent", "Permanent"},
        {ContractType::vacataire, "vacataire", "vacataire", "Vacataire"},
        {ContractType::stagiaire, "stagiaire", "stagiaire", "Stagiaire"},
    }};
};
using ContractTypeX = EnumX<ContractType>;

// A staff member of any role (teachers_table).
struct TeacherModel {
    QString id{};
    QString firstName{};
    QString lastName{};
    // Chooses the title in displayName: f gives "Mme", and m gives "M.".
    Gender gender = Gender::m;
    QString phone{};
    std::optional<QString> phone2{};
    std::optional<QString> email{};
    std::optional<QString> address{};
    std::optional<QString> idNumber{};
    StaffRole role = StaffRole::enseignant;
    // The kind of contract; for a vacataire, salary holds an hourly rate rather than a monthly
    // amount.
    ContractType contract = ContractType::permanent;
    std::optional<QString> diploma{};
    std::optional<QString> speciality{};
    std::optional<QDateTime> hiredAt{};
    qint64 salary = 0;  // for a vacataire, the hourly rate
    // hasAccount treats an empty string the same as no value, so only a non-empty id counts as a
    // linked account.
    std::optional<QString> userId{};
    bool isActive = true;
    std::optional<QString> notes{};
    QDateTime createdAt{};

    QString fullName() const;
    QString initials() const;
    // "Mme" or "M.", one space and the last name.
    QString displayName() const;
    // True when the staff member is linked to a user account.
    bool hasAccount() const;

    // Defaulted: it compares every field, the optional ones included.
    bool operator==(const TeacherModel&) const = default;
};

// The teaching load of one staff member in one academic year.
struct TeacherWorkload {
    qint64 classCount = 0;
    qint64 subjectCount = 0;
    qint64 studentCount = 0;
    // The list order takes part in equality, so two workloads with the same classes compare equal
    // only when both lists are sorted.
    QStringList classNames{};  // sorted

    // No class, no subject, no pupil.
    static const TeacherWorkload& empty();

    // Compares the three counts and the class names in order.
    bool operator==(const TeacherWorkload&) const = default;
};

}  // namespace tav
