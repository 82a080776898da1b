#pragma once

#include "core/services/network_status.h"
#include "platform/state/state.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

class QLabel;
class QWidget;

namespace tav {

class BusyButton;

// "État de la connexion": the network status explained, a reminder that the data stays on this
// computer, and "Vérifier", which runs a check at once. It follows the status while open; until the
// status has a value it shows the one the badge showed when clicked.
// Children: "networkDialogLabel", "networkDialogExplanation", "networkDialogCheck", "networkDialogClose".
class NetworkDialog : public ModalDialog {
    Q_OBJECT

public:
    NetworkDialog(state::Container& container, NetworkStatus shownAtOpening, QWidget* parent);

    NetworkStatus status() const { return m_status; }
    bool isChecking() const { return m_checking; }

private:
    void refresh();
    void check();

    state::Container& m_container;
    state::Watcher m_watch;
    NetworkStatus m_shownAtOpening;
    NetworkStatus m_status;
    bool m_checking = false;
    QWidget* m_dot = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_explanation = nullptr;
    BusyButton* m_check = nullptr;
};

}  // namespace tav
