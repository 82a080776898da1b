/*
 * Lays out the roll call's day control: a previous-day button, a date field and a next-day button,
 * whose clicks or picked date are turned into dayChosen. The stepper never changes its own day; it
 * only emits, and its owner must call setDay back to show the new day and today. Today bounds the
 * next step, the field's range and its "Aujourd'hui" label.
 */
#include "presentation/screens/attendance/day_stepper.h"

#include "core/extensions/date_formatting.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/widgets/inputs/date_field.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace tav {
namespace {

// An icon-only button, so the tooltip is also its accessible name.
QToolButton* stepButton(QStringView glyph, const QString& name, const QString& tip) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(theme::icon(glyph, theme::ink, 18));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 34);
    return button;
}

}  // namespace

DayStepper::DayStepper(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dayStepper"));
    m_previous = stepButton(u"chevron-left", QStringLiteral("previousDayButton"), QStringLiteral("Jour précédent"));
    m_next = stepButton(u"chevron-right", QStringLiteral("nextDayButton"), QStringLiteral("Jour suivant"));
    m_field = new DateField;
    m_field->setObjectName(QStringLiteral("dayField"));
    m_field->setMinimumWidth(150);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_previous);
    layout->addWidget(m_field);
    layout->addWidget(m_next);

    connect(m_previous, &QToolButton::clicked, this, [this] { emit dayChosen(m_day.addDays(-1)); });
    connect(m_next, &QToolButton::clicked, this, [this] {
        // Repeats the rule behind the disabled button, so a click never emits a day after today.
        if (m_day < m_today) emit dayChosen(m_day.addDays(1));
    });
    // A picked date goes straight out; m_day waits for setDay.
    connect(m_field, &DateField::datePicked, this, &DayStepper::dayChosen);
}

void DayStepper::setDay(const QDate& day, const QDate& today) {
    m_day = day;
    m_today = today;
    // Today is captured by value, so the formatter is rebuilt on each call. With today on 5 March,
    // 5 March shows "Aujourd'hui" and 4 March shows the day format.
    m_field->setFormatter([today](const QDate& d) {
        return d == today ? QStringLiteral("Aujourd'hui") : DateFormatting::toDayFormat(d);
    });
    // Ending the range at today keeps later days out of the calendar.
    m_field->setRange(QDate(2020, 1, 1), today);
    m_field->setDate(day);
    m_next->setEnabled(day < today);
}

}  // namespace tav

#include "moc_day_stepper.cpp"
