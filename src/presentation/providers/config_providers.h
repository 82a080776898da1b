#pragma once

#include "data/models/school_config_model.h"
#include "platform/state/state.h"
#include "presentation/providers/repository_providers.h"

#include <QString>

#include <optional>

namespace tav {

// The school settings, or nothing before the setup wizard has run. A failed read is an error, never
// "nothing": the wizard must not open over a school whose settings exist but could not be read.
extern const state::AsyncProvider<std::optional<SchoolConfigModel>> schoolConfigProvider;

// Whether the settings row exists (the start-up router's first question); a failed read is an error.
extern const state::AsyncProvider<bool> schoolConfigExistsProvider;

// The settings with the command that saves them. Saving re-reads the settings everywhere: the router
// leaves the wizard and every year-scoped entry follows the academic year.
class SchoolConfigNotifier : public state::AsyncNotifier<std::optional<SchoolConfigModel>> {
public:
    state::AsyncResult<std::optional<SchoolConfigModel>> build(state::Ref& ref) override;
    // Writes the whole row, then refreshes what reads it (refresh::settings); a failure reaches the caller and
    // changes nothing here.
    void saveConfig(const SchoolConfigModel& config);
};
extern const state::AsyncNotifierProvider<SchoolConfigNotifier> schoolConfigNotifierProvider;

// The configured academic year ("2026-2027"); nothing without settings, before their first read and when
// the read failed. While the settings are re-read after a save, the previous year stays.
extern const state::Provider<std::optional<QString>> currentAcademicYearProvider;

}  // namespace tav
