#pragma once

#include "data/models/promotion_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/choice_combo.h"
#include "presentation/widgets/column_row.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace tav {

class ElidedLabel;

// One pupil of the end-of-year table: the name (with "Déjà redoublant" and the terms without marks under
// it), the three term averages, the annual average (blue from 10, red below), the decision, the receiving
// class and, when a reason is required, a second line with the reason field. The row is pale amber while
// its decision departs from the proposal.
//
// The row is updated in place by setView(); the reason field keeps its text, cursor and focus (its text is
// only replaced when the screen holds another one). Children: "promotionName", "promotionRepeating",
// "promotionMissing", "promotionTerm1" … "promotionTerm3", "promotionAnnual", "promotionDecision",
// "promotionTarget", "promotionNoTarget", "promotionReasonLine", "promotionReasonIcon", "promotionReason".
// objectName "promotionRow", property "studentId".
class PromotionRow : public ColumnRow {
    Q_OBJECT
public:
    struct View {
        StudentModel pupil;
        std::optional<AnnualResult> result;
        PromotionDecision decision = PromotionDecision::redouble;
        PromotionDecision proposed = PromotionDecision::redouble;
        std::optional<QString> target;
        QString reason;
        QList<ChoiceCombo::Entry> classes;
    };

    explicit PromotionRow(const QList<ColumnSpec>& columns, QWidget* parent = nullptr);

    void setView(const View& view);

    ChoiceCombo* decisionChoice() const { return m_decision; }
    ChoiceCombo* targetChoice() const { return m_target; }
    QLineEdit* reasonField() const { return m_reason; }
    bool isDerogation() const { return m_derogation; }

signals:
    void decisionChosen(tav::PromotionDecision decision);
    void targetChosen(const std::optional<QString>& classId);
    void reasonEdited(const QString& reason);

private:
    void showReasonState(bool present);

    ElidedLabel* m_name;
    QLabel* m_repeating;
    QLabel* m_missing;
    QList<QLabel*> m_terms;
    QLabel* m_annual;
    ChoiceCombo* m_decision;
    ChoiceCombo* m_target;
    QLabel* m_noTarget;
    QWidget* m_reasonLine;
    QLabel* m_reasonIcon;
    QLineEdit* m_reason;
    bool m_derogation = false;
};

}  // namespace tav
