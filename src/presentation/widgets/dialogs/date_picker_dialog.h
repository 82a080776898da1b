#pragma once

#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QDate>

#include <functional>

class QCalendarWidget;

namespace tav {

// The French calendar in which the user picks a day: weeks start on Monday, month and day names in
// French, days before `first` or after `last` cannot be chosen. "OK" (or Enter, or a double click on a
// day) answers the day shown selected; "Annuler", Escape and a click outside answer nothing.
//
//   DatePickerDialog::pick(this, {.initial = m_birthDate.value_or(QDate(QDate::currentDate().year() - 8, 1, 1)),
//                                 .first = QDate(1990, 1, 1), .last = QDate::currentDate()},
//                          [this](const QDate& day) { setBirthDate(day); });
//
// An initial day outside the bounds opens on the nearest bound (the caller's value is untouched unless a
// day is picked). Children: "datePickerCalendar", "datePickerCancel", "datePickerOk". objectName "datePickerDialog".
class DatePickerDialog : public ModalDialog {
    Q_OBJECT
public:
    struct Options {
        QDate initial = QDate::currentDate();
        QDate first = QDate(2020, 1, 1);
        QDate last = QDate::currentDate();
        Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
        QString title = QStringLiteral("Choisir une date");
    };

    DatePickerDialog(QWidget* parent, const Options& options);

    // Opens the picker; `then` runs with the picked day only, while `parent` exists.
    static DatePickerDialog* pick(QWidget* parent, const Options& options, std::function<void(const QDate&)> then);

    QCalendarWidget* calendar() const { return m_calendar; }
    // The day selected now.
    QDate selectedDate() const;

private:
    QCalendarWidget* m_calendar;
};

}  // namespace tav
