#pragma once

// A state container over the generated school with its academic year set: what the benchmarks of the
// state entries and of the screens read through, made once per program.
#include "generated_school.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"

#include <memory>
#include <optional>

namespace tav::bench {

inline state::Container& schoolContainer() {
    static state::Container* c = [] {
        auto* made = new state::Container();
        made->overrideWith(databaseProvider, [](state::Ref& ref) {
            return keepDatabase(ref, std::make_shared<AppDatabase>(schoolPath()));
        });
        made->overrideWithValue(currentAcademicYearProvider, std::optional<QString>(QString::fromLatin1(kYear)));
        return made;
    }();
    return *c;
}

}  // namespace tav::bench
