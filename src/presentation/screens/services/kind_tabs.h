#pragma once

#include "data/models/service_model.h"
#include "presentation/widgets/lists/list_navigation.h"

#include <QWidget>

namespace tav {

// The three tabs of the services screen, Cantine, Transport and Internat, each an icon and its label; the
// chosen one is underlined and written in bold blue. A click chooses a tab. kindChosen follows the user's choices
// only.
//
// One widget paints the three, a row of choices as every one (lists::choiceAfter): one Tab stop, at the chosen tab
// (framed while a key has moved the focus there); Left and Right move the choice, Home and End to the first and the
// last; Space or Enter chooses the framed tab. A click chooses without taking the focus, as three buttons of their
// own did. objectName "kindTabs".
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

private:
    void choose(int index);
    // The tab under a point, -1 for none.
    int tabAt(const QPoint& point) const;
    QRect tabRect(int index) const;
    int tabWidth(int index) const;

    ServiceType m_kind = ServiceType::cantine;
    // The pointer over the tabs, a press, and the tab the keyboard is on (the chosen one).
    lists::PaintedItems m_items{this, [this](const QPoint& at) { return tabAt(at); },
                                [this](int index) { return tabRect(index); }, lists::PaintedItems::PressFocus::Leaves};
    bool m_keyDown = false;
};

}  // namespace tav
