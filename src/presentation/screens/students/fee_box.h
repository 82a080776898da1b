#pragma once

#include "data/models/class_model.h"

#include "presentation/widgets/layout/rounded_panel.h"

#include <optional>

class QLabel;

namespace tav {

// "Frais de scolarité": the chosen class's year fees after the pupil's discount, on pale blue. The
// registration and the monthly fee are each discounted and rounded; the year's total is the discount of
// the undiscounted total (25 000 + 9 × 15 000 at 10 % gives 144 000), so it need not be the sum of the
// rounded lines. A blue note names a discount above 0; above 100 (refused when saving) the fees stay at 0
// and the note, in red, says that the discount must lie between 0 and 100.
//
// Children: "feeRegistration", "feeMonthly", "feeTotal" (the amounts), "feeNote". objectName "feeBox".
class FeeBox : public RoundedPanel {
    Q_OBJECT

public:
    explicit FeeBox(QWidget* parent = nullptr);

    void setFees(const ClassModel& schoolClass, qint64 discountPercent);

    // amount × (100 − percent) ÷ 100 to the nearest whole FCFA, halves away from zero.
    static qint64 applyRemise(qint64 amount, qint64 percent);
    // "22 500 FCFA".
    static QString amountText(qint64 amount);

private:
    QLabel* m_registration;
    QLabel* m_monthly;
    QLabel* m_total;
    QLabel* m_note;
};

}  // namespace tav
