/*
 * A combo box that keeps the chosen value in m_value, apart from its rows, so the choice survives
 * list rebuilds. setEntries, addEntry, setValue and disabling a row all end in showValue, which
 * finds the row holding m_value again. Those changes run under a QSignalBlocker, so only a user
 * pick through activated updates m_value and emits valueChosen. When the value is missing or its
 * row is disabled, the Fallback picks between showing nothing and the first enabled row.
 */
#include "presentation/widgets/choice_combo.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QWheelEvent>

namespace tav {

ChoiceCombo::ChoiceCombo(Fallback fallback, QWidget* parent) : QComboBox(parent), m_fallback(fallback) {
    setObjectName(QStringLiteral("choiceCombo"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFocusPolicy(Qt::StrongFocus);  // not the wheel: see wheelEvent
    connect(this, &QComboBox::activated, this, [this](int index) {
        // activated comes from user interaction, and a negative index carries no value to keep.
        if (index < 0) return;
        m_value = itemData(index);
        emit valueChosen(m_value);
    });
}

void ChoiceCombo::wheelEvent(QWheelEvent* event) {
    // An unfocused box ignores the wheel so the event goes to its parent, and scrolling a page
    // past it does not change the choice.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ChoiceCombo::setPlaceholder(const QString& hint) {
    setPlaceholderText(hint);
}

void ChoiceCombo::setEntries(const QList<Entry>& entries) {
    const QSignalBlocker block(this);
    // The same entries again (a screen refreshing) leave the list as it is, open or not.
    bool same = entries.size() == count();
    // Validity is compared as well as equality, so a row with no value only matches an entry with
    // no value.
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == entries[i].label && itemData(i) == entries[i].value &&
               itemData(i).isValid() == entries[i].value.isValid();
    if (same) {
        showValue();
        return;
    }
    clear();
    // All rows in one insertion: a list of hundreds of classes added one by one makes the box react to each.
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
        QList<QStandardItem*> rows;
        rows.reserve(entries.size());
        for (const Entry& entry : entries) {
            auto* row = new QStandardItem(entry.label);
            // An invalid value leaves UserRole unset, so itemData reads it back as an invalid
            // QVariant, as addItem would store it.
            if (entry.value.isValid()) row->setData(entry.value, Qt::UserRole);
            rows.append(row);
        }
        items->invisibleRootItem()->appendRows(rows);
    } else {
        for (const Entry& entry : entries) addItem(entry.label, entry.value);
    }
    // clear() dropped the current index, so the stored value is looked up again in the new rows.
    showValue();
}

void ChoiceCombo::addEntry(const QString& label, const QVariant& value) {
    const QSignalBlocker block(this);
    addItem(label, value);
    showValue();
}

void ChoiceCombo::setEntryEnabled(int index, bool enabled) {
    auto* items = qobject_cast<QStandardItemModel*>(model());
    QStandardItem* item = items ? items->item(index) : nullptr;
    if (!item) return;
    item->setEnabled(enabled);
    QFont font = item->font();
    // A disabled row is struck out. If it was the shown row, showValue moves away from it.
    font.setStrikeOut(!enabled);
    item->setFont(font);
    if (!enabled && currentIndex() == index) showValue();
}

int ChoiceCombo::indexOfValue(const QVariant& value) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i) == value && itemData(i).isValid() == value.isValid()) return i;
    return -1;
}

void ChoiceCombo::setValue(const QVariant& value) {
    m_value = value;
    const QSignalBlocker block(this);
    showValue();
}

QVariant ChoiceCombo::shownValue() const {
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void ChoiceCombo::showValue() {
    int index = indexOfValue(m_value);
    const auto* items = qobject_cast<const QStandardItemModel*>(model());
    // Rows that are not items of a standard model count as usable.
    const auto usable = [&](int i) { return !items || !items->item(i) || items->item(i)->isEnabled(); };
    if (index >= 0 && !usable(index)) index = -1;
    if (index < 0 && m_fallback == Fallback::FirstEntry) {
        for (int i = 0; i < count(); ++i) {
            if (usable(i)) {
                index = i;
                break;
            }
        }
    }
    // An index of -1 leaves nothing selected, so the placeholder shows.
    setCurrentIndex(index);
}

}  // namespace tav

#include "moc_choice_combo.cpp"
