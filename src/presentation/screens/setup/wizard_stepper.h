#pragma once

#include <QStringList>
#include <QWidget>

namespace tav {

// The wizard's progress across the top: one numbered circle per step with its label, joined by lines.
// Steps already done show a check mark; it only displays, clicks do nothing.
class WizardStepper : public QWidget {
    Q_OBJECT

public:
    explicit WizardStepper(QStringList labels, QWidget* parent = nullptr);

    void setCurrent(int step);
    int current() const { return m_current; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_labels;
    int m_current = 0;
};

}  // namespace tav
