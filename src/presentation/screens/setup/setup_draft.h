#pragma once

#include "data/models/school_config_model.h"
#include "data/models/school_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

// What the setup wizard has collected so far, kept as typed (nothing is trimmed).
struct SetupDraft {
    QString name{};
    QString address{};
    QString city{};
    QString matricule{};
    QString colour{};
    std::optional<SchoolType> type{};
    QString phone{};
    QString email{};
    QString website{};
    QString director{};
    QString academicYear{};
    QString currency{};
    QString language{};
    QString signaturePath{};
    QString sealPath{};
};

// The settings row the wizard writes: the texts as they stand, an empty website or picture path stored as
// nothing, no logo picture, marks of unpaid pupils shown. The draft must have a school type.
SchoolConfigModel schoolConfigFromDraft(const SetupDraft& draft, const QDateTime& createdAt,
                                        const QDateTime& updatedAt);

}  // namespace tav
