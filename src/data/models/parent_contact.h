#pragma once

#include "data/models/parent_model.h"

#include <QString>

namespace tav {

// What a list of every guardian shows of each one (the portal's holders): read without the rest of the
// row, so that thousands of guardians cost their names and phones only.
struct ParentContact {
    QString id{};
    QString firstName{};
    QString lastName{};
    ParentRelationship relationship = ParentRelationship::tuteur;
    QString phone{};

    QString fullName() const;

    bool operator==(const ParentContact&) const = default;
};

}  // namespace tav
