#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tav {

// The widgets of a list kept by record key, so that a refresh updates them in place: a row whose record
// is still there keeps its widget (and the text, cursor and focus of a field the user is typing in), a
// new record gets a new widget, a record that went away loses its widget. Used by RowWidgetList and
// CardGrid; a screen rarely needs it directly.
class KeyedWidgets {
public:
    using Make = std::function<QWidget*(const QString& key)>;
    using Update = std::function<void(QWidget* widget, const QString& key)>;

    // The widgets of `keys`, in that order (a repeated key counts once). `update` runs on the widgets
    // kept, not on those just made; the widgets of keys no longer listed are deleted.
    QList<QWidget*> sync(const QStringList& keys, const Make& make, const Update& update);

    // Widgets for those of `keys` not listed yet, made and put after the others, in that order: a long list
    // filled a part at a time pays for its new keys only, where sync goes over every key. Gives the new widgets.
    QList<QWidget*> append(const QStringList& keys, const Make& make);

    QWidget* find(const QString& key) const { return m_widgets.value(key).data(); }
    QStringList keys() const { return m_order; }
    int count() const { return int(m_order.size()); }
    // Deletes every widget.
    void clear();

private:
    QHash<QString, QPointer<QWidget>> m_widgets;
    QStringList m_order;
};

}  // namespace tav
