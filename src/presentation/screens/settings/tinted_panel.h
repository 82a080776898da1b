#pragma once

#include "presentation/widgets/layout/rounded_panel.h"

class QVBoxLayout;

namespace tav {

// A rounded panel of a light colour inside a white card or dialog: the grey panels of the school form
// (the portal's switch, the locked year), the role's permissions, the pale blue summary of a backup.
// Its content goes in content() (padding 14 × 12).
class TintedPanel : public RoundedPanel {
    Q_OBJECT
public:
    explicit TintedPanel(const QColor& background, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return m_content; }

private:
    QVBoxLayout* m_content;
};

}  // namespace tav
