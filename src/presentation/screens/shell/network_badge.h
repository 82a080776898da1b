#pragma once

#include "core/services/network_status.h"
#include "platform/state/state.h"
#include "presentation/widgets/buttons/painted_button.h"

namespace tav {

// The network status in the sidebar's footer: a small pill with a coloured dot and the status label
// ("Hors ligne" until the service's first result). A click opens the connection dialog.
// objectName "networkBadge".
class NetworkBadge : public PaintedButton {
    Q_OBJECT

public:
    explicit NetworkBadge(state::Container& container, QWidget* parent = nullptr);

    NetworkStatus status() const { return m_status; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void openDialog();

    state::Container& m_container;
    state::Watcher m_watch;
    NetworkStatus m_status = NetworkStatus::offline;
};

}  // namespace tav
