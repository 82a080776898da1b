#include "presentation/screens/promotion/promotion_row.h"

#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"
#include "presentation/widgets/widget_picture.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tav {
namespace {

enum Column { kPupil, kTerm1, kTerm2, kTerm3, kAnnual, kDecision, kTarget, kColumns };

// As a row of cells in the list's columns: 8 px inside each column, 6 px above and below the cells, 4 px
// between the cells and the reason line, and 1 px between the name and the notes under it.
constexpr int kPadding = 8;
constexpr int kMargin = 6;
constexpr int kLineGap = 4;
constexpr int kNoteGap = 1;

QFont nameFont() {
    return theme::font(14, QFont::Medium);
}

QFont noteFont() {
    return theme::font(12);
}

QFont termFont() {
    return theme::font(14, QFont::Medium);
}

QFont annualFont() {
    return theme::font(14, QFont::DemiBold);
}

// A font's key, kept for the few fonts the rows use: making it anew was most of what measuring a row cost.
QString keyOf(const QFont& font) {
    static QList<std::pair<QFont, QString>> known;
    for (const auto& [kept, key] : std::as_const(known))
        if (kept == font) return key;
    if (known.size() >= 16) known.clear();
    known.append({font, font.key()});
    return known.back().second;
}

// The height of a line of the font, kept by font.
int lineHeight(const QFont& font) {
    static QHash<QString, int> known;
    const QString key = keyOf(font);
    if (const auto found = known.constFind(key); found != known.cend()) return *found;
    const int height = QFontMetrics(font).height();
    known.insert(key, height);
    return height;
}

// The height a label gives a line of `text` (a pixel more than the font's height). Kept by font and text:
// laying out every figure of every row again costs more than drawing the row.
int textHeight(const QFont& font, const QString& text) {
    static QHash<QString, int> known;
    const QString key = keyOf(font) + QLatin1Char('\n') + text;
    if (const auto found = known.constFind(key); found != known.cend()) return *found;
    if (known.size() >= 4096) known.clear();
    const int height = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).height();
    known.insert(key, height);
    return height;
}

// A rectangle `height` high across `area`, centred in it as a layout centres a cell (whole pixels, rounded down).
QRect centred(const QRect& area, int height) {
    height = qMin(height, area.height());
    return {area.x(), area.y() + (area.height() - height) / 2, area.width(), height};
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

PromotionChoiceLook::PromotionChoiceLook(QWidget* list) : QObject(list), m_list(list) {}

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

int PromotionChoiceLook::height(Kind kind) {
    return look(kind)->sizeHint().height();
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

PromotionRow::PromotionRow(const QList<ColumnSpec>& columns, PromotionChoiceLook* look, QWidget* parent)
    : QWidget(parent), m_columns(columns), m_look(look) {
    setObjectName(QStringLiteral("promotionRow"));
    // Stands in the Tab chain for its lists until they are made.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_decisionValue = int(PromotionDecision::redouble);
}

QString PromotionRow::text(Text which) const {
    switch (which) {
        case Text::Name:
            return m_name;
        case Text::Repeating:
            return m_repeating ? QStringLiteral("Déjà redoublant") : QString();
        case Text::Missing:
            return m_missing;
        case Text::Term1:
        case Text::Term2:
        case Text::Term3:
            return m_terms[int(which) - int(Text::Term1)].text;
        case Text::Annual:
            return m_annual.text;
        case Text::NoTarget:
            return m_receives ? QString() : QStringLiteral("—");
    }
    return {};
}

QColor PromotionRow::colour(Text which) const {
    switch (which) {
        case Text::Name:
            return theme::ink;
        case Text::Repeating:
            return theme::warning;
        case Text::Missing:
            return theme::muted;
        case Text::Term1:
        case Text::Term2:
        case Text::Term3:
            return m_terms[int(which) - int(Text::Term1)].colour;
        case Text::Annual:
            return m_annual.colour;
        case Text::NoTarget:
            return theme::hint;
    }
    return {};
}

bool PromotionRow::showsReason() const {
    return m_reasonShown;
}

ChoiceCombo* PromotionRow::decisionChoice() {
    openChoices();
    return m_decision;
}

ChoiceCombo* PromotionRow::targetChoice() {
    openChoices();
    return m_target;
}

QLineEdit* PromotionRow::reasonField() {
    makeReasonField();
    return m_reason;
}

QColor PromotionRow::ground() const {
    return m_derogation ? theme::warningBackground : theme::surface;
}

void PromotionRow::openChoices() {
    if (m_decision) return;
    m_decision = PromotionChoiceLook::makeDecision(this);
    m_decision->setValue(m_decisionValue);
    connect(m_decision, &ChoiceCombo::valueChosen, this,
            [this](const QVariant& value) { emit decisionChosen(PromotionDecision(value.toInt())); });
    m_target = PromotionChoiceLook::makeTarget(this);
    m_target->setEntries(m_classes);
    m_target->setValue(m_targetValue);
    m_target->setEnabled(m_targetEnabled);
    connect(m_target, &ChoiceCombo::valueChosen, this, [this](const QVariant& value) {
        emit targetChosen(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    placeChildren();
    // The lists take the row's place in the Tab chain, before the reason field if there is one.
    QWidget::setTabOrder(this, m_decision);
    QWidget::setTabOrder(m_decision, m_target);
    setFocusPolicy(Qt::NoFocus);
    m_decision->show();
    m_target->setVisible(m_receives);
    update();
}

void PromotionRow::makeReasonField() {
    if (m_reason) return;
    m_reasonLine = new QWidget(this);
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
    m_reason->setText(m_reasonText);
    reasonLayout->addWidget(m_reasonIcon);
    reasonLayout->addWidget(m_reason, 1);
    // Polished now, as a shown widget would be: the style sheet would otherwise replace the placeholder's
    // colour set below when the field first shows.
    m_reasonLine->ensurePolished();
    m_reasonIcon->ensurePolished();
    m_reason->ensurePolished();
    // After the row's lists in the Tab chain (or the row standing for them), as if it had always been there.
    QWidget::setTabOrder(m_target ? static_cast<QWidget*>(m_target) : this, m_reason);
    showReasonState(promotion::hasReason(m_reasonText));
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The mark beside the field follows the typing; the field itself is never rebuilt.
        m_reasonText = text;
        showReasonState(promotion::hasReason(text));
        emit reasonEdited(text);
    });
    m_reasonLine->hide();
}

bool PromotionRow::View::operator==(const View& other) const {
    const auto sameEntry = [](const ChoiceCombo::Entry& a, const ChoiceCombo::Entry& b) {
        return a.label == b.label && a.value == b.value;
    };
    // The rows of a class share one list of classes: compared by its entries only when it is another one.
    return decision == other.decision && proposed == other.proposed && target == other.target &&
           reason == other.reason && result == other.result && pupil == other.pupil &&
           ((classes.size() == other.classes.size() && classes.constData() == other.classes.constData()) ||
            std::equal(classes.begin(), classes.end(), other.classes.begin(), other.classes.end(), sameEntry));
}

void PromotionRow::setView(const View& view) {
    if (m_view && *m_view == view) return;
    m_view = view;
    const QSize before = m_heights ? sizeHint() : QSize();
    m_heights.reset();
    setProperty("studentId", view.pupil.id);
    m_name = view.pupil.fullName();
    m_repeating = view.pupil.isRepeating;
    const bool incomplete = view.result && !view.result->isComplete();
    m_missing = incomplete ? QString::number(view.result->missingTerms()) + QStringLiteral(" trimestre(s) sans note")
                           : QString();

    const std::optional<AnnualResult>& result = view.result;
    const std::optional<double> terms[] = {result ? result->term1 : std::nullopt, result ? result->term2 : std::nullopt,
                                           result ? result->term3 : std::nullopt};
    for (int i = 0; i < 3; ++i) m_terms[i] = {promotion::averageText(terms[i]), terms[i] ? theme::ink : theme::hint};
    const std::optional<double> annual = result ? result->annual() : std::nullopt;
    m_annual = {promotion::averageText(annual), !annual                           ? theme::hint
                                                : *annual >= promotion::kPassMark ? theme::primary
                                                                                  : theme::error};

    const bool repeats = view.decision == PromotionDecision::redouble;
    m_decisionValue = int(view.decision);
    m_receives = promotion::hasReceivingClass(view.decision);
    m_targetEnabled = !repeats;
    m_classes = view.classes;
    m_targetValue = repeats       ? (view.pupil.classId ? QVariant(*view.pupil.classId) : QVariant())
                    : view.target ? QVariant(*view.target)
                                  : QVariant();
    if (m_decision) {
        m_decision->setValue(m_decisionValue);
        m_target->setVisible(m_receives);
        m_target->setEnabled(m_targetEnabled);
        m_target->setEntries(m_classes);
        m_target->setValue(m_targetValue);
    }

    m_derogation = view.decision != view.proposed;

    const bool required = promotion::reasonRequired(view.decision, view.proposed);
    m_reasonText = view.reason;
    if (required) makeReasonField();
    if (m_reason) {
        if (m_reason->text() != view.reason) m_reason->setText(view.reason);
        showReasonState(promotion::hasReason(view.reason));
    }
    if (required != m_reasonShown) {
        m_reasonShown = required;
        m_reasonLine->setVisible(required);
    }
    if (sizeHint() != before) updateGeometry();
    placeChildren();
    update();
}

void PromotionRow::showReasonState(bool present) {
    m_reasonIcon->setPixmap(present
                                ? theme::iconPixmap(u"check", theme::primary, 16, devicePixelRatioF())
                                : theme::icon(u"edit", theme::warning, 16).pixmap(QSize(16, 16), devicePixelRatioF()));
    QPalette palette = m_reason->palette();
    palette.setColor(QPalette::PlaceholderText, present ? theme::hint : theme::warning);
    m_reason->setPalette(palette);
}

const PromotionRow::Heights& PromotionRow::heights() const {
    if (m_heights) return *m_heights;
    Heights h;
    h.name = lineHeight(nameFont());
    h.repeating = m_repeating ? textHeight(noteFont(), text(Text::Repeating)) : 0;
    h.missing = m_missing.isEmpty() ? 0 : textHeight(noteFont(), m_missing);
    h.pupil = h.name + (m_repeating ? kNoteGap + h.repeating : 0) + (m_missing.isEmpty() ? 0 : kNoteGap + h.missing);
    for (int i = 0; i < 3; ++i) h.terms[i] = textHeight(termFont(), m_terms[i].text);
    h.annual = textHeight(annualFont(), m_annual.text);
    h.decision = m_look->height(PromotionChoiceLook::Kind::Decision);
    h.target =
        m_receives ? m_look->height(PromotionChoiceLook::Kind::Target) : textHeight(font(), text(Text::NoTarget));
    h.line = std::max({h.pupil, h.terms[0], h.terms[1], h.terms[2], h.annual, h.decision, h.target});
    h.reasonLine = m_reasonShown ? m_reasonLine->sizeHint().height() : 0;
    m_heights = h;
    return *m_heights;
}

PromotionRow::Cells PromotionRow::cells() const {
    const Heights& h = heights();
    const QList<int> widths = columnWidths(m_columns, width());
    QList<QRect> columns;
    int x = 0;
    for (int i = 0; i < kColumns; ++i) {
        const int w = i < widths.size() ? widths[i] : 0;
        columns << QRect(x + kPadding, kMargin, qMax(0, w - 2 * kPadding), h.line);
        x += w;
    }
    Cells at;
    // The name and the notes under it, centred together.
    const QRect pupil = centred(columns[kPupil], h.pupil);
    at.name = QRect(pupil.x(), pupil.y(), pupil.width(), h.name);
    int y = at.name.bottom() + 1;
    if (m_repeating) {
        at.repeating = QRect(pupil.x(), y + kNoteGap, pupil.width(), h.repeating);
        y = at.repeating.bottom() + 1;
    }
    if (!m_missing.isEmpty()) at.missing = QRect(pupil.x(), y + kNoteGap, pupil.width(), h.missing);
    for (int i = 0; i < 3; ++i) at.terms[i] = centred(columns[kTerm1 + i], h.terms[i]);
    at.annual = centred(columns[kAnnual], h.annual);
    at.decision = centred(columns[kDecision], h.decision);
    at.target = centred(columns[kTarget], h.target);
    if (m_reasonShown)
        at.reasonLine = QRect(kPadding, kMargin + h.line + kLineGap, qMax(0, width() - 2 * kPadding), h.reasonLine);
    return at;
}

QSize PromotionRow::sizeHint() const {
    int width = 0;
    for (const ColumnSpec& c : m_columns) width += c.width > 0 ? c.width : c.minWidth;
    const Heights& h = heights();
    const int height = 2 * kMargin + h.line + (m_reasonShown ? kLineGap + h.reasonLine : 0);
    return {width, height};
}

QSize PromotionRow::minimumSizeHint() const {
    return sizeHint();
}

void PromotionRow::placeChildren() {
    if (!m_decision && !m_reasonShown) return;
    const Cells at = cells();
    if (m_decision) {
        m_decision->setGeometry(at.decision);
        m_target->setGeometry(at.target);
    }
    if (m_reasonShown) m_reasonLine->setGeometry(at.reasonLine);
}

bool PromotionRow::event(QEvent* event) {
    // The name cut with an ellipsis shows whole in a tooltip.
    if (event->type() == QEvent::ToolTip) return showElidedTextTip(this, event, cells().name, nameFont(), m_name);
    return QWidget::event(event);
}

void PromotionRow::paintEvent(QPaintEvent*) {
    const Cells at = cells();
    QPainter painter(this);
    if (m_derogation) painter.fillRect(rect(), theme::warningBackground);
    const auto text = [&painter](const QRect& where, const QFont& font, const QColor& colour, const QString& what) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, what);
    };
    text(at.name, nameFont(), theme::ink, QFontMetrics(nameFont()).elidedText(m_name, Qt::ElideRight, at.name.width()));
    if (m_repeating) text(at.repeating, noteFont(), theme::warning, this->text(Text::Repeating));
    if (!m_missing.isEmpty()) text(at.missing, noteFont(), theme::muted, m_missing);
    for (int i = 0; i < 3; ++i) text(at.terms[i], termFont(), m_terms[i].colour, m_terms[i].text);
    text(at.annual, annualFont(), m_annual.colour, m_annual.text);
    if (!m_receives) text(at.target, font(), theme::hint, this->text(Text::NoTarget));
    if (!m_decision) {
        // The lists as they look closed.
        painter.drawPixmap(at.decision.topLeft(),
                           m_look->picture(PromotionChoiceLook::Kind::Decision, decisionEntries(), m_decisionValue,
                                           true, at.decision.size(), ground()));
        if (m_receives)
            painter.drawPixmap(at.target.topLeft(),
                               m_look->picture(PromotionChoiceLook::Kind::Target, m_classes, m_targetValue,
                                               m_targetEnabled, at.target.size(), ground()));
    }
}

void PromotionRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_heights.reset();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void PromotionRow::resizeEvent(QResizeEvent* event) {
    placeChildren();
    QWidget::resizeEvent(event);
}

void PromotionRow::enterEvent(QEnterEvent* event) {
    // The pointer comes: the lists are there before the click.
    openChoices();
    QWidget::enterEvent(event);
}

void PromotionRow::mousePressEvent(QMouseEvent* event) {
    // A click on a painted list that came before the pointer was seen over the row (a row that has just
    // appeared under it): the list opens as it would have.
    if (!m_decision && event->button() == Qt::LeftButton) {
        openChoices();
        for (ChoiceCombo* choice : {m_decision, m_target}) {
            if (choice->isVisible() && choice->isEnabled() &&
                choice->geometry().contains(event->position().toPoint())) {
                choice->setFocus(Qt::MouseFocusReason);
                choice->showPopup();
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void PromotionRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    openChoices();
    // Tab lands on the decision, Shift+Tab on the last list that takes the focus, as if they had been there.
    ChoiceCombo* next =
        event->reason() == Qt::BacktabFocusReason && m_target->isVisibleTo(this) && m_target->isEnabled() ? m_target
                                                                                                          : m_decision;
    next->setFocus(event->reason());
}

}  // namespace tav

#include "moc_promotion_row.cpp"
