#include "presentation/widgets/row_widget_list.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/column_row.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tav {

void paintListCard(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.setPen(QPen(theme::border, 1));
    painter.setBrush(theme::surface);
    painter.drawPath(card);
    painter.setClipPath(card);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(theme::border);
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

void RowWidgetList::setColumns(const QList<ColumnSpec>& columns) {
    m_columns = columns;
    delete m_header;
    m_header = nullptr;
    if (columns.isEmpty()) return;
    m_header = ColumnRow::header(columns, this);
    m_layout->insertWidget(0, m_header);
}

void RowWidgetList::sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update) {
    const QList<QWidget*> rows = m_rows.sync(keys, make, update);
    if (rows != m_shown) {
        // Taking a widget out of a layout and putting it back keeps it (and its focus): only the order moves.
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

void RowWidgetList::setEmptyText(const QString& text) {
    m_empty->setText(text);
    m_empty->setVisible(m_rows.count() == 0 && !text.isEmpty());
}

void RowWidgetList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The card, then the rules: the gaps between rows are drawn in the rule colour.
    paintListCard(painter, rect());
    if (m_header)
        painter.drawLine(m_header->geometry().bottomLeft() + QPoint(0, 1),
                         m_header->geometry().bottomRight() + QPoint(0, 1));
    for (int i = 0; i + 1 < m_shown.size(); ++i) {
        const int y = m_shown[i]->geometry().bottom() + 1;
        painter.drawLine(1, y, width() - 2, y);
    }
}

}  // namespace tav

#include "moc_row_widget_list.cpp"
