/*
 * Builds and sizes the clash warning box. setConflicts puts one bullet line per clash into a
 * single word-wrapped label and shows the box only when there is at least one clash. fitLines then
 * sizes the scroll area around that label to the text's wrapped height, capped at a fixed number
 * of lines. fitLines runs again on every resize, because the wrapped height depends on the box's
 * width. paintEvent draws the rounded amber background by hand.
 */
#include "presentation/screens/timetable/conflict_box.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tav {
namespace {

// Plain text keeps a clash message from being read as rich-text markup. Every label made here
// wraps and takes the warning colour.
QLabel* text(const QString& content, theme::TextStyle style, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme::font(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::warning);
    label->setPalette(palette);
    return label;
}

// The lines shown before the list scrolls: a room shared by many classes must not push the form's
// buttons off a 768-pixel screen.
constexpr int kVisibleLines = 6;

}  // namespace

ConflictBox::ConflictBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("conflictBox"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* sign = new QLabel(this);
    sign->setPixmap(theme::iconPixmap(u"warning", theme::warning, 16, devicePixelRatioF()));
    head->addWidget(sign);
    head->addWidget(text(QStringLiteral("Conflits détectés"), theme::TextStyle::Action, this), 1);
    layout->addLayout(head);

    // All clash lines live in one label, so a single heightForWidth call gives the wrapped height
    // of the whole list.
    m_lines = text(QString(), theme::TextStyle::Detail, this);
    m_lines->setObjectName(QStringLiteral("conflictLines"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("conflictScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_lines);
    // Neither the viewport nor the label fills its background, so the rounded fill from paintEvent
    // shows through behind the lines.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_lines->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    layout->addWidget(text(QStringLiteral("Vous pouvez enregistrer malgré tout si la situation est voulue."),
                           theme::TextStyle::Caption, this));
    hide();
}

void ConflictBox::setConflicts(const std::vector<TimetableConflict>& conflicts) {
    QStringList lines;
    for (const TimetableConflict& conflict : conflicts) lines << QStringLiteral("• ") + conflict.message;
    m_lines->setText(lines.join(QLatin1Char('\n')));
    setVisible(!conflicts.empty());
    fitLines();
}

void ConflictBox::fitLines() {
    // As tall as the lines at the box's width, up to a few lines; beyond that the lines scroll.
    const QMargins margins = layout()->contentsMargins();
    // The width is clamped to at least 1, so a box not yet laid out (width 0) never asks for a
    // height at zero or negative width.
    const int width = std::max(1, this->width() - margins.left() - margins.right());
    const int needed = m_lines->heightForWidth(width);
    const int cap = m_lines->fontMetrics().lineSpacing() * kVisibleLines;
    // Example: with a line spacing of 16 the cap is 96. Two short lines need about 32, so the area
    // is 32 high. Ten lines would need 160, so they are cut to 96 and scroll.
    m_scroll->setFixedHeight(std::min(needed, cap));
}

void ConflictBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLines();
}

QString ConflictBox::linesText() const {
    return m_lines->text();
}

void ConflictBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(box, theme::warningBackground);
}

}  // namespace tav

#include "moc_conflict_box.cpp"
