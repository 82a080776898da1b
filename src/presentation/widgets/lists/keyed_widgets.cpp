/*
 * Keeps one widget per record key across refreshes. sync builds a new key-to-widget map in the
 * order of the keys given: it reuses and updates the widgets still listed, makes the missing ones,
 * and deletes the rest. append only adds keys not held yet, and clear deletes every widget.
 */
#include "presentation/widgets/lists/keyed_widgets.h"

#include <QSet>

namespace tav {

QList<QWidget*> KeyedWidgets::sync(const QStringList& keys, const Make& make, const Update& update) {
    QList<QWidget*> ordered;
    QStringList order;
    QSet<QString> seen;
    QHash<QString, QPointer<QWidget>> kept;
    for (const QString& key : keys) {
        if (seen.contains(key)) continue;
        seen.insert(key);
        // Taking the widget out of the old map leaves only the unlisted keys' widgets there, for
        // the loop below to delete. A widget deleted elsewhere leaves a null QPointer, so its key
        // gets a new widget.
        QPointer<QWidget> widget = m_widgets.take(key);
        if (widget) {
            if (update) update(widget, key);
        } else {
            widget = make ? make(key) : nullptr;
            // A key whose widget cannot be made is left out of both the order and the map.
            if (!widget) continue;
        }
        kept.insert(key, widget);
        ordered << widget;
        order << key;
    }
    for (const auto& gone : std::as_const(m_widgets)) delete gone.data();
    m_widgets = kept;
    m_order = order;
    return ordered;
}

QList<QWidget*> KeyedWidgets::append(const QStringList& keys, const Make& make) {
    QList<QWidget*> added;
    for (const QString& key : keys) {
        if (m_widgets.contains(key)) continue;
        QWidget* widget = make ? make(key) : nullptr;
        if (!widget) continue;
        m_widgets.insert(key, widget);
        m_order << key;
        added << widget;
    }
    return added;
}

void KeyedWidgets::clear() {
    for (const auto& widget : std::as_const(m_widgets)) delete widget.data();
    m_widgets.clear();
    m_order.clear();
}

}  // namespace tav
