#pragma once

#include <QWidget>

namespace tav {

// A wizard's progress as equal bars, 4 pixels high: blue for the current step and the steps before it,
// light grey for the steps after it. Used by StepDialog. objectName "stepBars" unless named.
class StepBars : public QWidget {
    Q_OBJECT
public:
    explicit StepBars(int steps, QWidget* parent = nullptr);

    void setCurrent(int step);
    int current() const { return m_current; }
    int steps() const { return m_steps; }
    // Whether a bar is drawn blue.
    bool isLit(int step) const { return step <= m_current; }

    QSize sizeHint() const override { return {m_steps * 60, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_steps;
    int m_current = 0;
};

}  // namespace tav
