#include "presentation/screens/promotion/promotion_row.h"

#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/widget_picture.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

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

const QList<ChoiceCombo::Entry>& decisionEntries() {
    static const QList<ChoiceCombo::Entry> entries = [] {
        QList<ChoiceCombo::Entry> all;
        for (const PromotionDecision d : PromotionDecisionX::values())
            all.append({PromotionDecisionX::displayName(d), int(d)});
        return all;
    }();
    return entries;
}

}  // namespace

// A drop-down of the row, painted as it looks closed until the row needs it; the real one then fills it.
// Until then it stands in the Tab chain for it and hands on the focus.
class PromotionChoiceSlot : public QWidget {
public:
    using Make = std::function<ChoiceCombo*(QWidget*)>;

    PromotionChoiceSlot(PromotionChoiceLook* look, ChoiceCombo* lookCombo, Make make, QWidget* parent = nullptr)
        : QWidget(parent), m_look(look), m_lookCombo(lookCombo), m_make(std::move(make)) {
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void showChoice(const QList<ChoiceCombo::Entry>& entries, const QVariant& value) {
        m_entries = entries;
        m_value = value;
        if (m_combo) {
            m_combo->setEntries(entries);
            m_combo->setValue(value);
        } else {
            update();
        }
    }

    void setGround(const QColor& ground) {
        if (ground == m_ground) return;
        m_ground = ground;
        if (!m_combo) update();
    }

    ChoiceCombo* combo() {
        if (m_combo) return m_combo;
        m_combo = m_make(this);
        m_combo->setEntries(m_entries);
        m_combo->setValue(m_value);
        m_combo->setGeometry(rect());
        // The list takes the slot's place in the Tab chain.
        QWidget::setTabOrder(this, m_combo);
        setFocusPolicy(Qt::NoFocus);
        m_combo->show();
        return m_combo;
    }
    ChoiceCombo* opened() const { return m_combo; }

    QSize sizeHint() const override {
        m_lookCombo->ensurePolished();
        return m_lookCombo->sizeHint();
    }
    QSize minimumSizeHint() const override {
        m_lookCombo->ensurePolished();
        return m_lookCombo->minimumSizeHint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_combo) return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_look->picture(m_lookCombo, m_entries, m_value, isEnabled(), size(), m_ground));
    }
    void resizeEvent(QResizeEvent* event) override {
        if (m_combo) m_combo->setGeometry(rect());
        QWidget::resizeEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        combo()->setFocus(event->reason());
    }
    void mousePressEvent(QMouseEvent* event) override {
        // A click that came before the pointer was seen over the row: the list opens as it would have.
        if (!m_combo && event->button() == Qt::LeftButton) {
            combo()->setFocus(Qt::MouseFocusReason);
            m_combo->showPopup();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    PromotionChoiceLook* m_look;
    ChoiceCombo* m_lookCombo;
    Make m_make;
    QList<ChoiceCombo::Entry> m_entries;
    QVariant m_value;
    QColor m_ground = theme::surface;
    ChoiceCombo* m_combo = nullptr;
};

PromotionChoiceLook::PromotionChoiceLook(QWidget* list)
    : QObject(list), m_decision(makeDecision(list)), m_target(makeTarget(list)) {
    m_decision->setObjectName(QStringLiteral("promotionDecisionLook"));
    m_target->setObjectName(QStringLiteral("promotionTargetLook"));
    for (ChoiceCombo* look : {m_decision, m_target}) {
        look->setFocusPolicy(Qt::NoFocus);
        look->hide();
    }
}

ChoiceCombo* PromotionChoiceLook::makeDecision(QWidget* parent) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::FirstEntry, parent);
    combo->setObjectName(QStringLiteral("promotionDecision"));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setEntries(decisionEntries());
    return combo;
}

ChoiceCombo* PromotionChoiceLook::makeTarget(QWidget* parent) {
    auto* combo = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, parent);
    combo->setObjectName(QStringLiteral("promotionTarget"));
    combo->setPlaceholder(QStringLiteral("À choisir"));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

QPixmap PromotionChoiceLook::picture(ChoiceCombo* look, const QList<ChoiceCombo::Entry>& entries, const QVariant& value,
                                     bool enabled, QSize size, const QColor& ground) {
    look->setEntries(entries);
    look->setValue(value);
    const qreal ratio = look->devicePixelRatioF();
    const QString key = QStringLiteral("tav-promotion-choice:%1:%2:%3:%4:%5x%6@%7:%8")
                            .arg(look->objectName(), look->currentText())
                            .arg(look->currentIndex() < 0)
                            .arg(enabled)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(ground.name(QColor::HexArgb));
    // On the row's ground, as the list is drawn over it.
    return widgetPicture(*look, key, size, ground, [&] { look->setEnabled(enabled); });
}

PromotionRow::PromotionRow(const QList<ColumnSpec>& columns, PromotionChoiceLook* look, QWidget* parent)
    : ColumnRow(columns, parent) {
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

    m_decision = new PromotionChoiceSlot(look, look->decision(), [this](QWidget* slot) {
        ChoiceCombo* combo = PromotionChoiceLook::makeDecision(slot);
        connect(combo, &ChoiceCombo::valueChosen, this,
                [this](const QVariant& value) { emit decisionChosen(PromotionDecision(value.toInt())); });
        return combo;
    });
    m_decision->setObjectName(QStringLiteral("promotionDecisionSlot"));
    setCell(kDecision, m_decision);

    auto* target = new QWidget;
    auto* targetLayout = new QHBoxLayout(target);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    m_target = new PromotionChoiceSlot(
        look, look->target(),
        [this](QWidget* slot) {
            ChoiceCombo* combo = PromotionChoiceLook::makeTarget(slot);
            connect(combo, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
                emit targetChosen(value.isValid() ? std::optional(value.toString()) : std::nullopt);
            });
            return combo;
        },
        target);
    m_target->setObjectName(QStringLiteral("promotionTargetSlot"));
    m_noTarget = new QLabel(QStringLiteral("—"), target);
    m_noTarget->setObjectName(QStringLiteral("promotionNoTarget"));
    paint(m_noTarget, theme::hint);
    targetLayout->addWidget(m_target);
    targetLayout->addWidget(m_noTarget);
    setCell(kTarget, target);

    m_reasonLine = new QWidget;
    m_reasonLine->setObjectName(QStringLiteral("promotionReasonLine"));
    auto* reasonLayout = new QHBoxLayout(m_reasonLine);
    reasonLayout->setContentsMargins(0, 0, 0, 4);
    reasonLayout->setSpacing(8);
    setBelow(m_reasonLine);
    m_reasonLine->hide();
}

ChoiceCombo* PromotionRow::decisionChoice() {
    return m_decision->combo();
}

ChoiceCombo* PromotionRow::targetChoice() {
    return m_target->combo();
}

QLineEdit* PromotionRow::reasonField() {
    makeReasonField();
    return m_reason;
}

void PromotionRow::makeReasonField() {
    if (m_reason) return;
    m_reasonIcon = new QLabel(m_reasonLine);
    m_reasonIcon->setObjectName(QStringLiteral("promotionReasonIcon"));
    m_reasonIcon->setFixedSize(16, 16);
    m_reason = new QLineEdit(m_reasonLine);
    m_reason->setObjectName(QStringLiteral("promotionReason"));
    m_reason->setPlaceholderText(QStringLiteral("Motif de la décision (obligatoire)"));
    m_reason->setText(m_reasonText);
    auto* reasonLayout = static_cast<QHBoxLayout*>(m_reasonLine->layout());
    reasonLayout->addWidget(m_reasonIcon);
    reasonLayout->addWidget(m_reason, 1);
    // Polished now, as the row's other children were when it was shown: the style sheet would otherwise
    // replace the placeholder's colour set below when the field first shows.
    m_reasonIcon->ensurePolished();
    m_reason->ensurePolished();
    // After the receiving class in the Tab chain, as if it had always been there.
    QWidget* before = m_target->opened() ? static_cast<QWidget*>(m_target->opened()) : m_target;
    QWidget::setTabOrder(before, m_reason);
    showReasonState(promotion::hasReason(m_reasonText));
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The mark beside the field follows the typing; the field itself is never rebuilt.
        m_reasonText = text;
        showReasonState(promotion::hasReason(text));
        emit reasonEdited(text);
    });
}

void PromotionRow::enterEvent(QEnterEvent* event) {
    // The pointer comes: the lists are there before the click.
    m_decision->combo();
    m_target->combo();
    ColumnRow::enterEvent(event);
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

    m_decision->showChoice(decisionEntries(), int(view.decision));

    const bool receives = promotion::hasReceivingClass(view.decision);
    const bool repeats = view.decision == PromotionDecision::redouble;
    m_target->setVisible(receives);
    m_noTarget->setVisible(!receives);
    m_target->setEnabled(!repeats);
    m_target->showChoice(view.classes, repeats       ? (view.pupil.classId ? QVariant(*view.pupil.classId) : QVariant())
                                       : view.target ? QVariant(*view.target)
                                                     : QVariant());

    m_derogation = view.decision != view.proposed;
    setBackground(m_derogation ? std::optional(theme::warningBackground) : std::nullopt);
    for (PromotionChoiceSlot* slot : {m_decision, m_target})
        slot->setGround(m_derogation ? theme::warningBackground : theme::surface);

    const bool required = promotion::reasonRequired(view.decision, view.proposed);
    m_reasonText = view.reason;
    if (required) makeReasonField();
    if (m_reason) {
        if (m_reason->text() != view.reason) m_reason->setText(view.reason);
        showReasonState(promotion::hasReason(view.reason));
    }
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
