#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tav {

// Keeps every IN list of one statement well below SQLite's limit on bound values.
inline constexpr std::size_t kIdsPerStatement = 500;

// Calls `read` with each run of at most kIdsPerStatement of `ids`, in their order: one statement for each.
template <class Read>
void forEachIdRun(const std::vector<QString>& ids, Read&& read) {
    for (std::size_t from = 0; from < ids.size(); from += kIdsPerStatement) {
        const auto first = ids.begin() + std::ptrdiff_t(from);
        const std::vector<QString> run(first, first + std::ptrdiff_t(std::min(kIdsPerStatement, ids.size() - from)));
        read(run);
    }
}

}  // namespace tav
