#pragma once

#include "data/models/promotion_model.h"
#include "data/models/student_model.h"
#include "presentation/widgets/choice_combo.h"
#include "presentation/widgets/column_spec.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace tav {

// Pictures of the rows' drop-downs as they look closed, for the rows that paint them until they need the
// real ones: drawn once per text, state and size from a list never shown ("promotionDecisionLook",
// "promotionTargetLook"), made by the screen's list the first time a picture is not kept yet or a row
// asks for the height, so that it inherits what the rows' lists inherit there.
class PromotionChoiceLook : public QObject {
public:
    enum class Kind { Decision, Target };

    explicit PromotionChoiceLook(QWidget* list);

    // The height of the list.
    int height(Kind kind);
    // The list as it shows `value` among `entries`, on `ground`.
    QPixmap picture(Kind kind, const QList<ChoiceCombo::Entry>& entries, const QVariant& value, bool enabled,
                    QSize size, const QColor& ground);

    // The two kinds of list, set as the rows set theirs.
    static ChoiceCombo* makeDecision(QWidget* parent);
    static ChoiceCombo* makeTarget(QWidget* parent);

private:
    QComboBox* look(Kind kind);

    QWidget* m_list;
    QComboBox* m_decision = nullptr;
    QComboBox* m_target = nullptr;
};

// One pupil of the end-of-year table: the name (with "Déjà redoublant" and the terms without marks under
// it), the three term averages, the annual average (blue from 10, red below), the decision, the receiving
// class and, when a reason is required, a second line with the reason field. The row is pale amber while
// its decision departs from the proposal.
//
// The row is updated in place by setView(); the reason field keeps its text, cursor and focus (its text is
// only replaced when the screen holds another one).
//
// A class holds fifty pupils or more and each widget costs its style sheet, so the row paints its texts,
// and its two lists as they look closed (from `look`), and makes the real lists only when they are needed:
// the pointer over the row, a click, the focus coming by Tab, or decisionChoice() / targetChoice(). Until
// then the row stands in the Tab chain for them and hands the focus on. The reason line is made the first
// time a reason is asked for. Once made, lists and field stay with the row.
// Children once made: "promotionDecision", "promotionTarget", "promotionReasonLine", "promotionReasonIcon",
// "promotionReason". objectName "promotionRow", property "studentId".
class PromotionRow : public QWidget {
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

        bool operator==(const View& other) const;
    };
    // The texts the row paints.
    enum class Text { Name, Repeating, Missing, Term1, Term2, Term3, Annual, NoTarget };

    PromotionRow(const QList<ColumnSpec>& columns, PromotionChoiceLook* look, QWidget* parent = nullptr);

    // Does nothing when the row already shows `view`: a refresh of a long class touches only the rows
    // that changed.
    void setView(const View& view);

    // A text as painted, and its colour; empty when the row does not show it.
    QString text(Text which) const;
    QColor colour(Text which) const;
    // Whether the reason line shows.
    bool showsReason() const;

    // The real lists and field, made if the row had none.
    ChoiceCombo* decisionChoice();
    ChoiceCombo* targetChoice();
    QLineEdit* reasonField();
    bool isDerogation() const { return m_derogation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void decisionChosen(tav::PromotionDecision decision);
    void targetChosen(const std::optional<QString>& classId);
    void reasonEdited(const QString& reason);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Painted {
        QString text;
        QColor colour;
    };
    struct Cells {
        QRect name;
        QRect repeating;
        QRect missing;
        QRect terms[3];
        QRect annual;
        QRect decision;
        QRect target;
        QRect reasonLine;
    };
    // The heights of what the row shows, measured once for each view.
    struct Heights {
        int name = 0;
        int repeating = 0;
        int missing = 0;
        int pupil = 0;
        int terms[3] = {};
        int annual = 0;
        int decision = 0;
        int target = 0;
        int line = 0;
        int reasonLine = 0;
    };
    const Heights& heights() const;
    Cells cells() const;
    void openChoices();
    void placeChildren();
    void showReasonState(bool present);
    void makeReasonField();
    QColor ground() const;

    QList<ColumnSpec> m_columns;
    PromotionChoiceLook* m_look;
    QString m_name;
    bool m_repeating = false;
    QString m_missing;
    Painted m_terms[3];
    Painted m_annual;
    QList<ChoiceCombo::Entry> m_classes;
    QVariant m_decisionValue;
    QVariant m_targetValue;
    bool m_receives = false;
    bool m_targetEnabled = true;
    ChoiceCombo* m_decision = nullptr;
    ChoiceCombo* m_target = nullptr;
    QWidget* m_reasonLine = nullptr;
    QLabel* m_reasonIcon = nullptr;
    QLineEdit* m_reason = nullptr;
    QString m_reasonText;
    bool m_reasonShown = false;
    bool m_derogation = false;
    mutable std::optional<Heights> m_heights;
    std::optional<View> m_view;
};

}  // namespace tav
