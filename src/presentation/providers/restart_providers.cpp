/*
 * Defines the entry that holds whether a restart is needed; it starts false.
 */
#include "presentation/providers/restart_providers.h"

namespace tav {

const state::NotifierProvider<RestartRequiredNotifier> restartRequiredProvider;

}  // namespace tav
