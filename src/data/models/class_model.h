#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tav {

enum class SchoolCycle { prescolaire, primaire, college, lycee };

template <>
struct EnumTable<SchoolCycle> {
    static constexpr const char* typeName = "SchoolCycle";
    static constexpr SchoolCycle fallback = SchoolCycle::primaire;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<SchoolCycle>, 4> entries{{
        {SchoolCycle::prescolaire, "prescolaire", "prescolaire", "Préscolaire"},
        {SchoolCycle::primaire, "primaire", "primaire", "Primaire"},
        {SchoolCycle::college, "college", "college", "Collège"},
        {SchoolCycle::lycee, "lycee", "lycee", "Lycée"},
    }};
};

struct SchoolCycleX : EnumX<SchoolCycle> {
    // The class levels of a cycle, in the order the class form offers them; a new list each call.
    static QStringList levels(SchoolCycle cycle);
};

// A class of one academic year (classes_table).
struct ClassModel {
    QString id{};
    QString name{};
    QString level{};
    SchoolCycle cycle = SchoolCycle::primaire;
    QString academicYear{};
    qint64 maxStudents = 40;
    qint64 registrationFee = 0;
    qint64 monthlyFee = 0;
    std::optional<QString> mainTeacher{};
    std::optional<QString> room{};
    bool isActive = true;
    QDateTime createdAt{};

    bool operator==(const ClassModel&) const = default;
};

}  // namespace tav
