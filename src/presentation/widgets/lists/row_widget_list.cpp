#include "presentation/widgets/lists/row_widget_list.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/column_row.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kCardRadius = 12;

}  // namespace

void paintListCard(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    painter.setPen(QPen(theme::border, 1));
    painter.setBrush(theme::surface);
    painter.drawPath(card);
    // The card less its four corner squares: the rules drawn next never reach a corner, and a clip of
    // rectangles costs nothing to draw through, where a clip made of the rounded path is drawn into a mask
    // as tall as the whole list.
    painter.setClipRegion(QRegion(rect.adjusted(kCardRadius, 0, -kCardRadius, 0)) +
                          QRegion(rect.adjusted(0, kCardRadius, 0, -kCardRadius)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(theme::border);
}

namespace {

// As the cells of a ColumnRow: 8 px inside each column; the header row has 11 px above and below its labels.
constexpr int kPadding = 8;
constexpr int kHeaderMargin = 11;

QFont headerFont() {
    return theme::font(theme::TextStyle::ColumnHeader);
}

// The size a label of `text` asks for in the header font, measured as QLabel measures it (without centring,
// which would round the width up).
QSize headerTextSize(const QString& text, Qt::Alignment align) {
    const int flags = int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    return QFontMetrics(headerFont()).boundingRect(0, 0, 2000, 2000, flags, text).size();
}

}  // namespace

ColumnHeaderStrip::ColumnHeaderStrip(const QList<ListColumn>& columns, QWidget* parent)
    : QWidget(parent), m_columns(columns) {
    setObjectName(QStringLiteral("columnHeaderRow"));
}

QStringList ColumnHeaderStrip::texts() const {
    QStringList all;
    for (const ListColumn& column : m_columns) all << column.header;
    return all;
}

QRect ColumnHeaderStrip::textRect(int column) const {
    if (column < 0 || column >= m_columns.size()) return {};
    const QList<int> widths = columnWidths(m_columns, width());
    int x = 0;
    for (int i = 0; i < column; ++i) x += widths[i];
    const ListColumn& heading = m_columns[column];
    const QRect cell(x + kPadding, kHeaderMargin, qMax(0, widths[column] - 2 * kPadding),
                     qMax(0, height() - 2 * kHeaderMargin));
    // The label's own height, centred in the cell; a left-aligned label fills the cell's width, another keeps
    // its own, placed as a layout aligns it.
    const QSize text = headerTextSize(heading.header, heading.align);
    const int h = qMin(cell.height(), text.height());
    const int top = cell.y() + (cell.height() - h) / 2;
    if ((heading.align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) return {cell.x(), top, cell.width(), h};
    const int w = qMin(cell.width(), text.width());
    int left = cell.x();
    if (heading.align & Qt::AlignHCenter)
        left += (cell.width() - w) / 2;
    else if (heading.align & Qt::AlignRight)
        left += cell.width() - w;
    return {left, top, w, h};
}

QSize ColumnHeaderStrip::sizeHint() const {
    int width = 0;
    int text = 0;
    for (const ListColumn& column : m_columns) {
        width += column.width > 0 ? column.width : column.minWidth;
        text = qMax(text, headerTextSize(column.header, column.align).height());
    }
    return {width, text + 2 * kHeaderMargin};
}

QSize ColumnHeaderStrip::minimumSizeHint() const {
    return sizeHint();
}

void ColumnHeaderStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::pageBackground);
    painter.setFont(headerFont());
    painter.setPen(theme::muted);
    for (int i = 0; i < m_columns.size(); ++i) {
        const QRect at = textRect(i);
        painter.save();
        painter.setClipRect(at);
        painter.drawText(at, int(m_columns[i].align), m_columns[i].header);
        painter.restore();
    }
}

RowWidgetList::RowWidgetList(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_rowsLayout(new QVBoxLayout), m_empty(new QLabel(this)) {
    setObjectName(QStringLiteral("rowWidgetList"));
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    // One pixel between rows lets the card's rule show through.
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(1);
    m_empty->setObjectName(QStringLiteral("rowWidgetListEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setContentsMargins(12, 14, 12, 14);
    theme::setTextStyle(m_empty, theme::TextStyle::Muted);
    m_empty->hide();
    m_layout->addLayout(m_rowsLayout);
    m_layout->addWidget(m_empty);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void RowWidgetList::setColumns(const QList<ListColumn>& columns, Header header) {
    m_columns = columns;
    delete m_header;
    m_header = nullptr;
    if (columns.isEmpty()) return;
    if (header == Header::Painted)
        m_header = new ColumnHeaderStrip(columns, this);
    else
        m_header = ColumnRow::header(columns, this);
    m_layout->insertWidget(0, m_header);
}

void RowWidgetList::sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update) {
    const QList<QWidget*> rows = m_rows.sync(keys, make, update);
    if (rows != m_shown) {
        // Taking a widget out of a layout and putting it back keeps it (and its focus): only the order moves.
        // (A long list filled a part at a time takes its rows through append instead.)
        for (QWidget* row : rows) m_rowsLayout->removeWidget(row);
        for (QWidget* row : rows) {
            // Only new rows change parent: moving a widget between parents makes the style sheet restyle it.
            m_rowsLayout->addWidget(row);
            row->show();
        }
        m_shown = rows;
    }
    m_empty->setVisible(rows.isEmpty() && !m_empty->text().isEmpty());
    QWidget::update();
}

void RowWidgetList::append(const QStringList& keys, const KeyedWidgets::Make& make, bool shown) {
    const QList<QWidget*> added = m_rows.append(keys, make);
    if (added.isEmpty()) return;
    for (QWidget* row : added) {
        m_rowsLayout->addWidget(row);
        row->setVisible(shown);
    }
    m_shown += added;
    m_empty->setVisible(false);
    QWidget::update();
}

void RowWidgetList::setEmptyText(const QString& text) {
    m_empty->setText(text);
    m_empty->setVisible(m_rows.count() == 0 && !text.isEmpty());
}

void RowWidgetList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The card, then the rules: the gaps between rows are drawn in the rule colour.
    paintListCard(painter, rect());
    if (m_header)
        painter.drawLine(m_header->geometry().bottomLeft() + QPoint(0, 1),
                         m_header->geometry().bottomRight() + QPoint(0, 1));
    // Only the rules in the part repainted: a class of a thousand pupils in a scrolling page shows a few dozen,
    // and drawing a line clipped away costs as much as drawing it.
    const QRect repainted = event->rect();
    for (int i = 0; i + 1 < m_shown.size(); ++i) {
        const int y = m_shown[i]->geometry().bottom() + 1;
        if (y < repainted.top() || y > repainted.bottom()) continue;
        painter.drawLine(1, y, width() - 2, y);
    }
}

}  // namespace tav

#include "moc_row_widget_list.cpp"
