#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tav {

// One page of the setup wizard: a large bold title, a grey subtitle, then the step's own content.
class WizardStepPage : public QWidget {
    Q_OBJECT

public:
    WizardStepPage(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

protected:
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body = nullptr;
};

}  // namespace tav
