#pragma once

#include "data/models/enum_table.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

enum class Gender { m, f };

template <>
struct EnumTable<Gender> {
    static constexpr const char* typeName = "Gender";
    static constexpr Gender fallback = Gender::m;
    static constexpr EnumRead read = EnumRead::upperCase;
    static constexpr std::array<EnumEntry<Gender>, 2> entries{{
        {Gender::m, "m", "M", "Masculin"},
        {Gender::f, "f", "F", "Féminin"},
    }};
};
using GenderX = EnumX<Gender>;

enum class StudentStatus { inscrit, parti, diplome, suspendu };

template <>
struct EnumTable<StudentStatus> {
    static constexpr const char* typeName = "StudentStatus";
    static constexpr StudentStatus fallback = StudentStatus::inscrit;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<StudentStatus>, 4> entries{{
        {StudentStatus::inscrit, "inscrit", "inscrit", "Inscrit"},
        {StudentStatus::parti, "parti", "parti", "Parti"},
        {StudentStatus::diplome, "diplome", "diplome", "Diplômé"},
        {StudentStatus::suspendu, "suspendu", "suspendu", "Suspendu"},
    }};
};
using StudentStatusX = EnumX<StudentStatus>;

// A pupil (students_table).
// Records give every field an initialiser, so that designated initialisers may leave any out.
struct StudentModel {
    QString id{};
    QString matricule{};
    QString firstName{};
    QString lastName{};
    Gender gender = Gender::m;
    std::optional<QDateTime> birthDate{};
    std::optional<QString> birthPlace{};
    std::optional<QString> birthCertificate{};
    QString nationality{};
    std::optional<QString> classId{};
    std::optional<QString> parentId{};
    std::optional<QString> parent2Id{};
    std::optional<QString> photo{};
    StudentStatus status = StudentStatus::inscrit;
    QDateTime enrollmentDate{};
    QString academicYear{};
    std::optional<QString> previousSchool{};
    bool isRepeating = false;
    qint64 scholarshipPercent = 0;
    std::optional<QString> medicalNotes{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    QString fullName() const;
    QString initials() const;

    // Whole years since the birth date on the given day; nothing without a birth date.
    std::optional<int> age(const QDate& today = QDate::currentDate()) const;
    // Whole years from `born` to `today`: one less until the month and day of birth come round.
    static int yearsSince(const QDate& born, const QDate& today);

    // Fields that a copy may replace; a field left out (or a class given as nothing) is kept.
    struct Changes {
        std::optional<QString> academicYear{};
        std::optional<QString> classId{};
        std::optional<bool> isRepeating{};
        std::optional<StudentStatus> status{};
    };
    StudentModel copyWith(const Changes& changes) const;

    bool operator==(const StudentModel&) const = default;
};

}  // namespace tav
