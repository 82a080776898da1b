/*
 * Turns the pupils' stored marks into painted rows of the marks table and lays real mark fields
 * over a row only once the row list asks for its line widget. setLines fills each row's shown
 * average, colour and appreciation and hands the pupil ids to PaintedRowList as row keys; every
 * later lookup goes from a pupil id to a row through indexOf. cellsOf is the one place that
 * measures a row, so painting, the fields' geometry, markRect and the tooltip's cut name all
 * agree. Typed marks leave the list only through markSubmitted, and saved ones come back through
 * showSaved or showAllSaved.
 */
#include "presentation/screens/grades/grade_list.h"

#include "core/constants/appreciations.h"
#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {
namespace {

// 6 px above and below the fields, as in every list of editors.
constexpr int kMargin = 6;
// Width of the box the average is centred in, narrower than its 110 px column.
constexpr int kAverageWidth = 70;

// A rectangle of `size` placed in `area` as a layout aligns it (whole pixels, rounded down).
QRect placed(const QRect& area, QSize size, Qt::Alignment align) {
    // Never larger than the area. With a 110 px area at x 100 and an 84 px field centred, x = 100
    // + (110 - 84) / 2 = 113; AlignLeft keeps x at 100.
    size = size.boundedTo(area.size());
    int x = area.x();
    // Centred vertically as well: a 17 px line of text in a 30 px area starts 6 px down, since (30
    // - 17) / 2 rounds down.
    const int y = area.y() + (area.height() - size.height()) / 2;
    if (align & Qt::AlignHCenter) x += (area.width() - size.width()) / 2;
    return {QPoint(x, y), size};
}

QFont nameFont() {
    return theme::font(theme::TextStyle::Body);
}

// The bold weight only for a real average; the "—" shown without one keeps the body weight, so its
// cell is measured and painted with the same font.
QFont averageFont(const QString& text) {
    return theme::font(text == QStringLiteral("—") ? theme::TextStyle::Body : theme::TextStyle::Emphasis);
}

// A row's two fields, laid over its painted row.
class MarksLine : public QWidget {
public:
    MarksLine(const QString& id, QWidget* list)
        : QWidget(list), pupilId(id), devoir(new GradeField(this)), composition(new GradeField(this)) {
        setObjectName(QStringLiteral("gradeLine"));
        devoir->setObjectName(QStringLiteral("devoirField"));
        composition->setObjectName(QStringLiteral("compositionField"));
    }
    GradeField* field(GradeType type) const { return type == GradeType::composition ? composition : devoir; }

    const QString pupilId;
    GradeField* const devoir;
    GradeField* const composition;
};

// Every line the list hands back was made by makeLine, so the cast holds only for widgets that
// came from it.
MarksLine* marksLine(QWidget* line) {
    return static_cast<MarksLine*>(line);
}

std::optional<double> scoreOf(const GradeLine& line, GradeType type) {
    return type == GradeType::composition ? line.composition : line.devoir;
}

}  // namespace

QList<ListColumn> GradeList::listColumns() {
    return {{.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
            {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Composition"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Moyenne"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Appréciation"), .width = 130}};
}

GradeList::GradeList(GradeFieldLook* look, QWidget* parent) : PaintedRowList(listColumns(), parent), m_look(look) {
    setObjectName(QStringLiteral("gradeList"));
}

// The averages come in with the lines and are not worked out here; only what the row shows of them
// is derived. For example, an average of 9.5 gives the error colour, and 10 gives the primary one.
// Any old averageText, colour or appreciation in the input is overwritten.
void GradeList::setLines(std::vector<GradeLine> lines) {
    QStringList keys;
    keys.reserve(qsizetype(lines.size()));
    for (GradeLine& line : lines) {
        keys << line.pupilId;
        if (line.average) {
            line.averageText = MarkRules::twoDecimals(*line.average);
            line.averageColour = *line.average >= 10 ? theme::primary : theme::error;
            line.appreciation = appreciationOf(*line.average);
        } else {
            line.averageText = QStringLiteral("—");
            line.averageColour = theme::hint;
            line.appreciation.clear();
        }
    }
    m_lines = std::move(lines);
    // The lines are stored before the keys are given, so code that reacts to the new keys already
    // finds the matching m_lines entries.
    setKeys(std::move(keys));
}

const GradeLine* GradeList::row(const QString& pupilId) const {
    const int at = indexOf(pupilId);
    // Null for a pupil who is not in the list.
    return at < 0 ? nullptr : &m_lines[size_t(at)];
}

void GradeList::showSaved(const QString& pupilId, GradeType type, const std::optional<double>& score) {
    const int at = indexOf(pupilId);
    // A save that comes back for a pupil no longer listed is dropped.
    if (at < 0) return;
    (type == GradeType::composition ? m_lines[size_t(at)].composition : m_lines[size_t(at)].devoir) = score;
    // Only a field already made is told; a row still painted picks the new mark up from m_lines on
    // its next paint, which update asks for.
    if (GradeField* f = openedField(pupilId, type)) f->showSaved(score);
    update(rowRect(at));
}

void GradeList::showAllSaved() {
    for (const QString& id : keys()) {
        QWidget* made = line(id);
        if (!made) continue;
        // Each id comes from keys(), so its index is in range.
        const GradeLine& stored = m_lines[size_t(indexOf(id))];
        for (const GradeType type : {GradeType::devoir, GradeType::composition})
            marksLine(made)->field(type)->showSaved(scoreOf(stored, type));
    }
}

GradeField* GradeList::field(const QString& pupilId, GradeType type) {
    QWidget* made = openLine(indexOf(pupilId));
    return made ? marksLine(made)->field(type) : nullptr;
}

GradeField* GradeList::openedField(const QString& pupilId, GradeType type) const {
    QWidget* made = line(pupilId);
    return made ? marksLine(made)->field(type) : nullptr;
}

// Empty for an unknown pupil. Works whether or not the row has fields, since it measures the
// painted cells.
QRect GradeList::markRect(const QString& pupilId, GradeType type) const {
    const int at = indexOf(pupilId);
    if (at < 0) return {};
    const Cells cells = cellsOf(at, rowRect(at));
    return type == GradeType::composition ? cells.composition : cells.devoir;
}

// Every row is as high, whatever its index: the field's height plus 6 px above and below, so a 30
// px field gives 42.
int GradeList::rowHeight(int) const {
    return m_look->size().height() + 2 * kMargin;
}

GradeList::Cells GradeList::cellsOf(int row, const QRect& rect) const {
    const GradeLine& line = m_lines[size_t(row)];
    const QSize field = m_look->size();
    // Each column's cell as high as a field, under the row's margin.
    const auto column = [&](int c) {
        const QRect cell = cellRect(rect, c);
        // Every cell starts under the margin and is one field high, so the placed() calls below
        // centre text within the field's band rather than the whole row.
        return QRect(cell.x(), rect.top() + kMargin, cell.width(), field.height());
    };
    const QRect appreciation = column(4);
    // Each size is capped by placed() at its cell, so a long appreciation never goes below the
    // field's band.
    return {.name = placed(column(0), {column(0).width(), QFontMetrics(nameFont()).height()}, Qt::AlignLeft),
            .devoir = placed(column(1), field, Qt::AlignHCenter),
            .composition = placed(column(2), field, Qt::AlignHCenter),
            .average = placed(column(3), {kAverageWidth, QFontMetrics(averageFont(line.averageText)).height()},
                              Qt::AlignHCenter),
            // As a label sizes a line of text (a pixel more than the font's height).
            .appreciation = placed(appreciation,
                                   {appreciation.width(), QFontMetrics(nameFont())
                                                              .boundingRect(QRect(0, 0, appreciation.width(), 2000),
                                                                            Qt::AlignLeft, line.appreciation)
                                                              .height()},
                                   Qt::AlignLeft)};
}

void GradeList::paintRow(QPainter& painter, int row, const QRect& rect, bool live) {
    const GradeLine& line = m_lines[size_t(row)];
    const Cells at = cellsOf(row, rect);
    painter.setFont(nameFont());
    painter.setPen(theme::ink);
    painter.drawText(at.name, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(line.name, Qt::ElideRight, at.name.width()));
    // A row with its fields shown (live) leaves the marks to them; drawing the pictures too would
    // show under the fields.
    if (!live) {
        // The marks as their fields show them.
        painter.drawPixmap(at.devoir.topLeft(), m_look->picture(MarkRules::format(line.devoir)));
        painter.drawPixmap(at.composition.topLeft(), m_look->picture(MarkRules::format(line.composition)));
    }
    painter.setFont(averageFont(line.averageText));
    painter.setPen(line.averageColour);
    painter.drawText(at.average, Qt::AlignCenter, line.averageText);
    if (!line.appreciation.isEmpty()) {
        painter.setFont(nameFont());
        painter.setPen(theme::muted);
        // Intersected with any clip already set, so the text stays inside both its cell and
        // whatever area the painter was limited to.
        painter.setClipRect(at.appreciation, Qt::IntersectClip);
        painter.drawText(at.appreciation, Qt::AlignLeft | Qt::AlignVCenter, line.appreciation);
    }
}

QWidget* GradeList::makeLine(int row) {
    // The id is captured rather than the row number, because a later setLines can move or drop the
    // pupil.
    const QString id = m_lines[size_t(row)].pupilId;
    auto* made = new MarksLine(id, this);
    for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
        GradeField* f = made->field(type);
        // showSaved, not setValue: a new field starts from the stored mark whatever it held.
        f->showSaved(scoreOf(m_lines[size_t(row)], type));
        connect(f, &GradeField::submitted, this,
                [this, id, type](const QString& text) { emit markSubmitted(id, type, text); });
        // Enter on a mark written: the same mark of the next pupil.
        connect(f, &GradeField::moveRequested, this, [this, id, type](int rows) {
            // The row is looked up again when the move is asked, so it follows the pupil's current
            // place; nothing happens for a pupil gone or at either end of the list.
            const int to = indexOf(id) + rows;
            if (indexOf(id) >= 0 && to >= 0 && to < count()) focusRow(to, type == GradeType::composition ? 1 : 0);
        });
    }
    return made;
}

void GradeList::updateLine(QWidget* line, int row) {
    MarksLine* marks = marksLine(line);
    const GradeLine& stored = m_lines[size_t(row)];
    const Cells at = cellsOf(row, rowRect(row));
    // cellsOf measures in the list's coordinates, and the fields are children of the line, so each
    // rectangle is moved back by the row's top-left.
    const QPoint origin = rowRect(row).topLeft();
    marks->devoir->setGeometry(at.devoir.translated(-origin));
    marks->composition->setGeometry(at.composition.translated(-origin));
    // Only a mark that changed replaces the text: what is being typed stays.
    marks->devoir->setValue(stored.devoir);
    marks->composition->setValue(stored.composition);
}

bool GradeList::keepsLine(const QWidget* line) const {
    // A mark typed and not written yet (refused, or not confirmed) stays in its field.
    const auto* marks = static_cast<const MarksLine*>(line);
    return marks->devoir->isDirty() || marks->composition->isDirty();
}

PaintedRowList::CutText GradeList::cutText(int row) const {
    // The name's cell, font and full text, so a name cut by the ellipsis in paintRow can be shown
    // whole.
    return {cellsOf(row, rowRect(row)).name, nameFont(), m_lines[size_t(row)].name};
}

}  // namespace tav

#include "moc_grade_list.cpp"
