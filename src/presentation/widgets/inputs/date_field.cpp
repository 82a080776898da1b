/*
 * Acts as a button that shows a date or a placeholder and opens a date picker when clicked. The
 * shown text comes from shownText, using the formatter if one is set or dd/MM/yyyy otherwise, and
 * each setter that changes it resets the text and repaints. A picked day is stored through setDate
 * and announced by datePicked; setDate itself emits nothing.
 */
#include "presentation/widgets/inputs/date_field.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/date_picker_dialog.h"
#include "presentation/widgets/keyboard/keyboard_habits.h"

#include <QPainter>
#include <QPointer>

namespace tav {
namespace {

constexpr int kIconSize = 18;

}  // namespace

DateField::DateField(const QString& placeholder, QWidget* parent)
    : QAbstractButton(parent), m_placeholder(placeholder) {
    setObjectName(QStringLiteral("dateField"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(theme::font(theme::TextStyle::Body));
    connect(this, &QAbstractButton::clicked, this, &DateField::openPicker);
}

void DateField::setDate(const std::optional<QDate>& date) {
    // An invalid date is kept as no date, so the placeholder shows.
    m_date = date && date->isValid() ? date : std::nullopt;
    setText(shownText());
    update();
}

void DateField::setPlaceholder(const QString& placeholder) {
    m_placeholder = placeholder;
    setText(shownText());
    update();
}

// Only passed to the picker at its next opening; the current date is not checked against it.
void DateField::setRange(const QDate& first, const QDate& last) {
    m_first = first;
    m_last = last;
}

void DateField::setOpeningDate(const QDate& day) {
    m_opening = day;
}

void DateField::setFormatter(std::function<QString(const QDate&)> formatter) {
    m_formatter = std::move(formatter);
    setText(shownText());
    update();
}

QString DateField::shownText() const {
    if (!m_date) return m_placeholder;
    return m_formatter ? m_formatter(*m_date) : m_date->toString(QStringLiteral("dd/MM/yyyy"));
}

void DateField::openPicker() {
    // The picker starts on the held date, else the opening day if valid, else today.
    const QDate initial = m_date ? *m_date : m_opening.isValid() ? m_opening : QDate::currentDate();
    // The picker answers through a callback; if the field is destroyed first, the guarded pointer
    // is null and the callback does nothing.
    QPointer<DateField> self(this);
    DatePickerDialog::pick(this, {.initial = initial, .first = m_first, .last = m_last}, [self](const QDate& day) {
        if (!self) return;
        self->setDate(day);
        emit self->datePicked(day);
    });
}

QSize DateField::sizeHint() const {
    // Text width plus 24 of padding, the 18-pixel icon and its gaps of 10 and 12, at a fixed
    // height of 38.
    return {fontMetrics().horizontalAdvance(shownText()) + 24 + kIconSize + 10 + 12, 38};
}

void DateField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool focused = KeyboardHabits::showsRing(this);
    p.setPen(QPen(focused ? theme::primary : theme::border, focused ? 2 : 1));
    p.setBrush(isEnabled() ? theme::surface : theme::pageBackground);
    // The inset is half the pen width, 0.5 for a 1-pixel pen and 1 for the 2-pixel ring, so the
    // stroke stays inside the widget.
    const qreal inset = focused ? 1 : 0.5;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
    const QColor iconColour = isEnabled() ? theme::muted : theme::hint;
    p.drawPixmap(QPoint(12, (height() - kIconSize) / 2),
                 theme::iconPixmap(u"calendar", iconColour, kIconSize, devicePixelRatioF()));
    // The placeholder and a disabled field are drawn in the hint colour.
    p.setPen(m_date && isEnabled() ? theme::ink : theme::hint);
    const QRect text = rect().adjusted(12 + kIconSize + 10, 0, -12, 0);
    // Long text is cut with an ellipsis to fit the space right of the icon.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(shownText(), Qt::ElideRight, text.width()));
}

}  // namespace tav

#include "moc_date_field.cpp"
