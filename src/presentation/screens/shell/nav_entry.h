#pragma once

#include "presentation/screens/shell/nav_items.h"
#include "presentation/widgets/buttons/painted_button.h"

namespace tav {

// One section in the sidebar's list: its icon and label, white and semi-bold on a light translucent
// background when selected, light blue otherwise; ringed in white when it has the focus.
// objectName "navEntry<index>".
class NavEntry : public PaintedButton {
    Q_OBJECT

public:
    NavEntry(int section, const NavItem& item, QWidget* parent = nullptr);

    int section() const { return m_section; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // 36 pixels high, down to 28 when the sidebar is short of room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_section;
    QStringView m_icon;
    bool m_selected = false;
};

}  // namespace tav
