/*
 * Decides whether Tab may stop on a widget, and whether it is a typing field. takesTab() adds the
 * checks that change at run time to tabbable().
 */
#include "presentation/widgets/keyboard/tab_stops.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tav {

bool tabbable(const QWidget* widget) {
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

bool takesTab(const QWidget* widget, const QWidget* within) {
    if (!tabbable(widget) || !widget->isEnabled() || widget->isWindow()) return false;
    if (!within) return widget->isVisible();
    // isVisibleTo lets a widget on a page not yet shown count once its page shows.
    return within->isAncestorOf(widget) && widget->isVisibleTo(within);
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace tav
