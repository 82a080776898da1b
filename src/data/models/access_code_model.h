#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// The access-code screen names its tabs "Parents" and "Enseignants"; the values carry no label.
enum class PortalRole { parent, enseignant };

template <>
struct EnumTable<PortalRole> {
    static constexpr const char* typeName = "PortalRole";
    static constexpr PortalRole fallback = PortalRole::parent;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<PortalRole>, 2> entries{{
        {PortalRole::parent, "parent", "parent", nullptr},
        {PortalRole::enseignant, "enseignant", "enseignant", nullptr},
    }};
};
using PortalRoleX = EnumX<PortalRole>;

// The portal access code of a guardian or a teacher for one academic year (access_codes_table).
struct AccessCode {
    QString id{};
    QString code{};  // "PAR-XXXX-XXXX" or "ENS-XXXX-XXXX"
    PortalRole role = PortalRole::parent;
    QString targetId{};  // the guardian's or staff member's id
    QString academicYear{};
    QDateTime createdAt{};
    QDateTime expiresAt{};
    bool revoked = false;
    std::optional<QDateTime> lastUsedAt{};
    std::optional<QString> createdBy{};
    std::optional<QString> notes{};

    // The characters a code is drawn from: capitals without I and O, digits 2 to 9.
    static constexpr const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

    // A new code for the role, drawn with the system's secure generator.
    static QString generate(PortalRole role);

    // At the very instant of expiry the code is not yet expired.
    bool expired(const QDateTime& now = QDateTime::currentDateTime()) const;
    bool active(const QDateTime& now = QDateTime::currentDateTime()) const;
    // Whole days left, truncated; never below 0.
    qint64 daysLeft(const QDateTime& now = QDateTime::currentDateTime()) const;
    // "Retiré", "Expiré", "Jamais utilisé" or "Actif".
    QString statusLabel(const QDateTime& now = QDateTime::currentDateTime()) const;

    bool operator==(const AccessCode&) const = default;
};

}  // namespace tav
