#pragma once

#include "presentation/screens/shell/shell_icons.h"

#include <QString>

#include <array>

namespace tav {

// One section of the sidebar.
struct NavItem {
    QString label;
    shell::Icon icon;
};

inline constexpr int kSectionCount = 14;
inline constexpr int kSettingsSection = 13;

// The shell's sections in section-index order, from 0 "Tableau de bord" to 13 "Paramètres".
const std::array<NavItem, kSectionCount>& navItems();

}  // namespace tav
