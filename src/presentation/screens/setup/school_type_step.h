#pragma once

#include "data/models/school_types.h"
#include "presentation/screens/setup/wizard_step_page.h"

#include <optional>

class QButtonGroup;

namespace tav {

// Step 2: one card per school type, none chosen at first; a choice can be replaced, not cleared.
class SchoolTypeStep : public WizardStepPage {
    Q_OBJECT

public:
    explicit SchoolTypeStep(QWidget* parent = nullptr);

    std::optional<SchoolType> type() const;
    void select(SchoolType type);

private:
    QButtonGroup* m_cards = nullptr;
};

}  // namespace tav
