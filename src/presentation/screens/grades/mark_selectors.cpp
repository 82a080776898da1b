/*
 * Builds the class and term combos that the marks screens share, and maps picked values back to
 * terms. setEntries compares entry by entry before replacing anything, so a refresh that brings
 * the same list leaves the combo's current state alone.
 */
#include "presentation/screens/grades/mark_selectors.h"

namespace tav {

ChoiceCombo* MarkSelectors::makeClassChoice(QWidget* parent) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, parent);
    combo->setObjectName(QStringLiteral("classChoice"));
    combo->setMinimumContentsLength(6);
    return combo;
}

ChoiceCombo* MarkSelectors::makeTermChoice(QWidget* parent) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, parent);
    combo->setObjectName(QStringLiteral("termChoice"));
    combo->setEntries({{termLabel(1), 1}, {termLabel(2), 2}, {termLabel(3), 3}});
    // The term combo starts on term 1.
    combo->setValue(1);
    return combo;
}

QString MarkSelectors::termLabel(int term) {
    return QStringLiteral("Trimestre %1").arg(term);
}

int MarkSelectors::termOf(const QVariant& value) {
    bool ok = false;
    const int term = value.toInt(&ok);
    // A value that is not an integer, or is below 1, gives term 1: an empty QVariant fails toInt,
    // and 0 becomes 1, while 3 stays 3.
    return ok && term >= 1 ? term : 1;
}

QList<ChoiceCombo::Entry> MarkSelectors::classEntries(const std::vector<ClassModel>& classes) {
    QList<ChoiceCombo::Entry> entries;
    entries.reserve(qsizetype(classes.size()));
    for (const ClassModel& c : classes) entries.append({c.name, c.id});
    return entries;
}

void MarkSelectors::setEntries(ChoiceCombo* combo, const QList<ChoiceCombo::Entry>& entries) {
    // The counts are compared first, then each label and value in order; one mismatch is enough to
    // replace the whole list.
    bool same = combo->count() == entries.size();
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == entries[i].label && combo->itemData(i) == entries[i].value;
    if (!same) combo->setEntries(entries);
}

}  // namespace tav
