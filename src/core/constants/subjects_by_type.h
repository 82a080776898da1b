#pragma once

#include "data/models/school_types.h"

#include <QList>
#include <QString>

#include <map>

namespace tav {

// One subject of a school type's default programme.
struct Subject {
    QString code{};
    QString name{};
    qint64 coefficient = 0;
};

// The default programme of every school type, built once at first use and never changed.
const std::map<SchoolType, QList<Subject>>& subjectsByType();

// The type's own list (read it, don't change it); an empty list for a type without programme.
const QList<Subject>& getSubjectsForType(SchoolType type);

}  // namespace tav
