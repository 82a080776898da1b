/*
 * Builds a day picker on QCalendarWidget. The constructor clamps the allowed range and the initial
 * day, keeps weekend text in the ordinary ink, swaps in themed month arrows and greys the
 * out-of-range days of every page shown. "OK" and an activated day both answer a QDate through
 * finishWith. pick() calls back only when the result holds a valid QDate.
 */
#include "presentation/widgets/dialogs/date_picker_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

DatePickerDialog::DatePickerDialog(QWidget* parent, const Options& options)
    : ModalDialog(parent, options.title), m_calendar(new QCalendarWidget(card())) {
    setObjectName(QStringLiteral("datePickerDialog"));
    setCloseButtonShown(false);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    // The French locale gives French month and day names whatever the system's language.
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setFirstDayOfWeek(options.firstDayOfWeek);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);
    // An invalid bound falls back to 1900-01-01 or 2999-12-31, which in practice leaves that side
    // unlimited.
    QDate first = options.first.isValid() ? options.first : QDate(1900, 1, 1);
    QDate last = options.last.isValid() ? options.last : QDate(2999, 12, 31);
    // An inverted range collapses to the single day `first`: with first 2024-05-10 and last
    // 2024-05-01, only 2024-05-10 can be picked.
    if (last < first) last = first;
    m_calendar->setDateRange(first, last);
    QDate initial = options.initial.isValid() ? options.initial : QDate::currentDate();
    // An invalid initial day becomes today, and the day is then clamped: with initial 1985-03-02
    // and first 1990-01-01, the calendar opens on 1990-01-01.
    m_calendar->setSelectedDate(qBound(first, initial, last));
    // Weekend days keep the ordinary ink: the school works on Saturdays.
    QTextCharFormat plain;
    plain.setForeground(theme::ink);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, plain);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, plain);
    QTextCharFormat header;
    header.setForeground(theme::muted);
    m_calendar->setHeaderTextFormat(header);
    // The arrows are found by Qt's internal object names; when findChild finds nothing, the
    // calendar keeps its default icons.
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(theme::icon(u"chevron-left", theme::ink, 18));
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(theme::icon(u"chevron-right", theme::ink, 18));
    // Days that cannot be chosen read grey on every page shown.
    const auto greyOutside = [this](int year, int month) {
        QTextCharFormat grey;
        grey.setForeground(theme::border);
        // Scans from 7 days before the 1st through 49 days after that start, which covers every
        // day a six-week page can show of the neighbouring months. For March 2025 this is 22
        // February to 12 April.
        const QDate start = QDate(year, month, 1).addDays(-7);
        // Formats are set day by day and persist; days inside the range are left untouched here.
        for (QDate day = start; day < start.addDays(50); day = day.addDays(1))
            if (day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
                m_calendar->setDateTextFormat(day, grey);
    };
    // Each month shown needs its own days greyed, so the greying reruns on every page change.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, greyOutside);
    // The first page shown gets no page-change signal, so it is greyed here.
    greyOutside(m_calendar->yearShown(), m_calendar->monthShown());
    m_calendar->setMinimumSize(320, 260);
    body()->addWidget(m_calendar);

    QPushButton* cancelButton = addAction(QStringLiteral("Annuler"));
    cancelButton->setObjectName(QStringLiteral("datePickerCancel"));
    QPushButton* ok = addAction(QStringLiteral("OK"), theme::ButtonVariant::Primary);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    connect(cancelButton, &QPushButton::clicked, this, &ModalDialog::cancel);
    connect(ok, &QPushButton::clicked, this, [this] { finishWith(selectedDate()); });
    // QCalendarWidget::activated comes from Enter or a double click on a day and answers that day
    // directly.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& day) { finishWith(day); });
    m_calendar->setFocus();
}

QDate DatePickerDialog::selectedDate() const {
    return m_calendar->selectedDate();
}

DatePickerDialog* DatePickerDialog::pick(QWidget* parent, const Options& options,
                                         std::function<void(const QDate&)> then) {
    auto* dialog = new DatePickerDialog(parent, options);
    dialog->openFor(parent, [then = std::move(then)](const DialogResult& result) {
        // Cancel and dismissal carry no QDate; the validity and null-callback checks keep `then`
        // from running with nothing.
        if (const auto day = result.valueAs<QDate>(); day && day->isValid() && then) then(*day);
    });
    return dialog;
}

}  // namespace tav

#include "moc_date_picker_dialog.cpp"
