#pragma once

#include "presentation/widgets/inputs/input_field.h"

#include <QWidget>

#include <initializer_list>

namespace tav {

// A labelled text field of a form, named for the tests and the focus.
inline InputField* namedField(const QString& label, const QString& hint, const QString& name, QWidget* parent) {
    auto* field = new InputField(label, hint, parent);
    field->setObjectName(name);
    return field;
}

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
