#pragma once

#include "platform/state/state.h"

class QWidget;

namespace tav {

// The page of a shell section (0 "Tableau de bord" to 13 "Paramètres"), built anew each time the
// section is selected. Sections whose screens are not written yet get a placeholder with their title.
QWidget* makeSectionScreen(int section, state::Container& container, QWidget* parent);

}  // namespace tav
