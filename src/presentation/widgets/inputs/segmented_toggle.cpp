/*
 * Draws a ChoiceRow as joined pill segments. The toggle paints a rounded outline over its whole
 * rect; each Segment, set inside one-pixel margins with one-pixel gaps, paints its fill over it,
 * so the outline shows as a border and as dividers. A segment knows whether it is first or last,
 * which decides which of its ends are rounded. While KeyboardHabits shows the toggle's ring, the
 * outline turns primary and each segment draws its share of the ring, shifted into the toggle's
 * coordinates.
 */
#include "presentation/widgets/inputs/segmented_toggle.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/painted_button.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tav {
namespace {

constexpr int kHeight = 36;
constexpr int kRadius = 18;
constexpr int kCheck = 16;

class Segment : public PaintedButton {
public:
    Segment(const QString& text, bool first, bool last, QWidget* parent)
        : PaintedButton(parent), m_first(first), m_last(last) {
        setText(text);
        setFont(theme::font(theme::TextStyle::RowTitle));
        setFixedHeight(kHeight);
    }

    // The width keeps room for the check mark and its 6-pixel gap even when unchecked, so checking
    // a segment never resizes it; a 60-pixel label gives 60 + 32 + 16 + 6 = 114.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 32 + kCheck + 6, kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, m_last ? -0.5 : 0, -0.5);
        // Only the outer ends are rounded.
        shape.addRoundedRect(box, kRadius, kRadius);
        QPainterPath square;
        // Squares over the inner ends cover the rounded corners there, so a middle segment is a
        // plain rectangle and only the first one's left end and the last one's right end stay
        // round.
        if (!m_first) square.addRect(box.left(), box.top(), kRadius, box.height());
        if (!m_last) square.addRect(box.right() - kRadius, box.top(), kRadius, box.height());
        shape = shape.united(square);
        p.setPen(Qt::NoPen);
        p.setBrush(isChecked() ? theme::primarySoft : isHovered() ? theme::rowHover : theme::surface);
        p.drawPath(shape);

        const QColor colour = isChecked() ? theme::primary : theme::ink;
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int total = textWidth + (isChecked() ? kCheck + 6 : 0);
        // The mark and the label are centred as one block; at a width of 114 with a checked
        // 60-pixel label, the total is 82, x is 16, and the text starts at 38.
        int x = (width() - total) / 2;
        if (isChecked()) {
            p.drawPixmap(QPoint(x, (height() - kCheck) / 2),
                         theme::iconPixmap(u"check", colour, kCheck, devicePixelRatioF()));
            x += kCheck + 6;
        }
        p.setPen(colour);
        p.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        // The toggle's ring, as every control's: two pixels inside its edge, each segment drawing its part.
        if (QWidget* toggle = parentWidget(); KeyboardHabits::showsRing(toggle)) {
            // The ring is drawn in the toggle's coordinates, so each segment paints only the part
            // that falls inside its own rect.
            p.translate(-pos());
            theme::paintFocusRing(p, QRectF(toggle->rect()), kRadius + 1);
        }
    }

private:
    bool m_first;
    bool m_last;
};

}  // namespace

SegmentedToggle::SegmentedToggle(const QStringList& labels, QWidget* parent) : ChoiceRow(labels, parent) {
    setObjectName(QStringLiteral("segmentedToggle"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    int index = 0;
    // index counts the calls to the factory, so the first call builds the first segment and the
    // call numbered labels.size() - 1 builds the last.
    addButtons(layout, QStringLiteral("segment_"), [this, &index, last = int(labels.size()) - 1](const QString& label) {
        const int i = index++;
        return new Segment(label, i == 0, i == last, this);
    });
}

void SegmentedToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline, with the dividers showing through the one-pixel gaps between segments; its outer pixel is the
    // first of the ring, the segments draw the second.
    p.setPen(Qt::NoPen);
    p.setBrush(KeyboardHabits::showsRing(this) ? theme::primary : theme::borderStrong);
    p.drawRoundedRect(QRectF(rect()), kRadius + 1, kRadius + 1);
}

}  // namespace tav

#include "moc_segmented_toggle.cpp"
