/*
 * Holds the shared logic of an exclusive row of buttons: a QButtonGroup whose ids are the label
 * indices, m_current as the chosen index, and the row itself as the only focus target. Clicks and
 * arrow keys both go through choose, which emits currentChanged only when the index changes;
 * subclasses supply the buttons through addButtons.
 */
#include "presentation/widgets/inputs/choice_row.h"

#include "presentation/widgets/lists/list_navigation.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QKeyEvent>

namespace tav {

ChoiceRow::ChoiceRow(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_group(new QButtonGroup(this)) {
    setFocusPolicy(Qt::StrongFocus);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &ChoiceRow::choose);
}

void ChoiceRow::addButtons(QBoxLayout* layout, const QString& namePrefix, const MakeButton& make) {
    for (int i = 0; i < m_labels.size(); ++i) {
        QAbstractButton* button = make(m_labels[i]);
        button->setObjectName(namePrefix + QString::number(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
    // The first button is checked to match m_current starting at 0.
    if (QAbstractButton* first = m_group->button(0)) first->setChecked(true);
}

QAbstractButton* ChoiceRow::button(int index) const {
    return m_group->button(index);
}

void ChoiceRow::setCurrentIndex(int index) {
    // Out-of-range indices are ignored, leaving choice and check as they were.
    if (index < 0 || index >= count()) return;
    m_current = index;
    m_group->button(index)->setChecked(true);
    update();
}

void ChoiceRow::choose(int index) {
    const bool changed = index != m_current;
    setCurrentIndex(index);
    if (changed) emit currentChanged(index);
}

void ChoiceRow::keyPressEvent(QKeyEvent* event) {
    // The choices side by side, as every row of them goes.
    const int to = lists::choiceAfter(lists::moveOf(event), m_current, count());
    // A negative result means the key is not a move, so the base handler gets it.
    if (to < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // At an edge the move gives the same index, and then neither movedByKey nor choose runs.
    if (to != m_current) {
        movedByKey();
        choose(to);
    }
}

}  // namespace tav

#include "moc_choice_row.cpp"
