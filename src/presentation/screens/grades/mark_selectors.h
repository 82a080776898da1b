#pragma once

#include "data/models/class_model.h"
#include "presentation/widgets/inputs/choice_combo.h"

#include <QString>

#include <vector>

namespace tav {

// The selectors that the marks and report-card screens share: "Classe" (class ids shown by name) and
// "Trimestre" (1, 2, 3 shown as "Trimestre 1" to "Trimestre 3"; both screens show and set the same term,
// selectedTermProvider).
class MarkSelectors {
public:
    static ChoiceCombo* makeClassChoice(QWidget* parent = nullptr);
    static ChoiceCombo* makeTermChoice(QWidget* parent = nullptr);
    static QString termLabel(int term);
    // The term a picked value stands for; 1 when it is empty.
    static int termOf(const QVariant& value);
    static QList<ChoiceCombo::Entry> classEntries(const std::vector<ClassModel>& classes);
    // Replaces the entries only when they differ, so that a refresh leaves an open list alone.
    static void setEntries(ChoiceCombo* combo, const QList<ChoiceCombo::Entry>& entries);
};

}  // namespace tav
