/*
 * Declares the guardian relationship vocabulary and the guardian record. The EnumTable
 * specialisation lets ParentRelationshipX list, store, read and label the three relationships, and
 * ParentModel holds one row whose optional fields may hold nothing.
 */
#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

enum class ParentRelationship { pere, mere, tuteur };

template <>
struct EnumTable<ParentRelationship> {
    static constexpr const char* typeName = "ParentRelationship";
    // Any stored text that is not exactly "pere", "mere" or "tuteur", including an empty one,
    // reads as tuteur.
    static constexpr ParentRelationship fallback = ParentRelationship::tuteur;
    static constexpr EnumRead read = EnumRead::exact;
    // Entry order is the order choice lists show.
    static constexpr std::array<EnumEntry<ParentRelationship>, 3> entries{{
        {ParentRelationship::pere, "pere", "pere", "Père"},
        {ParentRelationship::mere, "mere", "mere", "Mère"},
        {ParentRelationship::tuteur, "tuteur", "tuteur", "Tuteur"},
    }};
};
using ParentRelationshipX = EnumX<ParentRelationship>;

// A parent or guardian (parents_table).
struct ParentModel {
    QString id{};
    QString firstName{};
    QString lastName{};
    ParentRelationship relationship = ParentRelationship::tuteur;
    QString phone{};
    std::optional<QString> phone2{};
    std::optional<QString> email{};
    std::optional<QString> profession{};
    std::optional<QString> address{};
    std::optional<QString> idNumber{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    QString fullName() const;

    bool operator==(const ParentModel&) const = default;
};

}  // namespace tav
