/*
 * Supplies the default clock: each call returns the current local date and time.
 */
#include "presentation/providers/clock_providers.h"

namespace tav {

const state::Provider<Clock> clockProvider{
    [](state::Ref&) -> Clock { return [] { return QDateTime::currentDateTime(); }; }};

}  // namespace tav
