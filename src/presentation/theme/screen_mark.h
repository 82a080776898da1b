#pragma once

#include <QWidget>

namespace tav::theme {

// A screen of a window: a section of the shell, the sign-in page, the setup wizard. Its message bars go
// with it, and a focus that has to move on from a control it holds stays within it.
inline void markScreen(QWidget* screen) {
    if (screen) screen->setProperty("tavScreen", true);
}

inline bool isScreen(const QWidget* widget) {
    return widget && widget->property("tavScreen").toBool();
}

}  // namespace tav::theme
