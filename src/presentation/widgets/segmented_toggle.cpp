/*
 * A row of joined, checkable segments in an exclusive QButtonGroup, so one is chosen at a time.
 * The toggle paints a rounded outline in the strong border colour, or primary while focused. Its
 * layout's one-pixel margins and spacing let that colour show around and between the segments.
 * Clicks arrive through idClicked and go to choose, as do the arrow keys. choose moves the check
 * and emits currentChanged only when the index differs. setCurrentIndex moves the check silently.
 */
#include "presentation/widgets/segmented_toggle.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/glyphs.h"
#include "presentation/theme/style_roles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tav {
namespace {

// kRadius is half of kHeight, so the outer ends are semicircles; kCheck is the check glyph's size.
constexpr int kHeight = 36;
constexpr int kRadius = 18;
constexpr int kCheck = 16;

class Segment : public QAbstractButton {
public:
    Segment(const QString& text, bool first, bool last, QWidget* parent)
        : QAbstractButton(parent), m_first(first), m_last(last) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);  // the toggle takes the focus and moves with the arrow keys
        setCursor(Qt::PointingHandCursor);
        setFont(theme::font(14, QFont::DemiBold));
        setFixedHeight(kHeight);
    }

    // 16 pixels of padding on each side plus room for the check and its 6-pixel gap, so a
    // segment's hinted width is the same checked or not.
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
        // The rounded rectangle rounds all four corners. Uniting it with a kRadius-wide rectangle
        // on each inner side squares those corners again, so a middle segment is fully square.
        if (!m_first) square.addRect(box.left(), box.top(), kRadius, box.height());
        if (!m_last) square.addRect(box.right() - kRadius, box.top(), kRadius, box.height());
        shape = shape.united(square);
        p.setPen(Qt::NoPen);
        // Checked wins over hover, and hover over the plain surface.
        p.setBrush(isChecked() ? theme::primarySoft : underMouse() ? theme::rowHover : theme::surface);
        p.drawPath(shape);

        const QColor colour = isChecked() ? theme::primary : theme::ink;
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // The check and the text are centred together. Example: width 120 with text 50 wide,
        // checked: total 72, the check at x = 24 and the text at 46.
        const int total = textWidth + (isChecked() ? kCheck + 6 : 0);
        int x = (width() - total) / 2;
        if (isChecked()) {
            p.drawPixmap(QPoint(x, (height() - kCheck) / 2),
                         theme::glyphPixmap(theme::Glyph::Check, colour, kCheck, devicePixelRatioF()));
            x += kCheck + 6;
        }
        p.setPen(colour);
        p.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    // The hover fill depends on underMouse, so each crossing schedules a repaint.
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    bool m_first;
    bool m_last;
};

}  // namespace

SegmentedToggle::SegmentedToggle(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_group(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("segmentedToggle"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    m_group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new Segment(labels[i], i == 0, i == labels.size() - 1, this);
        segment->setObjectName(QStringLiteral("segment_%1").arg(i));
        m_group->addButton(segment, i);
        layout->addWidget(segment);
    }
    // This matches m_current's start of 0. With no labels there is no button and nothing is
    // checked.
    if (QAbstractButton* first = m_group->button(0)) first->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedToggle::choose);
}

QAbstractButton* SegmentedToggle::segment(int index) const {
    return m_group->button(index);
}

void SegmentedToggle::setCurrentIndex(int index) {
    // An index out of range is ignored without any change.
    if (index < 0 || index >= count()) return;
    m_current = index;
    m_group->button(index)->setChecked(true);
    update();
}

void SegmentedToggle::choose(int index) {
    // changed is taken before setCurrentIndex overwrites m_current.
    const bool changed = index != m_current;
    setCurrentIndex(index);
    if (changed) emit currentChanged(index);
}

void SegmentedToggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left && m_current > 0) {
        choose(m_current - 1);
        return;
    }
    if (event->key() == Qt::Key_Right && m_current + 1 < count()) {
        choose(m_current + 1);
        return;
    }
    // Arrows at either end, and every other key, go to the base class.
    QWidget::keyPressEvent(event);
}

void SegmentedToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline, with the dividers showing through the one-pixel gaps between segments.
    p.setPen(Qt::NoPen);
    // The outline turns primary while the toggle has the focus.
    p.setBrush(hasFocus() ? theme::primary : theme::borderStrong);
    // The outline is one pixel larger than the segments, because of the layout margins, so its
    // radius grows by one.
    p.drawRoundedRect(QRectF(rect()), kRadius + 1, kRadius + 1);
}

}  // namespace tav
