/*
 * Reads the school configuration from its repository as async entries, lets a notifier save it,
 * and derives the current academic year from the loaded configuration.
 */
#include "presentation/providers/config_providers.h"

#include "presentation/providers/refresh_after_write.h"

namespace tav {

state::AsyncResult<std::optional<SchoolConfigModel>> SchoolConfigNotifier::build(state::Ref& ref) {
    return ref.watch(schoolConfigRepositoryProvider).getConfig();
}

void SchoolConfigNotifier::saveConfig(const SchoolConfigModel& config) {
    // If this save throws, setData and the refresh below are skipped. Otherwise the saved value is
    // set directly rather than read back, and dependents are refreshed after it.
    ref().read(schoolConfigRepositoryProvider).saveConfig(config);
    setData(config);
    refresh::settings(ref().container());
}

const state::AsyncProvider<std::optional<SchoolConfigModel>> schoolConfigProvider{
    [](state::Ref& ref) { return ref.watch(schoolConfigRepositoryProvider).getConfig(); }};

const state::AsyncProvider<bool> schoolConfigExistsProvider{
    [](state::Ref& ref) { return ref.watch(schoolConfigRepositoryProvider).configExists(); }};

const state::AsyncNotifierProvider<SchoolConfigNotifier> schoolConfigNotifierProvider;

const state::Provider<std::optional<QString>> currentAcademicYearProvider{
    [](state::Ref& ref) -> std::optional<QString> {
        const auto& config = ref.watch(schoolConfigProvider);
        // Any phase other than Data, or no saved configuration, gives no year.
        if (config.display() != state::Phase::Data || !config.value()) return std::nullopt;
        return config.value()->academicYear;
    }};

}  // namespace tav
