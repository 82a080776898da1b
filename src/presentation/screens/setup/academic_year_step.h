#pragma once

#include "presentation/screens/setup/wizard_step_page.h"

#include <QDate>
#include <QString>

#include <functional>

class QComboBox;

namespace tav {

// Step 4: the first academic year, the currency and the interface language. The offered years follow
// today's date each time the step is shown.
class AcademicYearStep : public WizardStepPage {
    Q_OBJECT

public:
    explicit AcademicYearStep(std::function<QDate()> today, QWidget* parent = nullptr);

    QString academicYear() const { return m_year; }
    QString currency() const;
    QString language() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillYears();

    std::function<QDate()> m_today;
    QString m_year;
    QComboBox* m_years = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_language = nullptr;
};

}  // namespace tav
