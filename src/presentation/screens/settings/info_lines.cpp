/*
 * Shows label and value lines in one of two modes. In the first they are painted directly in
 * measured rows; in the second they are QLabels in a QGridLayout. A null m_grid means the painted
 * mode. Once the grid exists, the size hints defer to QWidget and its layout, and paintEvent draws
 * nothing. rowsFor is the single place where painted geometry is worked out, and both
 * heightForWidth and paintEvent use it, so the measured rows and the drawn rows always match.
 */
#include "presentation/screens/settings/info_lines.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace tav {
namespace {

constexpr int kLabelColumn = 170;
constexpr int kColumnGap = 16;
constexpr int kLineGap = 10;
constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
constexpr int kValueFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextWordWrap;

QFont labelFont() {
    return theme::font(theme::TextStyle::Body);
}

QFont valueFont() {
    return theme::font(theme::TextStyle::RowTitle);
}

// An empty text still takes one line's height, so its row does not collapse. The width is at least
// 1, so a value column squeezed to zero still yields a height. The text is measured in a box 2000
// pixels high.
int textHeight(const QFont& font, int flags, int width, const QString& text) {
    const QFontMetrics metrics(font);
    if (text.isEmpty()) return metrics.height();
    return metrics.boundingRect(QRect(0, 0, qMax(width, 1), 2000), flags, text).height();
}

}  // namespace

InfoLines::InfoLines(Drawing drawing, QWidget* parent) : QWidget(parent), m_labelWidth(kLabelColumn) {
    setObjectName(QStringLiteral("infoLines"));
    if (drawing == Drawing::Labels) makeGrid();
}

void InfoLines::setLines(const QList<Line>& lines) {
    // Equal lines do nothing, which spares rebuilding labels and a relayout.
    if (lines == m_lines) return;
    m_lines = lines;
    if (m_grid) {
        // Repeated takeAt(0) empties the grid from the front, and each label and its layout item
        // are deleted before the new ones are made.
        while (QLayoutItem* item = m_grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        makeLabels();
    }
    updateGeometry();
    update();
}

void InfoLines::setLabelWidth(int width) {
    m_labelWidth = width;
    if (m_grid) {
        // Both the column minimum and each existing label's fixed width are changed, because
        // makeLabels fixed that width when it made the labels.
        m_grid->setColumnMinimumWidth(0, width);
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (QLayoutItem* item = m_grid->itemAtPosition(row, 0); item && item->widget())
                item->widget()->setFixedWidth(width);
    }
    updateGeometry();
    update();
}

QString InfoLines::value(const QString& label) const {
    for (const Line& line : m_lines)
        if (line.first == label) return line.second;
    return {};
}

bool InfoLines::hasLine(const QString& label) const {
    for (const Line& line : m_lines)
        if (line.first == label) return true;
    return false;
}

QList<InfoLines::Row> InfoLines::rowsFor(int width) const {
    // Example: with width 400 and a label column of 170, the values get 400 - 170 - 16 = 214. qMax
    // keeps this from going negative.
    const int valueWidth = qMax(0, width - m_labelWidth - kColumnGap);
    QList<Row> rows;
    int top = 0;
    for (const Line& line : m_lines) {
        const Row row{top, textHeight(labelFont(), kLabelFlags, m_labelWidth, line.first),
                      textHeight(valueFont(), kValueFlags, valueWidth, line.second)};
        rows.append(row);
        // Each row is as tall as its taller part, plus the 10-pixel gap; the first row starts at
        // 0.
        top += qMax(row.labelHeight, row.valueHeight) + kLineGap;
    }
    return rows;
}

bool InfoLines::hasHeightForWidth() const {
    // Painted, the values wrap in the width given.
    return m_grid ? QWidget::hasHeightForWidth() : true;
}

int InfoLines::heightForWidth(int width) const {
    if (m_grid) return QWidget::heightForWidth(width);
    const QList<Row> rows = rowsFor(width);
    // The height is the last row's top plus its taller part, so no gap is counted after the last
    // line. No lines gives 0.
    return rows.isEmpty() ? 0 : rows.back().top + qMax(rows.back().labelHeight, rows.back().valueHeight);
}

QSize InfoLines::sizeHint() const {
    if (m_grid) return QWidget::sizeHint();
    // The values take no width of their own: they wrap in what the labels' column leaves.
    const int width = m_labelWidth + kColumnGap;
    return {width, heightForWidth(width)};
}

QSize InfoLines::minimumSizeHint() const {
    if (m_grid) return QWidget::minimumSizeHint();
    // The minimum height is 0, because heightForWidth supplies the real height for a given width.
    return {m_labelWidth + kColumnGap, 0};
}

void InfoLines::paintEvent(QPaintEvent*) {
    if (m_grid) return;
    QPainter painter(this);
    const int valueLeft = m_labelWidth + kColumnGap;
    const int valueWidth = qMax(0, width() - valueLeft);
    const QList<Row> rows = rowsFor(width());
    for (int i = 0; i < rows.size(); ++i) {
        painter.setFont(labelFont());
        painter.setPen(theme::muted);
        const QRect label(0, rows[i].top, m_labelWidth, rows[i].labelHeight);
        // The label is clipped to its column, so a long label cannot draw over the value. Values
        // are not clipped; they wrap inside their own width instead.
        painter.save();
        painter.setClipRect(label);
        // rowsFor builds exactly one row per line, in order, so rows[i] and m_lines[i] describe
        // the same line.
        painter.drawText(label, kLabelFlags, m_lines[i].first);
        painter.restore();
        painter.setFont(valueFont());
        painter.setPen(theme::ink);
        painter.drawText(QRect(valueLeft, rows[i].top, valueWidth, rows[i].valueHeight), kValueFlags,
                         m_lines[i].second);
    }
}

void InfoLines::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (m_grid) return;
    // This runs only on the first entry, since m_grid is set from then on. The painted text is
    // replaced in place by labels that use the same column width and gaps.
    makeGrid();
    makeLabels();
    updateGeometry();
    update();
}

void InfoLines::makeGrid() {
    // Creating the layout with this installs it on the widget, which then owns it.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kColumnGap);
    m_grid->setVerticalSpacing(kLineGap);
    m_grid->setColumnMinimumWidth(0, m_labelWidth);
    m_grid->setColumnStretch(1, 1);
}

void InfoLines::makeLabels() {
    for (int row = 0; row < m_lines.size(); ++row) {
        auto* label = new QLabel(m_lines[row].first, this);
        label->setTextFormat(Qt::PlainText);
        theme::setTextStyle(label, theme::TextStyle::Muted);
        label->setFixedWidth(m_labelWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* value = new QLabel(m_lines[row].second, this);
        // Values are named by row index, so names follow the line order of the latest setLines.
        value->setObjectName(QStringLiteral("infoValue_%1").arg(row));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        // On its label's line: given the height of more lines than it needs, a value would sit in their middle.
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setFont(valueFont());
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, theme::ink);
        value->setPalette(palette);
        // With an ignored horizontal policy, the value takes the width the grid gives it, so a
        // long value wraps instead of widening the card.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_grid->addWidget(label, row, 0, Qt::AlignTop);
        m_grid->addWidget(value, row, 1, Qt::AlignTop);
    }
}

}  // namespace tav

#include "moc_info_lines.cpp"
