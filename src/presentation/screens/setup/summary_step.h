#pragma once

#include "presentation/screens/setup/setup_draft.h"
#include "presentation/screens/setup/wizard_step_page.h"

#include <QList>

class QLabel;

namespace tav {

// Step 6: what will be saved, for a last look. Values appear as typed; a missing type shows "—".
class SummaryStep : public WizardStepPage {
    Q_OBJECT

public:
    explicit SummaryStep(QWidget* parent = nullptr);

    void showDraft(const SetupDraft& draft);
    // The value shown against a row's label ("École", "Type", ...), for tests and accessibility.
    QString valueOf(const QString& label) const;

private:
    QList<QPair<QString, QLabel*>> m_rows;
};

}  // namespace tav
