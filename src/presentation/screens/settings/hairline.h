#pragma once

class QFrame;
class QWidget;

namespace tav::settings {

// A one-pixel light grey line across the width: between the lines of a list, under a card's identity,
// around a form that scrolls.
QFrame* hairline(QWidget* parent = nullptr);

}  // namespace tav::settings
