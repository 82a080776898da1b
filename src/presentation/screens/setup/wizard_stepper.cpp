/*
 * Draws the wizard's steps as numbered circles in equal columns across the widget's width, each
 * with its label underneath. setCurrent stores the current step and triggers a repaint; paintEvent
 * compares each index with it. Steps before it are done and show an accent circle with a check
 * mark, the current step is accent with a bold accent label, and later steps are grey. Joining
 * lines are drawn before the circles so the circles cover their ends.
 */
#include "presentation/screens/setup/wizard_stepper.h"

#include "presentation/theme/colors.h"

#include <QPainter>

#include <utility>

namespace tav {

namespace {

const QColor kAccent = theme::primary;
const QColor kPending = theme::border;
const QColor kPendingText = theme::hint;
const QColor kDoneText = theme::muted;
constexpr int kDiameter = 32;
constexpr int kLabelGap = 8;
constexpr int kMargin = 12;

}  // namespace

WizardStepper::WizardStepper(QStringList labels, QWidget* parent) : QWidget(parent), m_labels(std::move(labels)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Any int is accepted: a step past the last one marks every step done, and a negative step leaves
// none done or active.
void WizardStepper::setCurrent(int step) {
    if (step == m_current) return;
    m_current = step;
    update();
}

QSize WizardStepper::sizeHint() const {
    // With 4 labels the preferred width is 440, and the height is 12 * 2 + 32 + 8 plus one line of
    // text.
    return {static_cast<int>(m_labels.size()) * 110, kMargin * 2 + kDiameter + kLabelGap + fontMetrics().height()};
}

QSize WizardStepper::minimumSizeHint() const {
    return {static_cast<int>(m_labels.size()) * 70, sizeHint().height()};
}

void WizardStepper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = static_cast<int>(m_labels.size());
    // With no labels nothing is drawn, which also avoids dividing by zero for the column width.
    if (count == 0) return;
    const qreal column = static_cast<qreal>(width()) / count;
    const qreal circleY = kMargin + kDiameter / 2.0;

    // Lines first, so the circles sit on top of them.
    for (int i = 0; i + 1 < count; ++i) {
        // Each line runs from 4 pixels past one circle's edge to 4 pixels short of the next one:
        // at width 400 with 4 steps the column is 100, so the first line goes from 70 to 130.
        const qreal from = column * (i + 0.5) + kDiameter / 2.0 + 4;
        const qreal to = column * (i + 1.5) - kDiameter / 2.0 - 4;
        // A line turns accent once the step on its left is done.
        p.setPen(QPen(i < m_current ? kAccent : kPending, 2));
        p.drawLine(QPointF(from, circleY), QPointF(to, circleY));
    }

    QFont numberFont = font();
    numberFont.setBold(true);
    for (int i = 0; i < count; ++i) {
        const bool done = i < m_current;
        const bool active = i == m_current;
        const QPointF centre(column * (i + 0.5), circleY);
        p.setPen(Qt::NoPen);
        p.setBrush(done || active ? kAccent : kPending);
        p.drawEllipse(centre, kDiameter / 2.0, kDiameter / 2.0);

        p.setFont(numberFont);
        p.setPen(done || active ? QColor(Qt::white) : kPendingText);
        const QRectF circle(centre.x() - kDiameter / 2.0, centre.y() - kDiameter / 2.0, kDiameter, kDiameter);
        p.drawText(circle, Qt::AlignCenter, done ? QStringLiteral("✓") : QString::number(i + 1));

        QFont labelFont = font();
        labelFont.setBold(active);
        p.setFont(labelFont);
        p.setPen(active ? kAccent : done ? kDoneText : kPendingText);
        // Each label gets its whole column and is cut with an ellipsis at the column width minus
        // 4.
        const QRectF label(column * i, kMargin + kDiameter + kLabelGap, column, fontMetrics().height() + 4);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                   QFontMetrics(labelFont).elidedText(m_labels.at(i), Qt::ElideRight, static_cast<int>(column) - 4));
    }
}

}  // namespace tav

#include "moc_wizard_stepper.cpp"
