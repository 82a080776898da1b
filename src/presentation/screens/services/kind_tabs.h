#pragma once

#include "data/models/service_model.h"

#include <QWidget>

namespace tav {

// The three tabs of the services screen, Cantine, Transport and Internat, each an icon and its label; the
// chosen one is underlined and written in bold blue. A click, or Space on the focused tab, chooses it;
// Left and Right move the choice. kindChosen follows the user's choices only.
//
// One widget paints the three: Tab reaches each tab in turn (the focused one framed), a click chooses
// without taking the focus, as three buttons of their own did. objectName "kindTabs".
class KindTabs : public QWidget {
    Q_OBJECT
public:
    explicit KindTabs(QWidget* parent = nullptr);

    void setKind(ServiceType kind);
    ServiceType kind() const { return m_kind; }
    // Where a tab is drawn.
    QRect tabRect(ServiceType kind) const;
    // The tab framed while the tabs have the focus.
    ServiceType focusedTab() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void kindChosen(tav::ServiceType kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void choose(ServiceType kind);
    // The tab under a point, -1 for none.
    int tabAt(const QPoint& point) const;
    int tabWidth(int index) const;

    ServiceType m_kind = ServiceType::cantine;
    int m_focus = 0;     // the tab framed while focused
    int m_pressed = -1;  // the tab a press began on
    bool m_spaceDown = false;
};

}  // namespace tav
