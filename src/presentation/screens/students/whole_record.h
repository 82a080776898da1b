#pragma once

#include "data/models/student_model.h"
#include "platform/state/state.h"

#include <QString>

#include <optional>

class QWidget;

namespace tav {

// The pupil's whole record as it is stored now, whatever a list read earlier; none, with a French message on
// the screen, when it is no longer there or cannot be read. Lists hold only what they show of each pupil.
std::optional<StudentModel> readWholeRecord(QWidget* screen, state::Container& container, const QString& id);

}  // namespace tav
