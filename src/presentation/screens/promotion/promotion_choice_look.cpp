#include "presentation/screens/promotion/promotion_choice_look.h"

#include "data/models/promotion_model.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/lists/widget_picture.h"

#include <QComboBox>
#include <QLineEdit>

namespace tav {

PromotionChoiceLook::PromotionChoiceLook(QWidget* list) : QObject(list), m_list(list) {}

const QList<ChoiceCombo::Entry>& PromotionChoiceLook::decisionEntries() {
    static const QList<ChoiceCombo::Entry> entries = [] {
        QList<ChoiceCombo::Entry> all;
        for (const PromotionDecision d : PromotionDecisionX::values())
            all.append({PromotionDecisionX::displayName(d), int(d)});
        return all;
    }();
    return entries;
}

QComboBox* PromotionChoiceLook::look(Kind kind) {
    QComboBox*& look = kind == Kind::Decision ? m_decision : m_target;
    if (look) return look;
    // A plain list set as the rows' draw, never shown: a ChoiceCombo makes its drop-down as it is made,
    // which a picture never needs. How the entries fit the width changes nothing drawn at a given size.
    look = new QComboBox(m_list);
    look->setObjectName(kind == Kind::Decision ? QStringLiteral("promotionDecisionLook")
                                               : QStringLiteral("promotionTargetLook"));
    if (kind == Kind::Target) look->setPlaceholderText(QStringLiteral("À choisir"));
    look->setFocusPolicy(Qt::NoFocus);
    look->hide();
    look->ensurePolished();
    return look;
}

QLineEdit* PromotionChoiceLook::reasonLook() {
    if (m_reason) return m_reason;
    m_reason = makeReason(m_list);
    m_reason->setObjectName(QStringLiteral("promotionReasonLook"));
    m_reason->setFocusPolicy(Qt::NoFocus);
    m_reason->hide();
    return m_reason;
}

int PromotionChoiceLook::height(Kind kind) {
    return look(kind)->sizeHint().height();
}

int PromotionChoiceLook::reasonHeight() {
    return reasonLook()->sizeHint().height();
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

QLineEdit* PromotionChoiceLook::makeReason(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("promotionReason"));
    field->setPlaceholderText(QStringLiteral("Motif de la décision (obligatoire)"));
    // Polished now, as a shown field would be: the style sheet would otherwise replace the hint's colour that
    // showReasonState() sets when the field first shows.
    field->ensurePolished();
    return field;
}

void PromotionChoiceLook::showReasonState(QLineEdit* field, bool present) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, present ? theme::hint : theme::warning);
    field->setPalette(palette);
}

QPixmap PromotionChoiceLook::picture(Kind kind, const QList<ChoiceCombo::Entry>& entries, const QVariant& value,
                                     bool enabled, QSize size, const QColor& ground) {
    // The entry the list shows, found as a ChoiceCombo finds it: the decision shows its first entry for a
    // value it does not hold, the receiving class its hint.
    int shown = -1;
    for (int i = 0; i < entries.size() && shown < 0; ++i)
        if (entries[i].value == value && entries[i].value.isValid() == value.isValid()) shown = i;
    if (shown < 0 && kind == Kind::Decision && !entries.isEmpty()) shown = 0;
    QComboBox* list = look(kind);
    const QString key = QStringLiteral("tav-promotion-choice:%1:%2:%3:%4:%5x%6@%7:%8")
                            .arg(list->objectName(), shown < 0 ? QString() : entries[shown].label)
                            .arg(shown < 0)
                            .arg(enabled)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(list->devicePixelRatioF())
                            .arg(ground.name(QColor::HexArgb));
    // On the row's ground, as the list is drawn over it. The list is set only for a picture not kept yet.
    return widgetPicture(*list, key, size, ground, [&] {
        list->clear();
        if (shown >= 0) list->addItem(entries[shown].label);
        list->setCurrentIndex(shown < 0 ? -1 : 0);
        list->setEnabled(enabled);
    });
}

QPixmap PromotionChoiceLook::reasonPicture(const QString& text, bool present, QSize size, const QColor& ground) {
    QLineEdit* field = reasonLook();
    const QString key = QStringLiteral("tav-promotion-reason:%1:%2x%3@%4:%5:%6")
                            .arg(present)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(field->devicePixelRatioF())
                            .arg(ground.name(QColor::HexArgb), text);
    return widgetPicture(*field, key, size, ground, [&] {
        showReasonState(field, present);
        // As a field whose text was just set: its cursor at the end.
        field->setText(text);
    });
}

}  // namespace tav
