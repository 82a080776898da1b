/*
 * Draws a row of checkable tabs, one per label, in an exclusive button group whose ids are the
 * label indexes. Mouse clicks reach choose through the group's idClicked signal, and Left and
 * Right keys call choose directly. choose sets the index through setCurrentIndex and emits
 * currentChanged only when the index really changes. Each Tab asks its row for showsFocusMark
 * while painting, so the row repaints the chosen tab whenever its keyboard-focus flag changes.
 */
#include "presentation/widgets/tab_row.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace tav {
namespace {

// Height of the accent strip along the bottom of a tab; label and hover areas stop above it.
constexpr int kLine = 2;
constexpr int kPadding = 14;  // left and right of the label
constexpr int kHeight = 42;

class Tab : public QAbstractButton {
public:
    Tab(const QString& text, TabRow* row) : QAbstractButton(row), m_row(row) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);  // the row takes the focus and moves with the arrow keys
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // As wide as the bold label, so that choosing a tab moves none of its neighbours.
        const QFontMetrics bold(theme::font(14, QFont::Bold));
        // For example, a bold label 100 pixels wide gives a tab 128 by 42.
        return {bold.horizontalAdvance(text()) + 2 * kPadding, kHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool chosen = isChecked();
        // Only an unchosen tab under the mouse gets the hover fill, so the chosen tab keeps a
        // plain background.
        if (!chosen && underMouse()) p.fillRect(rect().adjusted(0, 0, 0, -kLine), theme::rowHover);
        p.setFont(theme::font(14, chosen ? QFont::Bold : QFont::Medium));
        p.setPen(chosen ? theme::primary : theme::muted);
        p.drawText(rect().adjusted(0, 0, 0, -kLine), Qt::AlignCenter, text());
        if (chosen) p.fillRect(QRect(0, height() - kLine, width(), kLine), theme::primary);
        if (chosen && m_row->showsFocusMark()) {
            // Where the keyboard is: a thin ring inside the tab.
            p.setPen(QPen(theme::primary, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // The half-pixel insets put the 1-pixel antialiased pen on whole pixels; the bottom
            // inset also clears the accent strip.
            p.drawRoundedRect(QRectF(rect()).adjusted(2.5, 4.5, -2.5, -kLine - 2.5), 4, 4);
        }
    }
    // paintEvent reads underMouse, so entering and leaving must repaint for the hover fill to
    // appear and go.
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    // Not owned: the row is the tab's parent and outlives it.
    TabRow* m_row;
};

}  // namespace

// With no labels, button(0) is null, nothing is checked, and m_current stays 0 even though count()
// is 0.
TabRow::TabRow(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("tabRow"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto* tab = new Tab(labels[i], this);
        tab->setObjectName(QStringLiteral("tab_%1").arg(i));
        m_group->addButton(tab, i);
        layout->addWidget(tab);
    }
    // Pushes the fixed-width tabs to the left and leaves the extra width empty.
    layout->addStretch(1);
    if (QAbstractButton* first = m_group->button(0)) first->setChecked(true);
    // Only user clicks reach choose; setChecked in setCurrentIndex emits no idClicked, so no
    // signal loops back.
    connect(m_group, &QButtonGroup::idClicked, this, &TabRow::choose);
}

QAbstractButton* TabRow::tab(int index) const {
    return m_group->button(index);
}

// An index outside [0, count()) is ignored and leaves the current tab as it was.
void TabRow::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    m_current = index;
    m_group->button(index)->setChecked(true);
    update();
}

void TabRow::choose(int index) {
    // Compared before setCurrentIndex overwrites m_current; clicking the tab that is already
    // chosen emits nothing.
    const bool changed = index != m_current;
    setCurrentIndex(index);
    if (changed) emit currentChanged(index);
}

void TabRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left && m_current > 0) {
        // A row focused by a click starts showing the ring once the arrows are used.
        m_keyboardFocus = true;
        choose(m_current - 1);
        return;
    }
    if (event->key() == Qt::Key_Right && m_current + 1 < count()) {
        m_keyboardFocus = true;
        choose(m_current + 1);
        return;
    }
    // At either end, and for any other key, the event goes to QWidget's handler instead.
    QWidget::keyPressEvent(event);
}

void TabRow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A click also focuses the row: only the keyboard's arrival draws the mark.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    // Only the chosen tab draws the ring, so only it needs repainting.
    if (QAbstractButton* chosen = tab(m_current)) chosen->update();
}

void TabRow::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_keyboardFocus = false;
    if (QAbstractButton* chosen = tab(m_current)) chosen->update();
}

}  // namespace tav
