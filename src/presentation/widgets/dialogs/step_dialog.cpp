/*
 * Builds a wizard on FormDialog: a plain-text step line, a slot for the step bars, a scrolling
 * stack of pages, a rule, and a back button placed ahead of the submit button. addStep appends a
 * name and page and rebuilds the bars for the new count. setCurrentStep and the back button move
 * m_current, and refresh redraws the line, bars, page, back button and main label from m_current
 * and the step count. submit runs the optional check on the current step and either refuses with
 * its message, advances, or on the last step emits finishRequested.
 */
#include "presentation/widgets/dialogs/step_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/dialogs/step_bars.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tav {

StepDialog::StepDialog(QWidget* parent, const QString& title)
    : FormDialog(parent, title, QStringLiteral("Suivant →"), Cancel::None),
      m_stepLine(new QLabel(card())),
      m_barsSlot(new QVBoxLayout),
      m_pages(new QStackedWidget),
      m_scroll(new QScrollArea(card())),
      m_back(new QPushButton(QStringLiteral("← Précédent"), card())) {
    setObjectName(QStringLiteral("stepDialog"));
    setCloseButtonShown(true);
    m_stepLine->setObjectName(QStringLiteral("stepDialogStep"));
    // Plain text, so a step name holding markup is shown as written.
    m_stepLine->setTextFormat(Qt::PlainText);
    theme::setTextStyle(m_stepLine, theme::TextStyle::Muted);
    m_pages->setObjectName(QStringLiteral("stepDialogPages"));
    m_scroll->setObjectName(QStringLiteral("stepDialogScroll"));
    m_scroll->setWidget(m_pages);
    // Resizable pages stretch to the viewport's width; with the horizontal bar off, pages only
    // scroll vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the viewport's child, the page stack, so the card's own
    // background shows through both.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#stepDialogScroll, QScrollArea#stepDialogScroll > QWidget > QWidget { background: transparent; }"));
    m_barsSlot->setContentsMargins(0, 0, 0, 4);

    auto* rule = new QFrame(card());
    rule->setFixedHeight(1);
    // A one-pixel frame filled through its palette's Window colour draws the separating line.
    rule->setAutoFillBackground(true);
    QPalette line = rule->palette();
    line.setColor(QPalette::Window, theme::border);
    rule->setPalette(line);

    body()->setSpacing(14);
    // Index 0 puts the step line above whatever the body already holds; bars, pages and rule then
    // follow in order, and stretch 1 gives the pages the spare height.
    body()->insertWidget(0, m_stepLine);
    body()->addLayout(m_barsSlot);
    body()->addWidget(m_scroll, 1);
    body()->addWidget(rule);

    m_back->setObjectName(QStringLiteral("stepDialogBack"));
    theme::setVariant(m_back, theme::ButtonVariant::Text);
    submitButton()->setObjectName(QStringLiteral("stepDialogNext"));
    addLeadingActionWidget(m_back);
    waitWhileBusy(m_back);
    // On the first step m_current - 1 is -1, which setCurrentStep ignores.
    connect(m_back, &QPushButton::clicked, this, [this] { setCurrentStep(m_current - 1); });
    ModalDialog::setCardSize(QSize(620, 640));
    // With no steps yet this reads "Étape 1 sur 0  •  " and the main button shows the finish
    // label, since 0 + 1 < 0 fails.
    refresh();
}

int StepDialog::addStep(const QString& name, QWidget* page) {
    m_names << name;
    m_pages->addWidget(page);
    // StepBars is built for a fixed count, so each new step replaces it; the third call makes bars
    // for 3 and returns index 2.
    delete m_bars;
    m_bars = new StepBars(int(m_names.size()), card());
    m_barsSlot->addWidget(m_bars);
    refresh();
    return int(m_names.size()) - 1;
}

void StepDialog::setCurrentStep(int step) {
    // Out-of-range or unchanged steps return before stepChanged, so the signal marks real moves
    // only.
    if (step < 0 || step >= stepCount() || step == m_current) return;
    m_current = step;
    refresh();
    emit stepChanged(step);
}

void StepDialog::setStepCheck(std::function<std::optional<QString>(int)> check) {
    m_check = std::move(check);
}

void StepDialog::setFinishLabel(const QString& label) {
    m_finishLabel = label;
    refresh();
}

void StepDialog::setCardSize(int width, int height) {
    ModalDialog::setCardSize(QSize(width, height));
}

QString StepDialog::stepLine() const {
    return m_stepLine->text();
}

void StepDialog::submit() {
    if (m_check) {
        // A returned message means the step is not done: it is shown, reported, and the step
        // stays.
        if (const std::optional<QString> message = m_check(m_current)) {
            refuse(*message);
            emit stepRefused(m_current, *message);
            return;
        }
    }
    // With 3 steps, indices 0 and 1 advance; on index 2, 3 < 3 fails and finishRequested is
    // emitted.
    if (m_current + 1 < stepCount())
        setCurrentStep(m_current + 1);
    else
        emit finishRequested();
}

void StepDialog::refresh() {
    // Guards m_current = 0 while no step exists.
    const QString name = m_current < m_names.size() ? m_names[m_current] : QString();
    m_stepLine->setText(QStringLiteral("Étape %1 sur %2  •  %3").arg(m_current + 1).arg(stepCount()).arg(name));
    if (m_bars) m_bars->setCurrent(m_current);
    // The index stays unset while no page has been added.
    if (m_current < m_pages->count()) m_pages->setCurrentIndex(m_current);
    m_back->setVisible(m_current > 0);
    submitButton()->setText(m_current + 1 < stepCount() ? QStringLiteral("Suivant →") : m_finishLabel);
}

}  // namespace tav

#include "moc_step_dialog.cpp"
