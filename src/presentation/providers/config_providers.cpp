#include "presentation/providers/config_providers.h"

namespace tav {

state::AsyncResult<std::optional<SchoolConfigModel>> SchoolConfigNotifier::build(state::Ref& ref) {
    return ref.watch(schoolConfigRepositoryProvider).getConfig();
}

void SchoolConfigNotifier::saveConfig(const SchoolConfigModel& config) {
    ref().read(schoolConfigRepositoryProvider).saveConfig(config);
    setData(config);
    ref().invalidate(schoolConfigProvider);
    ref().invalidate(schoolConfigExistsProvider);
}

}  // namespace tav
