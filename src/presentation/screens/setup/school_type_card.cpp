/*
 * Paints a school-type card by hand: a rounded frame, then the pictogram, the bold label and the
 * grey description, stacked down from the top of the padded area. sizeHint adds up heights along
 * the same stack, so changing a row's height or gap in one method without the other clips the card
 * or leaves empty space. The checked state sets both the frame colours and the label colour.
 */
#include "presentation/screens/setup/school_type_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/focus_ring.h"
#include "presentation/theme/style_roles.h"

#include <QPainter>

namespace tav {

namespace {

const QColor kAccent = theme::primary;
const QColor kPale = theme::primarySoft;
const QColor kBorder = theme::border;
const QColor kTitle = theme::ink;
const QColor kGrey = theme::muted;
constexpr int kPadding = 16;

}  // namespace

SchoolTypeCard::SchoolTypeCard(SchoolType type, QWidget* parent) : ChoiceButton(parent), m_type(type) {
    setText(SchoolTypeExtension::displayName(type));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SchoolTypeCard::sizeHint() const {
    const int line = fontMetrics().height();
    // The height is two paddings, plus the pictogram (two lines), an 8 px gap, the label, 4 px and
    // the description line. With a 16 px line that is 32 + 32 + 8 + 16 + 4 + 16 = 108. The 300
    // width is only a preference, because the policy expands.
    return {300, kPadding * 2 + line * 2 + 8 + line + 4 + line};
}

QSize SchoolTypeCard::minimumSizeHint() const {
    // The width may shrink to 200 but the height never does, so the three text rows are not
    // squeezed.
    return {200, sizeHint().height()};
}

void SchoolTypeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    // The frame is inset by one pixel, so the 2 px pen of a selected card, centred on the path,
    // still falls inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(selected ? kAccent : kBorder, selected ? 2 : 1));
    p.setBrush(selected ? kPale : QColor(Qt::white));
    p.drawRoundedRect(frame, 10, 10);
    // The keyboard's place shows as the focus ring inside the border, never after a click.
    if (showsFocusMark()) theme::paintFocusRing(p, frame.adjusted(2, 2, -2, -2), 8);

    const QRect inner = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int line = fontMetrics().height();

    p.setFont(theme::font(28));  // the type's pictogram, two lines high
    p.setPen(kTitle);
    const QRect iconRect(inner.left(), inner.top(), inner.width(), line * 2);
    // The pictogram is text drawn with the 28 pt font and the title colour, not an image. It is
    // vertically centred in a box two body lines high.
    p.drawText(iconRect, Qt::AlignLeft | Qt::AlignVCenter, SchoolTypeExtension::icon(m_type));

    QFont label = font();
    label.setBold(true);
    p.setFont(label);
    p.setPen(selected ? kAccent : kTitle);
    const QRect labelRect(inner.left(), iconRect.bottom() + 8, inner.width(), line + 4);
    p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, text());

    p.setFont(font());
    p.setPen(kGrey);
    const QRect describe(inner.left(), labelRect.bottom() + 2, inner.width(), line + 2);
    // The description is cut with "…" at the inner width, so a long text stays on one line inside
    // the frame.
    p.drawText(describe, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(SchoolTypeExtension::description(m_type), Qt::ElideRight, inner.width()));
}

}  // namespace tav

#include "moc_school_type_card.cpp"
