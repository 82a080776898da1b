/*
 * Maps each school cycle to its class levels through a constant table; levels() copies the
 * matching row into a fresh list and skips unused slots.
 */
#include "data/models/class_model.h"

#include <array>

namespace tav {

namespace {

struct CycleLevels {
    SchoolCycle cycle;
    // Rows shorter than six leave their remaining slots value-initialised to nullptr, which
    // levels() skips, so college yields four levels.
    std::array<const char*, 6> levels;  // unused places are nullptr
};

constexpr std::array<CycleLevels, 4> kLevels{{
    {SchoolCycle::prescolaire, {"Petite section", "Moyenne section", "Grande section"}},
    {SchoolCycle::primaire, {"CI", "CP", "CE1", "CE2", "CM1", "CM2"}},
    {SchoolCycle::college, {"6e", "5e", "4e", "3e"}},
    {SchoolCycle::lycee, {"2nde", "1ère", "Terminale"}},
}};

}  // namespace

QStringList SchoolCycleX::levels(SchoolCycle cycle) {
    QStringList list;
    for (const auto& row : kLevels) {
        if (row.cycle != cycle) continue;
        for (const char* level : row.levels) {
            if (level != nullptr) list.append(QString::fromUtf8(level));
        }
    }
    return list;
}

}  // namespace tav
