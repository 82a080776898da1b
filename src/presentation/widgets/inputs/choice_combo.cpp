#include "presentation/widgets/inputs/choice_combo.h"

#include "presentation/theme/text_widths.h"

#include <QAbstractItemView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <QtMath>

namespace tav {
// The list follows its entries' width like QComboBox::AdjustToContents, computed here the way Qt computes it:
// that policy, and a change of style while the list has never opened, make the box build its drop-down (a
// frame, a list view and its scroll bars, each styled by the application's sheet) at once, ten times the
// cost of the box itself, for a drop-down most lists never open. It is built when the list first opens.
ChoiceCombo::ChoiceCombo(Fallback fallback, QWidget* parent) : QComboBox(parent), m_fallback(fallback) {
    setObjectName(QStringLiteral("choiceCombo"));
    setFocusPolicy(Qt::StrongFocus);  // not the wheel: see wheelEvent
    QAbstractItemModel* items = model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &ChoiceCombo::forgetSize);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &ChoiceCombo::forgetSize);
    connect(items, &QAbstractItemModel::dataChanged, this, &ChoiceCombo::forgetSize);
    connect(items, &QAbstractItemModel::modelReset, this, &ChoiceCombo::forgetSize);
    connect(items, &QAbstractItemModel::layoutChanged, this, &ChoiceCombo::forgetSize);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        m_value = itemData(index);
        emit valueChosen(m_value);
    });
}

void ChoiceCombo::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ChoiceCombo::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::StyleChange:
            m_size = QSize();
            m_minimum = QSize();
            // Before the drop-down exists there is nothing of QComboBox's to restyle, and its handler would
            // build it; the drop-down takes the style of the day when it is built.
            if (!popupMade()) {
                QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call)
                updateGeometry();
                return;
            }
            break;
        case QEvent::FontChange:
            m_size = QSize();
            break;
        default:
            break;
    }
    QComboBox::changeEvent(event);
}

bool ChoiceCombo::popupMade() const {
    return findChild<QAbstractItemView*>() != nullptr;
}

void ChoiceCombo::forgetSize() {
    m_size = QSize();
    updateGeometry();
}

QSize ChoiceCombo::contentsSize(bool minimum) const {
    const QFontMetrics& metrics = fontMetrics();
    const int length = minimumContentsLength();
    QSize size;
    bool hasIcon = false;
    for (int i = 0; i < count() && !hasIcon; ++i) hasIcon = !itemIcon(i).isNull();
    // The minimum of a list given a length in characters is that length, whatever its entries.
    if (!minimum || length == 0) {
        if (count() == 0) size.setWidth(7 * metrics.horizontalAdvance(u'x'));
        // Measured once per font and text: the same names fill the lists of several screens, made anew at
        // each opening, and a large school has hundreds of classes.
        const theme::TextWidths widths(font());
        for (int i = 0; i < count(); ++i) {
            const int width = widths.boundingWidth(itemText(i));
            size.setWidth(qMax(size.width(), itemIcon(i).isNull() ? width : width + iconSize().width() + 4));
        }
    }
    if (length > 0)
        size.setWidth(
            qMax(size.width(), length * metrics.horizontalAdvance(u'X') + (hasIcon ? iconSize().width() + 4 : 0)));
    if (!placeholderText().isEmpty())
        size.setWidth(qMax(size.width(), metrics.boundingRect(placeholderText()).width()));
    size.setHeight(qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    if (hasIcon) size.setHeight(qMax(size.height(), iconSize().height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
}

QSize ChoiceCombo::sizeHint() const {
    if (!m_size.isValid()) m_size = contentsSize(false);
    return m_size;
}

QSize ChoiceCombo::minimumSizeHint() const {
    // As QComboBox keeps it: computed when first asked, until the style changes.
    // Without a length in characters, the minimum is measured as the hint is: the hint serves.
    if (!m_minimum.isValid()) m_minimum = minimumContentsLength() == 0 ? sizeHint() : contentsSize(true);
    return m_minimum;
}

void ChoiceCombo::setPlaceholder(const QString& hint) {
    setPlaceholderText(hint);
    forgetSize();
}

void ChoiceCombo::setEntries(const QList<Entry>& entries) {
    const QSignalBlocker block(this);
    // The same entries again (a screen refreshing) leave the list as it is, open or not.
    bool same = entries.size() == count();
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
            if (entry.value.isValid()) row->setData(entry.value, Qt::UserRole);
            rows.append(row);
        }
        items->invisibleRootItem()->appendRows(rows);
    } else {
        for (const Entry& entry : entries) addItem(entry.label, entry.value);
    }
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
    setCurrentIndex(index);
}

}  // namespace tav

#include "moc_choice_combo.cpp"
