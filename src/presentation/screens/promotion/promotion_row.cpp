#include "presentation/screens/promotion/promotion_row.h"

#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav {
namespace {

enum Column { kPupil, kTerm1, kTerm2, kTerm3, kAnnual, kDecision, kTarget };

void paint(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* figure(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(14, QFont::Medium));
    return label;
}

QLabel* note(const QString& name, const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(12));
    paint(label, colour);
    label->hide();
    return label;
}

}  // namespace

PromotionRow::PromotionRow(const QList<ColumnSpec>& columns, QWidget* parent) : ColumnRow(columns, parent) {
    setObjectName(QStringLiteral("promotionRow"));

    auto* pupil = new QWidget;
    auto* pupilLines = new QVBoxLayout(pupil);
    pupilLines->setContentsMargins(0, 0, 0, 0);
    pupilLines->setSpacing(1);
    m_name = new ElidedLabel(pupil);
    m_name->setObjectName(QStringLiteral("promotionName"));
    m_name->setFont(theme::font(14, QFont::Medium));
    m_name->setColour(theme::ink);
    m_repeating = note(QStringLiteral("promotionRepeating"), QStringLiteral("Déjà redoublant"), theme::warning, pupil);
    m_missing = note(QStringLiteral("promotionMissing"), QString(), theme::muted, pupil);
    pupilLines->addWidget(m_name);
    pupilLines->addWidget(m_repeating);
    pupilLines->addWidget(m_missing);
    setCell(kPupil, pupil);

    for (int term = 1; term <= 3; ++term) {
        QLabel* cell = figure(QStringLiteral("promotionTerm%1").arg(term), nullptr);
        m_terms << cell;
        setCell(kTerm1 + term - 1, cell);
    }
    m_annual = figure(QStringLiteral("promotionAnnual"), nullptr);
    m_annual->setFont(theme::font(14, QFont::DemiBold));
    setCell(kAnnual, m_annual);

    m_decision = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry);
    m_decision->setObjectName(QStringLiteral("promotionDecision"));
    m_decision->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_decision->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const PromotionDecision d : PromotionDecisionX::values())
        m_decision->addEntry(PromotionDecisionX::displayName(d), int(d));
    setCell(kDecision, m_decision);
    connect(m_decision, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { emit decisionChosen(PromotionDecision(value.toInt())); });

    auto* target = new QWidget;
    auto* targetLayout = new QHBoxLayout(target);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    m_target = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, target);
    m_target->setObjectName(QStringLiteral("promotionTarget"));
    m_target->setPlaceholder(QStringLiteral("À choisir"));
    m_target->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_target->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_noTarget = new QLabel(QStringLiteral("—"), target);
    m_noTarget->setObjectName(QStringLiteral("promotionNoTarget"));
    paint(m_noTarget, theme::hint);
    targetLayout->addWidget(m_target);
    targetLayout->addWidget(m_noTarget);
    setCell(kTarget, target);
    connect(m_target, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
        emit targetChosen(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });

    m_reasonLine = new QWidget;
    m_reasonLine->setObjectName(QStringLiteral("promotionReasonLine"));
    auto* reasonLayout = new QHBoxLayout(m_reasonLine);
    reasonLayout->setContentsMargins(0, 0, 0, 4);
    reasonLayout->setSpacing(8);
    m_reasonIcon = new QLabel(m_reasonLine);
    m_reasonIcon->setObjectName(QStringLiteral("promotionReasonIcon"));
    m_reasonIcon->setFixedSize(16, 16);
    m_reason = new QLineEdit(m_reasonLine);
    m_reason->setObjectName(QStringLiteral("promotionReason"));
    m_reason->setPlaceholderText(QStringLiteral("Motif de la décision (obligatoire)"));
    reasonLayout->addWidget(m_reasonIcon);
    reasonLayout->addWidget(m_reason, 1);
    setBelow(m_reasonLine);
    m_reasonLine->hide();
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The mark beside the field follows the typing; the field itself is never rebuilt.
        showReasonState(promotion::hasReason(text));
        emit reasonEdited(text);
    });
}

void PromotionRow::setView(const View& view) {
    setProperty("studentId", view.pupil.id);
    m_name->setText(view.pupil.fullName());
    m_repeating->setVisible(view.pupil.isRepeating);
    const bool incomplete = view.result && !view.result->isComplete();
    m_missing->setText(incomplete
                           ? QString::number(view.result->missingTerms()) + QStringLiteral(" trimestre(s) sans note")
                           : QString());
    m_missing->setVisible(incomplete);

    const std::optional<AnnualResult>& result = view.result;
    const std::optional<double> terms[] = {result ? result->term1 : std::nullopt, result ? result->term2 : std::nullopt,
                                           result ? result->term3 : std::nullopt};
    for (int i = 0; i < 3; ++i) {
        m_terms[i]->setText(promotion::averageText(terms[i]));
        paint(m_terms[i], terms[i] ? theme::ink : theme::hint);
    }
    const std::optional<double> annual = result ? result->annual() : std::nullopt;
    m_annual->setText(promotion::averageText(annual));
    paint(m_annual, !annual ? theme::hint : *annual >= promotion::kPassMark ? theme::primary : theme::error);

    m_decision->setValue(int(view.decision));

    m_target->setEntries(view.classes);
    const bool receives = promotion::hasReceivingClass(view.decision);
    const bool repeats = view.decision == PromotionDecision::redouble;
    m_target->setVisible(receives);
    m_noTarget->setVisible(!receives);
    m_target->setEnabled(!repeats);
    m_target->setValue(repeats       ? (view.pupil.classId ? QVariant(*view.pupil.classId) : QVariant())
                       : view.target ? QVariant(*view.target)
                                     : QVariant());

    m_derogation = view.decision != view.proposed;
    setBackground(m_derogation ? std::optional(theme::warningBackground) : std::nullopt);

    const bool required = promotion::reasonRequired(view.decision, view.proposed);
    if (m_reason->text() != view.reason) m_reason->setText(view.reason);
    showReasonState(promotion::hasReason(view.reason));
    m_reasonLine->setVisible(required);
}

void PromotionRow::showReasonState(bool present) {
    m_reasonIcon->setPixmap(present
                                ? theme::iconPixmap(u"check", theme::primary, 16, devicePixelRatioF())
                                : theme::icon(u"edit", theme::warning, 16).pixmap(QSize(16, 16), devicePixelRatioF()));
    QPalette palette = m_reason->palette();
    palette.setColor(QPalette::PlaceholderText, present ? theme::hint : theme::warning);
    m_reason->setPalette(palette);
}

}  // namespace tav

#include "moc_promotion_row.cpp"
