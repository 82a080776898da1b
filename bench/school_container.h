#pragma once

// A state container over the generated school with its academic year set: what the benchmarks of the
// state entries and of the screens read through, made once per program.
#include "data/models/user_model.h"
#include "generated_school.h"
#include "presentation/providers/account_providers.h"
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

// A container over the school written at `path`, with the director signed in: what a screen of hers reads.
inline std::unique_ptr<state::Container> signedInContainerOver(const QString& path) {
    auto container = std::make_unique<state::Container>();
    container->overrideWith(databaseProvider,
                            [path](state::Ref& ref) { return keepDatabase(ref, std::make_shared<AppDatabase>(path)); });
    container->notifier(currentUserProvider)
        .signIn(UserModel{.id = QStringLiteral("usr_1"),
                          .firstName = QStringLiteral("Rokhaya"),
                          .lastName = QStringLiteral("Sarr"),
                          .username = QStringLiteral("directeur"),
                          .role = UserRole::directeur});
    return container;
}

}  // namespace tav::bench
