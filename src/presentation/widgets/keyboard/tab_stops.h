#pragma once

class QWidget;

namespace tav {

// The one rule of what Tab stops on, for the keyboard habits, the lists and the dialogs alike.

// Whether Tab may ever stop on `widget`: it takes the focus by Tab (not by a click only) and hands it to no other
// widget. A dialog orders its stops by this, pages not shown yet included.
bool tabbable(const QWidget* widget);

// Whether Tab may stop on `widget` now: tabbable(), enabled, not a window, and shown; with `within`, a widget around
// it in its window, shown as far as `within` goes (it shows once `within` does), else on screen.
bool takesTab(const QWidget* widget, const QWidget* within = nullptr);

// Whether `widget` is a field one types in, which keeps Left, Right, Home and End for its cursor.
bool isTextField(const QWidget* widget);

}  // namespace tav
