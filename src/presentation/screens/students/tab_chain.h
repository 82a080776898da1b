#pragma once

#include <QWidget>

#include <initializer_list>

namespace tav {

// Puts the widgets one after the other in the Tab order (a control moved into a captioned box after it
// was made would otherwise come last).
inline void tabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace tav
