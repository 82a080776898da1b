/*
 * Draws one lesson of the timetable as a clickable button. The constructor stacks elided text
 * lines in a vertical layout, and paintEvent draws the rounded background, the left bar and, when
 * the card has focus, a ring. The Look's editable flag decides the focus policy, the cursor, the
 * hover shading and whether Enter clicks the card. The assigned flag chooses between the accent
 * and grey colours.
 */
#include "presentation/screens/timetable/lesson_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/elided_label.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tav {

LessonCard::LessonCard(const Look& look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    setObjectName(QStringLiteral("lessonCard"));
    setProperty("slotId", look.slotId);
    // A card that cannot be edited takes no focus, so Tab and the keys pass it by.
    setFocusPolicy(look.editable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(look.editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // An ignored horizontal policy lets the grid cell decide the width; the lines then elide to
    // fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 5, 6, 5);
    layout->setSpacing(1);
    const QColor accent = look.assigned ? theme::primary : theme::muted;
    ElidedLabel* title = line(QStringLiteral("lessonTitle"), look.title);
    title->setFont(theme::font(12, QFont::DemiBold));
    title->setColour(accent);
    layout->addWidget(title);
    layout->addWidget(line(QStringLiteral("lessonTime"), look.time));
    if (!look.who.isEmpty()) layout->addWidget(line(QStringLiteral("lessonWho"), look.who));
    if (!look.room.isEmpty()) layout->addWidget(line(QStringLiteral("lessonRoom"), look.room));
    // The text is the title, for what reads the button (accessibility, tests).
    setText(look.title);
}

ElidedLabel* LessonCard::line(const QString& name, const QString& text) {
    auto* label = new ElidedLabel(this);
    label->setObjectName(name);
    label->setFont(theme::font(11));
    label->setColour(theme::muted);
    label->setText(text);
    return label;
}

void LessonCard::keyPressEvent(QKeyEvent* event) {
    // Enter and Return click too. Every other key, Space included, goes to QAbstractButton, which
    // handles Space itself.
    if (m_look.editable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LessonCard::enterEvent(QEnterEvent* event) {
    // Hover shading turns on only for an editable card, so a read-only one never darkens.
    m_hovered = m_look.editable;
    update();
    QAbstractButton::enterEvent(event);
}

void LessonCard::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LessonCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ground = m_look.assigned ? theme::primarySoft : theme::pageBackground;
    const QColor bar = m_look.assigned ? theme::primary : theme::muted;
    // The half-pixel inset keeps the antialiased edge inside the widget rather than cut at its
    // border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.fillPath(shape, m_hovered ? ground.darker(104) : ground);
    p.save();
    p.setClipPath(shape);
    // The bar is clipped to the rounded shape, so its left corners follow the card's curve.
    p.fillRect(QRectF(0, 0, 3, height()), bar);
    p.restore();
    if (hasFocus()) {
        p.setPen(QPen(theme::primary, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

}  // namespace tav

#include "moc_lesson_card.cpp"
