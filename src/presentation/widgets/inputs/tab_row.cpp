/*
 * Lays out a ChoiceRow's buttons as Tab widgets, left-aligned with 4-pixel spacing and a trailing
 * stretch. Each Tab paints its own hover fill, label and bottom line from its checked state, and
 * asks its TabRow whether to draw the focus ring. The row, not the tab, holds the focus. Its
 * focus-in and focus-out handlers therefore repaint the chosen tab to show or hide that ring.
 */
#include "presentation/widgets/inputs/tab_row.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/painted_button.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace tav {
namespace {

constexpr int kLine = 2;
constexpr int kPadding = 14;  // left and right of the label
constexpr int kHeight = 42;

class Tab : public PaintedButton {
public:
    Tab(const QString& text, TabRow* row) : PaintedButton(row), m_row(row) {
        setText(text);
        setFixedHeight(kHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // As wide as the bold label, so that choosing a tab moves none of its neighbours.
        const QFontMetrics bold(theme::font(theme::TextStyle::Emphasis));
        // Example: a label 70 pixels wide in bold gives a tab 70 + 28 = 98 by 42.
        return {bold.horizontalAdvance(text()) + 2 * kPadding, kHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = isChecked();
        // The fill and the label leave out the bottom kLine pixels, which only a chosen tab
        // paints, in the accent colour.
        if (!chosen && isHovered()) p.fillRect(rect().adjusted(0, 0, 0, -kLine), theme::rowHover);
        p.setFont(theme::font(chosen ? theme::TextStyle::Emphasis : theme::TextStyle::Name));
        p.setPen(chosen ? theme::primary : theme::muted);
        p.drawText(rect().adjusted(0, 0, 0, -kLine), Qt::AlignCenter, text());
        if (chosen) p.fillRect(QRect(0, height() - kLine, width(), kLine), theme::primary);
        // Where the keyboard is: the focus ring inside the tab, above its line.
        if (chosen && m_row->showsFocusMark())
            theme::paintFocusRing(p, QRectF(rect()).adjusted(1, 3, -1, -kLine - 1), 6);
    }

private:
    TabRow* m_row;
};

}  // namespace

TabRow::TabRow(const QStringList& labels, QWidget* parent) : ChoiceRow(labels, parent) {
    setObjectName(QStringLiteral("tabRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    addButtons(layout, QStringLiteral("tab_"), [this](const QString& label) { return new Tab(label, this); });
    layout->addStretch(1);
}

bool TabRow::showsFocusMark() const {
    return KeyboardHabits::showsRing(this);
}

void TabRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Only the chosen tab draws a ring, so only it needs repainting when the row's focus changes.
    if (QAbstractButton* chosen = tab(currentIndex())) chosen->update();
}

void TabRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (QAbstractButton* chosen = tab(currentIndex())) chosen->update();
}

}  // namespace tav

#include "moc_tab_row.cpp"
