#pragma once

#include "data/models/promotion_model.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/lists/painted_row_list.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;

namespace tav {

class PromotionChoiceLook;

// One pupil of the end-of-year table, as the screen gives it.
struct PromotionLine {
    QString pupilId;
    QString name;
    bool repeating = false;              // "Déjà redoublant"
    std::optional<QString> classId;      // the pupil's class: who repeats stays in it
    std::optional<AnnualResult> result;  // none while unknown
    PromotionDecision decision = PromotionDecision::redouble;
    PromotionDecision proposed = PromotionDecision::redouble;
    std::optional<QString> target;  // the receiving class chosen
    QString reason;
};

// The pupils of the end-of-year table, painted (PaintedRowList): the name (with "Déjà redoublant" and the terms
// without marks under it), the three term averages, the annual average (blue from 10, red below), the decision,
// the receiving class ("—" for a decision that has none; the pupil's own class, fixed, for one who repeats) and,
// when a reason is required, a second line with the reason field, whose mark beside it follows the typing. A row is
// pale amber while its decision departs from the proposal.
//
// A row's editors ("promotionDecision", "promotionTarget", and on the reason line "promotionReasonLine" with
// "promotionReasonIcon" and "promotionReason") are made when the row needs them, and show what the screen gives;
// the reason field's text is only replaced when the screen holds another one. objectName "promotionList".
class PromotionList : public PaintedRowList {
    Q_OBJECT
public:
    // The texts a row paints.
    enum class Text { Name, Repeating, Missing, Term1, Term2, Term3, Annual, NoTarget };

    // "Élève", "T1", "T2", "T3", "Annuelle", "Décision", "Classe d'accueil".
    static const QList<ListColumn>& listColumns();

    explicit PromotionList(QWidget* parent = nullptr);

    // The receiving classes offered.
    void setClasses(const QList<ChoiceCombo::Entry>& classes);
    void setLines(std::vector<PromotionLine> lines);
    const PromotionLine* row(const QString& pupilId) const;

    // A text as painted, and its colour; empty when the row does not show it.
    QString text(const QString& pupilId, Text which) const;
    QColor colour(const QString& pupilId, Text which) const;
    bool showsReason(const QString& pupilId) const;
    bool isDerogation(const QString& pupilId) const;

    // The row's editors, made if it had none.
    ChoiceCombo* decisionChoice(const QString& pupilId);
    ChoiceCombo* targetChoice(const QString& pupilId);
    // Null when the row asks for no reason.
    QLineEdit* reasonField(const QString& pupilId);

signals:
    void decisionChosen(const QString& pupilId, tav::PromotionDecision decision);
    void targetChosen(const QString& pupilId, const std::optional<QString>& classId);
    void reasonEdited(const QString& pupilId, const QString& reason);

protected:
    int rowHeight(int row) const override;
    void paintRow(QPainter& painter, int row, const QRect& rect, bool live) override;
    QWidget* makeLine(int row) override;
    void updateLine(QWidget* line, int row) override;
    CutText cutText(int row) const override;
    bool event(QEvent* event) override;

private:
    struct Cells {
        QRect name;
        QRect repeating;
        QRect missing;
        QRect terms[3];
        QRect annual;
        QRect decision;
        QRect target;
        QRect reasonLine;
        QRect reasonIcon;
        QRect reason;
    };
    // What a row's height and cells are made of that is the same for every row.
    struct Heights {
        int name = 0;
        int note = 0;
        int term = 0;
        int annual = 0;
        int decision = 0;
        int target = 0;
        int noTarget = 0;
        int reasonLine = 0;
    };
    const Heights& heights() const;
    int lineHeight(const PromotionLine& line) const;
    Cells cellsOf(int row, const QRect& rect) const;
    QString textOf(const PromotionLine& line, Text which) const;
    QColor colourOf(const PromotionLine& line, Text which) const;
    QVariant targetValue(const PromotionLine& line) const;

    PromotionChoiceLook* m_look;
    QList<ChoiceCombo::Entry> m_classes;
    std::vector<PromotionLine> m_lines;
    mutable std::optional<Heights> m_heights;
};

}  // namespace tav
