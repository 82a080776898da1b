#pragma once

#include "presentation/widgets/inputs/choice_row.h"

class QAbstractButton;

namespace tav {

// A row of two or more joined segments of which exactly one is chosen: "Ce mois" / "Année entière",
// "Par classe" / "Par enseignant", "Parents" / "Enseignants". The chosen segment is pale blue with a blue
// text and a check mark; Left and Right move the choice when the control has the focus.
//
//   auto* period = new SegmentedToggle({QStringLiteral("Ce mois"), QStringLiteral("Année entière")}, this);
//   connect(period, &SegmentedToggle::currentChanged, this, [this](int index) { m_wholeYear = index == 1; refresh();
//   });
//
// currentChanged follows the user's choices only (not setCurrentIndex). Segments are named "segment_0",
// "segment_1", ...; objectName "segmentedToggle" unless named.
class SegmentedToggle : public ChoiceRow {
    Q_OBJECT
public:
    explicit SegmentedToggle(const QStringList& labels, QWidget* parent = nullptr);

    QAbstractButton* segment(int index) const { return button(index); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tav
