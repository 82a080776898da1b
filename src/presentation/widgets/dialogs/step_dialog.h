#pragma once

#include "presentation/widgets/dialogs/form_dialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace tav {

class StepBars;

// A dialog wizard of a few steps (the pupil enrolment: "Tuteur légal", "État civil de l'élève",
// "Scolarité"): the title, the grey line "Étape 2 sur 3  •  État civil de l'élève", the close cross (answers
// "cancelled"), the step bars, the step's page (it scrolls), then above a thin rule "← Précédent" (from
// the second step, no check, every entry kept) and the main button "Suivant →", or the finish label on
// the last step. The main button runs the step's check: a message is shown in the message bar and the
// step stays; without one the wizard moves on, or, on the last step, emits finishRequested.
//
// A form (FormDialog) without "Annuler": the main button is its submit button, and "← Précédent" waits while
// a save runs. A wizard is a subclass:
//
//   StudentFormDialog::StudentFormDialog(...) : StepDialog(parent, QStringLiteral("Inscription d'un élève")) {
//       addStep(QStringLiteral("Tuteur légal"), guardianPage);
//       addStep(QStringLiteral("État civil de l'élève"), identityPage);
//       addStep(QStringLiteral("Scolarité"), schoolingPage);
//       setStepCheck([this](int step) -> std::optional<QString> { ... });
//       connect(this, &StepDialog::finishRequested, this, [this] { if (runSave(...)) finishWith(true); });
//   }
//
// setCardSize fixes the card (620 × 640 by default, less when the window is smaller).
// Children: "stepDialogStep" (the grey line), "stepBars", "stepDialogPages", "stepDialogBack",
// "stepDialogNext". objectName "stepDialog".
class StepDialog : public FormDialog {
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

    BusyButton* nextButton() const { return submitButton(); }
    QPushButton* backButton() const { return m_back; }
    QString stepLine() const;

signals:
    void stepChanged(int step);
    void finishRequested();
    // A step's check refused to go on (the message is also shown in the message bar).
    void stepRefused(int step, const QString& message);

protected:
    // The main button: the step's check, then the next step or finishRequested.
    void submit() override;

private:
    void refresh();

    QStringList m_names;
    int m_current = 0;
    QLabel* m_stepLine;
    StepBars* m_bars = nullptr;
    QVBoxLayout* m_barsSlot;
    QStackedWidget* m_pages;
    QScrollArea* m_scroll;
    QPushButton* m_back;
    QString m_finishLabel = QStringLiteral("Enregistrer");
    std::function<std::optional<QString>(int)> m_check;
};

}  // namespace tav
