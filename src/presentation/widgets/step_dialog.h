#pragma once

#include "presentation/widgets/modal_dialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace tav {

class BusyButton;
class StepBars;

// A dialog wizard of a few steps (the pupil enrolment: "Tuteur légal", "État civil de l'élève",
// "Scolarité"): the title, the grey line "Étape 2 sur 3  •  État civil de l'élève", the close cross (answers
// "cancelled"), the step bars, the step's page (it scrolls), then above a thin rule "← Précédent" (from
// the second step, no check, every entry kept) and the main button "Suivant →", or the finish label on
// the last step. The main button runs the step's check: a message is shown in the message bar and the
// step stays; without one the wizard moves on, or, on the last step, emits finishRequested.
//
//   auto* wizard = new StepDialog(parent, QStringLiteral("Inscription d'un élève"));
//   wizard->addStep(QStringLiteral("Tuteur légal"), guardianPage);
//   wizard->addStep(QStringLiteral("État civil de l'élève"), identityPage);
//   wizard->addStep(QStringLiteral("Scolarité"), schoolingPage);
//   wizard->setStepCheck([this](int step) -> std::optional<QString> { ... });
//   connect(wizard, &StepDialog::finishRequested, this, [wizard] { wizard->setBusy(true); ...save...
//           wizard->finishWith(true); });          // after a failure: wizard->setBusy(false)
//
// setCardSize fixes the card (620 × 640 by default, less when the window is smaller).
// Children: "stepDialogStep" (the grey line), "stepBars", "stepDialogPages", "stepDialogBack",
// "stepDialogNext". objectName "stepDialog".
class StepDialog : public ModalDialog {
    Q_OBJECT
public:
    StepDialog(QWidget* parent, const QString& title);

    int addStep(const QString& name, QWidget* page);
    int stepCount() const { return int(m_names.size()); }
    int currentStep() const { return m_current; }
    void setCurrentStep(int step);
    void setStepCheck(std::function<std::optional<QString>(int step)> check);
    void setFinishLabel(const QString& label);
    void setCardSize(int width, int height);

    // While busy the back button is disabled and the main button shows its progress ring.
    void setBusy(bool busy);
    bool isBusy() const;

    BusyButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }
    QString stepLine() const;

signals:
    void stepChanged(int step);
    void finishRequested();
    // A step's check refused to go on (the message is also shown in the message bar).
    void stepRefused(int step, const QString& message);

private:
    void goNext();
    void refresh();

    QStringList m_names;
    int m_current = 0;
    QLabel* m_stepLine;
    StepBars* m_bars = nullptr;
    QVBoxLayout* m_barsSlot;
    QStackedWidget* m_pages;
    QScrollArea* m_scroll;
    QPushButton* m_back;
    BusyButton* m_next;
    QString m_finishLabel = QStringLiteral("Enregistrer");
    std::function<std::optional<QString>(int)> m_check;
};

}  // namespace tav
