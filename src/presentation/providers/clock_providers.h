#pragma once

#include "platform/state/state.h"

#include <QDateTime>

#include <functional>

namespace tav {

// What "now" is for the entries that depend on the day (the month's figures, the trend, today's
// absences): the system's local time; tests give a moment of their own.
using Clock = std::function<QDateTime()>;
extern const state::Provider<Clock> clockProvider;

}  // namespace tav
