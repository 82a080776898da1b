#pragma once

#include "presentation/widgets/inputs/choice_combo.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

class QComboBox;
class QLineEdit;

namespace tav {

// Pictures of the end-of-year rows' editors as they look when nobody is on them, for the rows that paint them
// until they need the real ones: the two drop-downs closed and the reason field, each drawn once per text, state
// and size from an editor never shown ("promotionDecisionLook", "promotionTargetLook", "promotionReasonLook"),
// made in the list the first time a picture is not kept yet or a row asks for a height, so that it inherits what
// the rows' editors inherit there.
class PromotionChoiceLook : public QObject {
public:
    enum class Kind { Decision, Target };

    explicit PromotionChoiceLook(QWidget* list);

    // The height of the list.
    int height(Kind kind);
    // The list as it shows `value` among `entries`, on `ground`.
    QPixmap picture(Kind kind, const QList<ChoiceCombo::Entry>& entries, const QVariant& value, bool enabled,
                    QSize size, const QColor& ground);

    // The height of the reason field.
    int reasonHeight();
    // The reason field holding `text` (its hint in the warning colour while no reason is `present`).
    QPixmap reasonPicture(const QString& text, bool present, QSize size, const QColor& ground);

    // The two kinds of list, set as the rows set theirs.
    static ChoiceCombo* makeDecision(QWidget* parent);
    static ChoiceCombo* makeTarget(QWidget* parent);
    // The reason field, and its hint's colour for whether a reason is present.
    static QLineEdit* makeReason(QWidget* parent);
    static void showReasonState(QLineEdit* field, bool present);
    // The entries of the decision list, in their order.
    static const QList<ChoiceCombo::Entry>& decisionEntries();

private:
    QComboBox* look(Kind kind);
    QLineEdit* reasonLook();

    QWidget* m_list;
    QComboBox* m_decision = nullptr;
    QComboBox* m_target = nullptr;
    QLineEdit* m_reason = nullptr;
};

}  // namespace tav
