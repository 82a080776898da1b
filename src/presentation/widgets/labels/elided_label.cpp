/*
 * Draws one line of text cut with an ellipsis to the widget's width, and keeps the whole text as
 * the tooltip only while it is cut. Free helpers let rows that paint their own texts measure, draw
 * and tip them the same way. setText, font changes and resizes each recompute the tooltip, since
 * each can change what shownText() returns.
 */
#include "presentation/widgets/labels/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>

namespace tav {

// The colour is read from the palette once here; later palette changes never reach the painting,
// only setColour does.
ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent), m_colour(palette().color(QPalette::WindowText)) {
    // Ignored horizontally so a layout may shrink it below its text width and eliding takes over;
    // the height stays one line.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    updateToolTip();
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

void ElidedLabel::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

QSize ElidedLabel::sizeHint() const {
    // Rounded up: the whole-pixel advance can fall short of the text's true width, which would cut it.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_text)) + 1, fontMetrics().height()};
}

// Zero width: any room is accepted, since the text is elided to fit it.
QSize ElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        updateToolTip();
    }
    QWidget::changeEvent(event);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    updateToolTip();
    QWidget::resizeEvent(event);
}

void ElidedLabel::updateToolTip() {
    // An empty string clears the tooltip when the whole text fits, so no tip repeats a visible
    // text.
    setToolTip(shownText() == m_text ? QString() : m_text);
}

bool showElidedTextTip(QWidget* widget, QEvent* event, const QRect& area, const QFont& font, const QString& full) {
    if (event->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString shown = QFontMetrics(font).elidedText(full, Qt::ElideRight, area.width());
    // The tip shows only over the area and only when the text is cut; elsewhere any tip is hidden
    // and the event ignored, yet still reported as handled.
    if (area.contains(help->pos()) && shown != full) {
        QToolTip::showText(help->globalPos(), full, widget, area);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

QSize labelTextSize(const QFont& font, const QString& text) {
    // QLabel's own measure: an empty label keeps a character's width and a line's height.
    const QFontMetrics metrics(font);
    if (text.isEmpty()) return {metrics.averageCharWidth(), metrics.height()};
    // The 2000 by 2000 box only bounds the measure, and tabs are expanded as a label expands them.
    return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text)
        .size();
}

void paintTextLine(QPainter& painter, const QRect& area, const QFont& font, const QColor& colour, const QString& text,
                   bool elide) {
    // Clipped as a label is: a "J" would reach out on the left.
    painter.save();
    painter.setClipRect(area);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     elide ? QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()) : text);
    painter.restore();
}

}  // namespace tav

#include "moc_elided_label.cpp"
