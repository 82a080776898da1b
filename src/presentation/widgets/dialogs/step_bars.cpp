/*
 * Paints a wizard's progress as a row of equal rounded bars, lit through the current step.
 */
#include "presentation/widgets/dialogs/step_bars.h"

#include "presentation/theme/colors.h"

#include <QPainter>

namespace tav {
namespace {

constexpr int kGap = 8;

}  // namespace

StepBars::StepBars(int steps, QWidget* parent) : QWidget(parent), m_steps(qMax(1, steps)) {
    setObjectName(QStringLiteral("stepBars"));
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StepBars::setCurrent(int step) {
    // Clamped to the bars: with 3 steps, 5 becomes 2 and -1 becomes 0.
    m_current = qBound(0, step, m_steps - 1);
    update();
}

void StepBars::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gaps come off first: 4 steps in 300 px give (300 - 24) / 4 = 69 px each.
    const qreal bar = (width() - (m_steps - 1) * kGap) / qreal(m_steps);
    for (int i = 0; i < m_steps; ++i) {
        p.setBrush(isLit(i) ? theme::primary : theme::border);
        p.drawRoundedRect(QRectF(i * (bar + kGap), 0, bar, height()), 2, 2);
    }
}

}  // namespace tav

#include "moc_step_bars.cpp"
