#pragma once

#include "platform/state/state.h"

namespace tav {

// Whether the running application has to be closed and opened again before its data is used: set when a
// restore closes the database connection, whatever the restore's outcome, and never cleared in that run.
// The shell and the router then show the restart page in place of every screen that would read the data.
class RestartRequiredNotifier : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
    void require() { setState(true); }
};
extern const state::NotifierProvider<RestartRequiredNotifier> restartRequiredProvider;

}  // namespace tav
