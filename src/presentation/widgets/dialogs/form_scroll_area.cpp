/*
 * Wraps a form in a scroll area that never scrolls sideways and reports the form's own size hints,
 * so an enclosing layout sizes it to the form until space runs short; the form's layout requests,
 * caught by the filter installed in the constructor, make the layout read those hints again.
 */
#include "presentation/widgets/dialogs/form_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

namespace tav {

FormScrollArea::FormScrollArea(QWidget* form, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("formScrollArea"));
    setWidget(form);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setStyleSheet(QStringLiteral(
        "QScrollArea#formScrollArea, QScrollArea#formScrollArea > QWidget > QWidget { background: transparent; }"));
    // A field that appears or goes (an error box, a salary's staff list) changes the height wanted.
    form->installEventFilter(this);
}

QSize FormScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize form = widget()->sizeHint();
    return {form.width(), form.height()};
}

bool FormScrollArea::hasHeightForWidth() const {
    return widget() && widget()->hasHeightForWidth();
}

int FormScrollArea::heightForWidth(int width) const {
    return widget() ? widget()->heightForWidth(width) : -1;
}

QSize FormScrollArea::minimumSizeHint() const {
    const QSize form = widget() ? widget()->minimumSizeHint() : QSize();
    // The minimum height is capped at 160: a form needing at least 400 may shrink to 160 and
    // scroll, while one needing 100 keeps 100.
    return {form.width(), qMin(form.height(), 160)};
}

bool FormScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // Lets the enclosing layout re-read the hints.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace tav

#include "moc_form_scroll_area.cpp"
