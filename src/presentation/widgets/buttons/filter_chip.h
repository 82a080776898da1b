#pragma once

#include "presentation/widgets/buttons/painted_button.h"

namespace tav {

// A chip that switches a filter on and off ("Impayés seulement"): outlined while off; pale blue with a
// blue outline, a check mark and a blue text while on. Space toggles it when it has the focus.
//
//   auto* unpaid = new FilterChip(QStringLiteral("Impayés seulement"), this);
//   connect(unpaid, &FilterChip::toggled, this, [this](bool on) { m_unpaidOnly = on; refresh(); });
//
// objectName "filterChip" unless named.
class FilterChip : public PaintedButton {
    Q_OBJECT
public:
    explicit FilterChip(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tav
