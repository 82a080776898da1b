#pragma once

#include "platform/state/state.h"
#include "presentation/screens/payments/family_in_arrears.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QSet>

#include <vector>

class QLabel;
class QPushButton;

namespace tav {

class ChoiceCombo;
class FamilyListModel;
class FamilyListView;
class Pill;
class StatePane;

// "Relancer les impayés": the families whose enrolled pupils still owe fees, grouped by first guardian,
// the largest debt first, each with a WhatsApp button that opens the prepared reminder (one pupil's, or
// the family's for several). The figures are those of the moment it opens; it writes nothing and
// remembers only, while open, which families were reminded. A minimum amount narrows the list.
// Children: "familyCount", "amountDue", "minimumChoice", "relanceBody" (a StatePane), "familyList",
// "relanceEmpty", "sentCount", "doneButton". objectName "relanceDialog".
class RelanceDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit RelanceDialog(state::Container& container, QWidget* parent = nullptr);

    // The families shown now (after the minimum).
    const std::vector<FamilyInArrears>& shownFamilies() const { return m_shown; }
    bool isLoading() const { return m_loading; }
    int sentCount() const { return int(m_sent.size()); }
    // Sends the reminder of the family on that row of the list (what its button does).
    void send(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void showFamilies();

    state::Container& m_container;
    std::vector<FamilyInArrears> m_families;
    std::vector<FamilyInArrears> m_shown;
    QSet<QString> m_sent;
    qint64 m_minimum = 0;
    bool m_loading = true;
    bool m_started = false;
    Pill* m_count;
    Pill* m_amount;
    ChoiceCombo* m_minimumChoice;
    StatePane* m_body;
    FamilyListModel* m_model;
    FamilyListView* m_list;
    QLabel* m_sentLabel;
    QPushButton* m_done;
};

}  // namespace tav
