#include "presentation/screens/grades/grade_row.h"

#include "presentation/screens/grades/grade_field.h"
#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tav {
namespace {

// As the cells of a row of editors: 8 px inside each column, 6 px above and below the fields.
constexpr int kPadding = 8;
constexpr int kMargin = 6;
constexpr int kAverageWidth = 70;

// A rectangle of `size` placed in `area` as a layout aligns it (whole pixels, rounded down).
QRect placed(const QRect& area, QSize size, Qt::Alignment align) {
    size = size.boundedTo(area.size());
    int x = area.x();
    int y = area.y() + (area.height() - size.height()) / 2;
    if (align & Qt::AlignHCenter) x += (area.width() - size.width()) / 2;
    return {QPoint(x, y), size};
}

QFont nameFont() {
    return theme::font(14);
}

QFont averageFont(const QString& text) {
    return theme::font(14, text == QStringLiteral("—") ? QFont::Normal : QFont::Bold);
}

}  // namespace

QList<ColumnSpec> GradeRow::columnSpecs() {
    return {{.header = QStringLiteral("Élève"), .share = 1, .minWidth = 160},
            {.header = QStringLiteral("Devoir"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Composition"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Moyenne"), .width = 110, .align = Qt::AlignCenter},
            {.header = QStringLiteral("Appréciation"), .width = 130}};
}

GradeRow::GradeRow(const QString& pupilId, const QList<ColumnSpec>& columns, GradeFieldLook* look, QWidget* parent)
    : QWidget(parent), m_pupilId(pupilId), m_columns(columns), m_look(look) {
    setObjectName(QStringLiteral("gradeRow"));
    // Stands in the Tab chain for its fields until they are made.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    showMarks(nullptr, nullptr);
}

void GradeRow::setName(const QString& name) {
    if (m_name == name) return;
    m_name = name;
    update();
}

void GradeRow::showMarks(const GradeModel* devoir, const GradeModel* composition) {
    const std::optional<double> devoirScore = devoir ? std::optional(devoir->score) : std::nullopt;
    const std::optional<double> compositionScore = composition ? std::optional(composition->score) : std::nullopt;
    if (m_devoir) {
        m_devoir->setValue(devoirScore);
        m_composition->setValue(compositionScore);
    }
    m_devoirValue = devoirScore;
    m_compositionValue = compositionScore;
    m_average = MarkRules::pupilAverage(devoir, composition);
    if (m_average) {
        m_averageText = MarkRules::twoDecimals(*m_average);
        m_averageColour = *m_average >= 10 ? theme::primary : theme::error;
        m_appreciation = MarkRules::appreciation(*m_average);
    } else {
        m_averageText = QStringLiteral("—");
        m_averageColour = theme::hint;
        m_appreciation.clear();
    }
    update();
}

void GradeRow::showSaved(GradeType type, const std::optional<double>& score) {
    valueOf(type) = score;
    if (GradeField* f = openedField(type)) f->showSaved(score);
    update();
}

GradeField* GradeRow::field(GradeType type) {
    openFields();
    return openedField(type);
}

GradeField* GradeRow::openedField(GradeType type) const {
    return type == GradeType::composition ? m_composition : m_devoir;
}

void GradeRow::openFields() {
    if (m_devoir) return;
    m_devoir = new GradeField(this);
    m_devoir->setObjectName(QStringLiteral("devoirField"));
    m_composition = new GradeField(this);
    m_composition->setObjectName(QStringLiteral("compositionField"));
    m_devoir->showSaved(m_devoirValue);
    m_composition->showSaved(m_compositionValue);
    placeFields();
    // The fields take the row's place in the Tab chain.
    QWidget::setTabOrder(this, m_devoir);
    QWidget::setTabOrder(m_devoir, m_composition);
    setFocusPolicy(Qt::NoFocus);
    m_devoir->show();
    m_composition->show();
    emit fieldsOpened();
}

void GradeRow::placeFields() {
    if (!m_devoir) return;
    const Cells at = cells();
    m_devoir->setGeometry(at.devoir);
    m_composition->setGeometry(at.composition);
}

int GradeRow::fieldHeight() const {
    return m_look->size().height();
}

GradeRow::Cells GradeRow::cells() const {
    const QList<int> widths = columnWidths(m_columns, width());
    QList<QRect> columns;
    int x = 0;
    const int height = fieldHeight();
    for (const int w : widths) {
        columns << QRect(x + kPadding, kMargin, qMax(0, w - 2 * kPadding), height);
        x += w;
    }
    while (columns.size() < 5) columns << QRect();
    const QSize field = m_look->size();
    const int textHeight = QFontMetrics(nameFont()).height();
    const int averageHeight = QFontMetrics(averageFont(m_averageText)).height();
    return {.name = placed(columns[0], {columns[0].width(), textHeight}, Qt::AlignLeft),
            .devoir = placed(columns[1], field, Qt::AlignHCenter),
            .composition = placed(columns[2], field, Qt::AlignHCenter),
            .average = placed(columns[3], {kAverageWidth, averageHeight}, Qt::AlignHCenter),
            // As a label sizes a line of text (a pixel more than the font's height).
            .appreciation = placed(columns[4],
                                   {columns[4].width(), QFontMetrics(nameFont())
                                                            .boundingRect(QRect(0, 0, columns[4].width(), 2000),
                                                                          Qt::AlignLeft, m_appreciation)
                                                            .height()},
                                   Qt::AlignLeft)};
}

QSize GradeRow::sizeHint() const {
    int width = 0;
    for (const ColumnSpec& c : m_columns) width += c.width > 0 ? c.width : c.minWidth;
    return {width, fieldHeight() + 2 * kMargin};
}

QSize GradeRow::minimumSizeHint() const {
    return sizeHint();
}

bool GradeRow::event(QEvent* event) {
    // The name cut with an ellipsis shows whole in a tooltip.
    if (event->type() == QEvent::ToolTip) return showElidedTextTip(this, event, cells().name, nameFont(), m_name);
    return QWidget::event(event);
}

void GradeRow::paintEvent(QPaintEvent*) {
    const Cells at = cells();
    QPainter painter(this);
    painter.setFont(nameFont());
    painter.setPen(theme::ink);
    painter.drawText(at.name, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_name, Qt::ElideRight, at.name.width()));
    if (!m_devoir) {
        // The marks as their fields show them.
        painter.drawPixmap(at.devoir.topLeft(), m_look->picture(MarkRules::format(m_devoirValue)));
        painter.drawPixmap(at.composition.topLeft(), m_look->picture(MarkRules::format(m_compositionValue)));
    }
    painter.setFont(averageFont(m_averageText));
    painter.setPen(m_averageColour);
    painter.drawText(at.average, Qt::AlignCenter, m_averageText);
    if (!m_appreciation.isEmpty()) {
        painter.setFont(nameFont());
        painter.setPen(theme::muted);
        painter.setClipRect(at.appreciation);
        painter.drawText(at.appreciation, Qt::AlignLeft | Qt::AlignVCenter, m_appreciation);
    }
}

void GradeRow::resizeEvent(QResizeEvent* event) {
    placeFields();
    QWidget::resizeEvent(event);
}

void GradeRow::enterEvent(QEnterEvent* event) {
    // The pointer comes: the fields are there before the click, with their cursor.
    openFields();
    QWidget::enterEvent(event);
}

void GradeRow::mousePressEvent(QMouseEvent* event) {
    // A click on a painted mark that came before the pointer was seen over the row (a row that has just
    // appeared under it): the field under the pointer takes it.
    if (!m_devoir) {
        openFields();
        for (GradeField* f : {m_devoir, m_composition}) {
            if (f->geometry().contains(event->position().toPoint())) {
                f->setFocus(Qt::MouseFocusReason);
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void GradeRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    openFields();
    // Tab lands on the first field, Shift+Tab on the last, as if they had been there.
    GradeField* next = event->reason() == Qt::BacktabFocusReason ? m_composition : m_devoir;
    next->setFocus(event->reason());
}

}  // namespace tav

#include "moc_grade_row.cpp"
