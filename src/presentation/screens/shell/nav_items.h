#pragma once

#include "presentation/theme/icons.h"

#include <QString>

#include <array>

namespace tav {

// One section of the sidebar.
struct NavItem {
    QString label;
    QStringView icon;  // a name in the theme's table of icons
};

inline constexpr int kSectionCount = 14;
inline constexpr int kSettingsSection = 13;

// The shell's sections in section-index order, from 0 "Tableau de bord" to 13 "Paramètres".
const std::array<NavItem, kSectionCount>& navItems();

}  // namespace tav
