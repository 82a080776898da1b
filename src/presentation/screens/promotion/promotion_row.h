#pragma once

#include "data/models/promotion_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/choice_combo.h"
#include "presentation/widgets/column_row.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace tav {

class ElidedLabel;
class PromotionChoiceSlot;

// Pictures of the rows' drop-downs as they look closed, for the rows that paint them until they need the
// real ones: two lists never shown ("promotionDecisionLook", "promotionTargetLook"), set as a row's would
// be and drawn once per text, state and size. Made by the screen inside its list, so that they inherit
// what the rows' lists inherit there.
class PromotionChoiceLook : public QObject {
public:
    explicit PromotionChoiceLook(QWidget* list);

    ChoiceCombo* decision() const { return m_decision; }
    ChoiceCombo* target() const { return m_target; }
    // `look` (one of the two) as it shows `value` among `entries`, on `ground`.
    QPixmap picture(ChoiceCombo* look, const QList<ChoiceCombo::Entry>& entries, const QVariant& value, bool enabled,
                    QSize size, const QColor& ground);

    // The two kinds of list, set as the rows set theirs.
    static ChoiceCombo* makeDecision(QWidget* parent);
    static ChoiceCombo* makeTarget(QWidget* parent);

private:
    ChoiceCombo* m_decision;
    ChoiceCombo* m_target;
};

// One pupil of the end-of-year table: the name (with "Déjà redoublant" and the terms without marks under
// it), the three term averages, the annual average (blue from 10, red below), the decision, the receiving
// class and, when a reason is required, a second line with the reason field. The row is pale amber while
// its decision departs from the proposal.
//
// The row is updated in place by setView(); the reason field keeps its text, cursor and focus (its text is
// only replaced when the screen holds another one).
//
// A class holds fifty pupils or more and each drop-down costs its style sheet, so the row paints its two
// lists as they look closed (from `look`) and makes the real ones only when they are needed: the pointer
// over the row, a click, the focus coming by Tab, or decisionChoice() / targetChoice(). The reason field
// and its mark are made the first time a reason is asked for. Once made, they stay with the row. Children:
// "promotionName", "promotionRepeating", "promotionMissing", "promotionTerm1" … "promotionTerm3", "promotionAnnual",
// "promotionDecision", "promotionTarget", "promotionNoTarget", "promotionReasonLine", "promotionReasonIcon",
// "promotionReason". objectName "promotionRow", property "studentId".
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

    PromotionRow(const QList<ColumnSpec>& columns, PromotionChoiceLook* look, QWidget* parent = nullptr);

    void setView(const View& view);

    // The real lists and field, made if the row had none.
    ChoiceCombo* decisionChoice();
    ChoiceCombo* targetChoice();
    QLineEdit* reasonField();
    bool isDerogation() const { return m_derogation; }

signals:
    void decisionChosen(tav::PromotionDecision decision);
    void targetChosen(const std::optional<QString>& classId);
    void reasonEdited(const QString& reason);

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    void showReasonState(bool present);
    void makeReasonField();

    ElidedLabel* m_name;
    QLabel* m_repeating;
    QLabel* m_missing;
    QList<QLabel*> m_terms;
    QLabel* m_annual;
    PromotionChoiceSlot* m_decision;
    PromotionChoiceSlot* m_target;
    QLabel* m_noTarget;
    QWidget* m_reasonLine;
    QLabel* m_reasonIcon = nullptr;
    QLineEdit* m_reason = nullptr;
    QString m_reasonText;
    bool m_derogation = false;
};

}  // namespace tav
