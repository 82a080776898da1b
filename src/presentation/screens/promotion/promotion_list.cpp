/*
 * Shows one row per pupil for the end-of-year decisions on a PaintedRowList: each row is painted
 * (name with its notes, three term averages, the annual average, and pictures of the decision,
 * receiving-class and reason editors) and gets real editors only when the base list opens it
 * through makeLine and updateLine. Row heights and cell rectangles both come from cellsOf and
 * lineHeight, built on heights measured once and cached until a font or style change.
 * PromotionChoiceLook supplies the editors' idle pictures and makes the real editors with the same
 * settings, so a painted row and an opened one line up. Choices and typed reasons leave as signals
 * keyed by pupil id, and typed reasons are also written back into m_lines so repainting shows
 * them.
 */
#include "presentation/screens/promotion/promotion_list.h"

#include "presentation/screens/promotion/promotion_choice_look.h"
#include "presentation/screens/promotion/promotion_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace tav {
namespace {

// Indices into listColumns(), in the same order as its seven entries; cellRect takes these
// numbers.
enum Column { kPupil, kTerm1, kTerm2, kTerm3, kAnnual, kDecision, kTarget };

// As a row of cells in the list's columns: 6 px above and below the cells, 4 px between the cells and the reason
// line, 1 px between the name and the notes under it; the reason line keeps 4 px under its field, and 8 px between
// its mark and the field.
constexpr int kMargin = 6;
constexpr int kLineGap = 4;
constexpr int kNoteGap = 1;
constexpr int kReasonBottom = 4;
// The reason mark is a square of this side, both as the painted pixmap and as the fixed size of
// the editor's icon label.
constexpr int kReasonIcon = 16;
constexpr int kReasonGap = 8;

QFont nameFont() {
    return theme::font(theme::TextStyle::Name);
}

QFont noteFont() {
    return theme::font(theme::TextStyle::Caption);
}

QFont termFont() {
    return theme::font(theme::TextStyle::Name);
}

QFont annualFont() {
    return theme::font(theme::TextStyle::RowTitle);
}

// A font's key, kept for the few fonts the rows use: making it anew was most of what measuring a row cost.
QString keyOf(const QFont& font) {
    // Searched by font equality; after 16 distinct fonts the whole list is dropped and filling
    // starts again with the new one.
    static QList<std::pair<QFont, QString>> known;
    for (const auto& [kept, key] : std::as_const(known))
        if (kept == font) return key;
    if (known.size() >= 16) known.clear();
    known.append({font, font.key()});
    return known.back().second;
}

// The height a label gives a line of `text` (a pixel more than the font's height). Kept by font and text:
// measuring every figure of every row again costs more than drawing the row.
int textHeight(const QFont& font, const QString& text) {
    // Keyed by the font's key and the text; once 4096 entries are held everything is dropped
    // rather than evicting one by one.
    static QHash<QString, int> known;
    const QString key = keyOf(font) + QLatin1Char('\n') + text;
    if (const auto found = known.constFind(key); found != known.cend()) return *found;
    if (known.size() >= 4096) known.clear();
    // The large box only gives room; without wrap flags the height counts the text's lines, so
    // single-line figures measure one line.
    const int height = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).height();
    known.insert(key, height);
    return height;
}

// A rectangle `height` high across `area`, centred in it as a layout centres a cell (whole pixels, rounded down).
QRect centred(const QRect& area, int height) {
    // Too tall a height is cut to the area. Example: an area at y 10, 30 high, and a height of 17
    // give y 10 + (30 − 17) / 2 = 16.
    height = qMin(height, area.height());
    return {area.x(), area.y() + (area.height() - height) / 2, area.width(), height};
}

// A check in the primary colour once a reason is there, a pencil in the warning colour while it is
// still missing.
QPixmap reasonMark(bool present, qreal ratio) {
    return present ? theme::iconPixmap(u"check", theme::primary, kReasonIcon, ratio)
                   : theme::icon(u"edit", theme::warning, kReasonIcon).pixmap(QSize(kReasonIcon, kReasonIcon), ratio);
}

// No result means no term at all; term 0 and 1 pick the first and second term and any other number
// the third.
std::optional<double> termOf(const PromotionLine& line, int term) {
    if (!line.result) return std::nullopt;
    return term == 0 ? line.result->term1 : term == 1 ? line.result->term2 : line.result->term3;
}

std::optional<double> annualOf(const PromotionLine& line) {
    return line.result ? line.result->annual() : std::nullopt;
}

// Whether the row shows a reason line depends only on the chosen and proposed decisions.
bool reasonShown(const PromotionLine& line) {
    return promotion::reasonRequired(line.decision, line.proposed);
}

// A row's editors, laid over its painted row. The reason line is made the first time a reason is asked for.
class DecisionLine : public QWidget {
public:
    // Both lists are made at once with the same settings as PromotionChoiceLook's pictures; the
    // reason line waits for makeReason.
    DecisionLine(const QString& id, QWidget* list)
        : QWidget(list),
          pupilId(id),
          decision(PromotionChoiceLook::makeDecision(this)),
          target(PromotionChoiceLook::makeTarget(this)) {
        setObjectName(QStringLiteral("promotionLine"));
    }

    void makeReason() {
        reasonLine = new QWidget(this);
        reasonLine->setObjectName(QStringLiteral("promotionReasonLine"));
        auto* layout = new QHBoxLayout(reasonLine);
        // These margins and spacing are the kReasonBottom and kReasonGap that cellsOf uses to
        // place the painted icon and field, so the opened line falls on the painted one.
        layout->setContentsMargins(0, 0, 0, kReasonBottom);
        layout->setSpacing(kReasonGap);
        reasonIcon = new QLabel(reasonLine);
        reasonIcon->setObjectName(QStringLiteral("promotionReasonIcon"));
        reasonIcon->setFixedSize(kReasonIcon, kReasonIcon);
        reason = PromotionChoiceLook::makeReason(reasonLine);
        layout->addWidget(reasonIcon);
        layout->addWidget(reason, 1);
        // Polished now so the style's measures apply before the line gets its first geometry.
        reasonLine->ensurePolished();
        reasonIcon->ensurePolished();
        // After the lists in the chain, as if it had always been there.
        QWidget::setTabOrder(target, reason);
    }

    void showReasonState(bool present) {
        reasonIcon->setPixmap(reasonMark(present, devicePixelRatioF()));
        PromotionChoiceLook::showReasonState(reason, present);
    }

    // The id the line was made for; its signals and write-backs use this id rather than a row
    // number.
    const QString pupilId;
    ChoiceCombo* const decision;
    ChoiceCombo* const target;
    QWidget* reasonLine = nullptr;
    QLabel* reasonIcon = nullptr;
    // Null until makeReason, so callers test it before use.
    QLineEdit* reason = nullptr;
};

// Every line makeLine makes is a DecisionLine, which this cast relies on.
DecisionLine* decisionLine(QWidget* line) {
    return static_cast<DecisionLine*>(line);
}

}  // namespace

const QList<ListColumn>& PromotionList::listColumns() {
    // The figures' columns as narrow as "20.00" and "Annuelle", and the names' at least 160: at the program's
    // smallest window the whole table, "Classe d'accueil" included, fits beside the sidebar.
    static const QList<ListColumn> specs{
        {.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
        {.header = QStringLiteral("T1"), .width = 60},
        {.header = QStringLiteral("T2"), .width = 60},
        {.header = QStringLiteral("T3"), .width = 60},
        {.header = QStringLiteral("Annuelle"), .width = 84},
        {.header = QStringLiteral("Décision"), .width = 170},
        {.header = QStringLiteral("Classe d'accueil"), .width = 190},
    };
    // Built once; the constructor hands it to the base list.
    return specs;
}

PromotionList::PromotionList(QWidget* parent)
    : PaintedRowList(listColumns(), parent), m_look(new PromotionChoiceLook(this)) {
    setObjectName(QStringLiteral("promotionList"));
}

void PromotionList::setClasses(const QList<ChoiceCombo::Entry>& classes) {
    // Only stored: target pictures and opened lines use the new entries when next painted or
    // updated.
    m_classes = classes;
}

void PromotionList::setLines(std::vector<PromotionLine> lines) {
    QStringList keys;
    keys.reserve(qsizetype(lines.size()));
    // Keys go to the base list in the order of the lines, so the base list's row index is the
    // index into m_lines.
    for (const PromotionLine& line : lines) keys << line.pupilId;
    m_lines = std::move(lines);
    setKeys(std::move(keys));
}

const PromotionLine* PromotionList::row(const QString& pupilId) const {
    const int at = indexOf(pupilId);
    // An unknown pupil gives null, which text, colour, showsReason and isDerogation turn into an
    // empty answer.
    return at < 0 ? nullptr : &m_lines[size_t(at)];
}

QString PromotionList::textOf(const PromotionLine& line, Text which) const {
    switch (which) {
        case Text::Name:
            return line.name;
        case Text::Repeating:
            return line.repeating ? QStringLiteral("Déjà redoublant") : QString();
        case Text::Missing:
            // Empty unless a result is there with terms missing; with one missing term it reads "1
            // trimestre(s) sans note".
            return line.result && !line.result->isComplete()
                       ? QString::number(line.result->missingTerms()) + QStringLiteral(" trimestre(s) sans note")
                       : QString();
        case Text::Term1:
        case Text::Term2:
        case Text::Term3:
            // The offset from Term1 gives termOf its 0, 1 or 2.
            return promotion::averageText(termOf(line, int(which) - int(Text::Term1)));
        case Text::Annual:
            return promotion::averageText(annualOf(line));
        case Text::NoTarget:
            // A dash stands in the target column where the decision sends the pupil to no
            // receiving class.
            return promotion::hasReceivingClass(line.decision) ? QString() : QStringLiteral("—");
    }
    return {};
}

QColor PromotionList::colourOf(const PromotionLine& line, Text which) const {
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
            return termOf(line, int(which) - int(Text::Term1)) ? theme::ink : theme::hint;
        case Text::Annual: {
            const std::optional<double> annual = annualOf(line);
            // A missing annual average is a hint; one equal to the pass mark counts as passing,
            // since the test is >=.
            return !annual ? theme::hint : *annual >= promotion::kPassMark ? theme::primary : theme::error;
        }
        case Text::NoTarget:
            return theme::hint;
    }
    return {};
}

QString PromotionList::text(const QString& pupilId, Text which) const {
    const PromotionLine* line = row(pupilId);
    return line ? textOf(*line, which) : QString();
}

QColor PromotionList::colour(const QString& pupilId, Text which) const {
    const PromotionLine* line = row(pupilId);
    return line ? colourOf(*line, which) : QColor();
}

bool PromotionList::showsReason(const QString& pupilId) const {
    const PromotionLine* line = row(pupilId);
    return line && reasonShown(*line);
}

bool PromotionList::isDerogation(const QString& pupilId) const {
    const PromotionLine* line = row(pupilId);
    // A derogation is a decision that differs from the one proposed; these rows are painted on the
    // warning background.
    return line && line->decision != line->proposed;
}

QVariant PromotionList::targetValue(const PromotionLine& line) const {
    // Who repeats stays in his class; the others go where the council sends them.
    if (line.decision == PromotionDecision::redouble) return line.classId ? QVariant(*line.classId) : QVariant();
    return line.target ? QVariant(*line.target) : QVariant();
}

ChoiceCombo* PromotionList::decisionChoice(const QString& pupilId) {
    // Opens the row's editors through the base list; null when openLine gives no line.
    QWidget* made = openLine(indexOf(pupilId));
    return made ? decisionLine(made)->decision : nullptr;
}

ChoiceCombo* PromotionList::targetChoice(const QString& pupilId) {
    QWidget* made = openLine(indexOf(pupilId));
    return made ? decisionLine(made)->target : nullptr;
}

QLineEdit* PromotionList::reasonField(const QString& pupilId) {
    QWidget* made = openLine(indexOf(pupilId));
    // Null also while the row has never needed a reason, since the field is made only then.
    return made ? decisionLine(made)->reason : nullptr;
}

// ---- measures

const PromotionList::Heights& PromotionList::heights() const {
    // Measured once and kept until event() clears it on a font or style change.
    if (m_heights) return *m_heights;
    Heights h;
    h.name = QFontMetrics(nameFont()).height();
    h.note = textHeight(noteFont(), QStringLiteral("Déjà redoublant"));
    // The taller of a figure and the dash, so a row's height does not change when an average
    // appears.
    h.term = std::max(textHeight(termFont(), QStringLiteral("00.00")), textHeight(termFont(), QStringLiteral("—")));
    h.annual =
        std::max(textHeight(annualFont(), QStringLiteral("00.00")), textHeight(annualFont(), QStringLiteral("—")));
    h.decision = m_look->height(PromotionChoiceLook::Kind::Decision);
    h.target = m_look->height(PromotionChoiceLook::Kind::Target);
    h.noTarget = textHeight(font(), QStringLiteral("—"));
    // The reason line is as tall as the taller of its mark and field, plus the space kept under
    // the field.
    h.reasonLine = std::max(kReasonIcon, m_look->reasonHeight()) + kReasonBottom;
    m_heights = h;
    return *m_heights;
}

int PromotionList::lineHeight(const PromotionLine& line) const {
    const Heights& h = heights();
    const bool missing = line.result && !line.result->isComplete();
    // The name plus each note under it. Example: a name 17 high and notes 15 high, for a repeating
    // pupil with missing terms, give 17 + (1 + 15) + (1 + 15) = 49.
    const int pupil = h.name + (line.repeating ? kNoteGap + h.note : 0) + (missing ? kNoteGap + h.note : 0);
    const int target = promotion::hasReceivingClass(line.decision) ? h.target : h.noTarget;
    // The tallest cell sets the row's line, so every other cell is centred within it.
    return std::max({pupil, h.term, h.annual, h.decision, target});
}

int PromotionList::rowHeight(int row) const {
    const PromotionLine& line = m_lines[size_t(row)];
    return 2 * kMargin + lineHeight(line) + (reasonShown(line) ? kLineGap + heights().reasonLine : 0);
}

PromotionList::Cells PromotionList::cellsOf(int row, const QRect& rect) const {
    const PromotionLine& line = m_lines[size_t(row)];
    const Heights& h = heights();
    const int height = lineHeight(line);
    const auto column = [&](int c) {
        const QRect cell = cellRect(rect, c);
        // Each column is cut to the line's band under the top margin, leaving the reason line out
        // of the centring.
        return QRect(cell.x(), rect.top() + kMargin, cell.width(), height);
    };
    Cells at;
    // The name and the notes under it, centred together.
    const bool missing = line.result && !line.result->isComplete();
    const QRect pupil =
        centred(column(kPupil), h.name + (line.repeating ? kNoteGap + h.note : 0) + (missing ? kNoteGap + h.note : 0));
    at.name = QRect(pupil.x(), pupil.y(), pupil.width(), h.name);
    // QRect's bottom is its last pixel row, so the next block starts one further down.
    int y = at.name.bottom() + 1;
    if (line.repeating) {
        at.repeating = QRect(pupil.x(), y + kNoteGap, pupil.width(), h.note);
        y = at.repeating.bottom() + 1;
    }
    if (missing) at.missing = QRect(pupil.x(), y + kNoteGap, pupil.width(), h.note);
    for (int i = 0; i < 3; ++i)
        at.terms[i] = centred(column(kTerm1 + i), textHeight(termFont(), textOf(line, Text(int(Text::Term1) + i))));
    at.annual = centred(column(kAnnual), textHeight(annualFont(), textOf(line, Text::Annual)));
    at.decision = centred(column(kDecision), h.decision);
    at.target = centred(column(kTarget), promotion::hasReceivingClass(line.decision) ? h.target : h.noTarget);
    if (reasonShown(line)) {
        // The reason line starts where the pupil's cell starts and keeps the same space on the
        // right; the width is clamped at zero for a very narrow list.
        const int padding = cellRect(rect, kPupil).x() - rect.x();
        at.reasonLine = QRect(rect.x() + padding, rect.top() + kMargin + height + kLineGap,
                              qMax(0, rect.width() - 2 * padding), h.reasonLine);
        const int field = at.reasonLine.height() - kReasonBottom;
        at.reasonIcon =
            QRect(at.reasonLine.x(), at.reasonLine.y() + (field - kReasonIcon) / 2, kReasonIcon, kReasonIcon);
        // Placed after the mark and the gap, as the opened line's layout places its field.
        at.reason = QRect(at.reasonLine.x() + kReasonIcon + kReasonGap, at.reasonLine.y(),
                          qMax(0, at.reasonLine.width() - kReasonIcon - kReasonGap), field);
    }
    return at;
}

// ---- painting

void PromotionList::paintRow(QPainter& painter, int row, const QRect& rect, bool live) {
    const PromotionLine& line = m_lines[size_t(row)];
    const Cells at = cellsOf(row, rect);
    const bool derogation = line.decision != line.proposed;
    const QColor ground = derogation ? theme::warningBackground : theme::surface;
    // The same ground is passed to every picture below so they blend with the row's background.
    if (derogation) painter.fillRect(rect, ground);
    const auto text = [&painter](const QRect& where, const QFont& font, const QColor& colour, const QString& what) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, what);
    };
    text(at.name, nameFont(), theme::ink,
         QFontMetrics(nameFont()).elidedText(line.name, Qt::ElideRight, at.name.width()));
    if (line.repeating) text(at.repeating, noteFont(), theme::warning, textOf(line, Text::Repeating));
    if (!at.missing.isNull()) text(at.missing, noteFont(), theme::muted, textOf(line, Text::Missing));
    for (int i = 0; i < 3; ++i) {
        const Text term = Text(int(Text::Term1) + i);
        text(at.terms[i], termFont(), colourOf(line, term), textOf(line, term));
    }
    text(at.annual, annualFont(), colourOf(line, Text::Annual), textOf(line, Text::Annual));
    const bool receives = promotion::hasReceivingClass(line.decision);
    if (!receives) text(at.target, font(), theme::hint, textOf(line, Text::NoTarget));
    // When live, painting stops after the texts: no picture of the decision, target or reason is
    // drawn.
    if (live) return;
    // The editors as they look when nobody is on them.
    painter.drawPixmap(at.decision.topLeft(),
                       m_look->picture(PromotionChoiceLook::Kind::Decision, PromotionChoiceLook::decisionEntries(),
                                       int(line.decision), true, at.decision.size(), ground));
    if (receives)
        painter.drawPixmap(at.target.topLeft(),
                           m_look->picture(PromotionChoiceLook::Kind::Target, m_classes, targetValue(line),
                                           line.decision != PromotionDecision::redouble, at.target.size(), ground));
    if (!at.reasonLine.isNull()) {
        const bool present = promotion::hasReason(line.reason);
        painter.drawPixmap(at.reasonIcon.topLeft(), reasonMark(present, devicePixelRatioF()));
        painter.drawPixmap(at.reason.topLeft(), m_look->reasonPicture(line.reason, present, at.reason.size(), ground));
    }
}

PaintedRowList::CutText PromotionList::cutText(int row) const {
    // The name's cell, its font and its full text, the ones paintRow elides.
    return {cellsOf(row, rowRect(row)).name, nameFont(), m_lines[size_t(row)].name};
}

bool PromotionList::event(QEvent* event) {
    // Either change can alter the measured heights, so the cache is dropped and heights() measures
    // anew on its next call.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_heights.reset();
    return PaintedRowList::event(event);
}

// ---- the rows' editors

QWidget* PromotionList::makeLine(int row) {
    // The id is captured by value, so the signals keep naming this pupil whatever row it sits in
    // later.
    const QString id = m_lines[size_t(row)].pupilId;
    auto* made = new DecisionLine(id, this);
    connect(made->decision, &ChoiceCombo::valueChosen, this,
            [this, id](const QVariant& value) { emit decisionChosen(id, PromotionDecision(value.toInt())); });
    connect(made->target, &ChoiceCombo::valueChosen, this, [this, id](const QVariant& value) {
        // An invalid value, the placeholder, is sent as no target.
        emit targetChosen(id, value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    return made;
}

void PromotionList::updateLine(QWidget* line, int row) {
    DecisionLine* made = decisionLine(line);
    const PromotionLine& shown = m_lines[size_t(row)];
    const QRect rect = rowRect(row);
    const Cells at = cellsOf(row, rect);
    // cellsOf works in the list's coordinates; each rectangle is moved by the row's top-left so it
    // is relative to that corner.
    const QPoint origin = rect.topLeft();
    made->decision->setValue(int(shown.decision));
    made->decision->setGeometry(at.decision.translated(-origin));
    // The entries are set on every update, so a class list set after the line was opened still
    // reaches it.
    made->target->setEntries(m_classes);
    made->target->setValue(targetValue(shown));
    made->target->setEnabled(shown.decision != PromotionDecision::redouble);
    made->target->setVisible(promotion::hasReceivingClass(shown.decision));
    made->target->setGeometry(at.target.translated(-origin));

    const bool required = reasonShown(shown);
    if (required && !made->reason) {
        made->makeReason();
        // The text is set before the connection; setText never emits textEdited, so only typing
        // reaches reasonEdited.
        made->reason->setText(shown.reason);
        connect(made->reason, &QLineEdit::textEdited, this, [this, made](const QString& text) {
            // The mark beside the field follows the typing, and the row keeps what was typed for when it is
            // painted again; the field itself is never rebuilt.
            made->showReasonState(promotion::hasReason(text));
            // The row is looked up again by id at the time of typing, since the lines may have
            // been replaced since.
            if (const int at = indexOf(made->pupilId); at >= 0) m_lines[size_t(at)].reason = text;
            emit reasonEdited(made->pupilId, text);
        });
    }
    // Once made, the reason line stays; it is hidden when no longer required rather than
    // destroyed.
    if (made->reason) {
        // Set only when it differs, so a field already holding the text keeps its cursor and undo
        // history.
        if (made->reason->text() != shown.reason) made->reason->setText(shown.reason);
        made->showReasonState(promotion::hasReason(shown.reason));
        made->reasonLine->setGeometry(at.reasonLine.translated(-origin));
        made->reasonLine->setVisible(required);
    }
}

}  // namespace tav

#include "moc_promotion_list.cpp"
