#pragma once

#include "data/models/service_model.h"

#include <QWidget>

class QAbstractButton;

namespace tav {

// The three tabs of the services screen, Cantine, Transport and Internat, each an icon and its label; the
// chosen one is underlined and written in bold blue. A click, or Space on the focused tab, chooses it;
// Left and Right move the choice. kindChosen follows the user's choices only.
// Tabs: "tab_cantine", "tab_transport", "tab_internat". objectName "kindTabs".
class KindTabs : public QWidget {
    Q_OBJECT
public:
    explicit KindTabs(QWidget* parent = nullptr);

    void setKind(ServiceType kind);
    ServiceType kind() const { return m_kind; }
    QAbstractButton* tab(ServiceType kind) const;

signals:
    void kindChosen(tav::ServiceType kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(ServiceType kind);

    ServiceType m_kind = ServiceType::cantine;
    QList<QAbstractButton*> m_tabs;
};

}  // namespace tav
