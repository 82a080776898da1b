#pragma once

#include "platform/state/state.h"
#include "presentation/screens/setup/setup_draft.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace tav {

class AcademicYearStep;
class ContactStep;
class SchoolIdentityStep;
class SchoolTypeStep;
class SignatureStep;
class SummaryStep;
class WizardStepper;

// The first run: six steps that collect the school's settings, then one write. Every step can be left
// with empty fields; only the school type is required to finish. The wizard never leaves by itself: once
// the settings exist, the start-up router shows the next screen.
class SetupWizardScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStepCount = 6;

    explicit SetupWizardScreen(state::Container& container, QWidget* parent = nullptr,
                               std::function<QDate()> today = &QDate::currentDate);

    int step() const { return m_step; }
    SetupDraft draft() const;

    SchoolIdentityStep& identityStep() const { return *m_identity; }
    SchoolTypeStep& typeStep() const { return *m_type; }
    ContactStep& contactStep() const { return *m_contact; }
    AcademicYearStep& yearStep() const { return *m_year; }
    SignatureStep& signatureStep() const { return *m_signature; }
    SummaryStep& summaryStep() const { return *m_summary; }

private:
    void goTo(int step);
    QList<QWidget*> stepPages() const;
    void complete();

    state::Container& m_container;
    int m_step = 0;
    WizardStepper* m_stepper = nullptr;
    QWidget* m_pages = nullptr;
    SchoolIdentityStep* m_identity = nullptr;
    SchoolTypeStep* m_type = nullptr;
    ContactStep* m_contact = nullptr;
    AcademicYearStep* m_year = nullptr;
    SignatureStep* m_signature = nullptr;
    SummaryStep* m_summary = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_finish = nullptr;
};

}  // namespace tav
