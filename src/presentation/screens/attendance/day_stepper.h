#pragma once

#include <QDate>
#include <QWidget>

class QToolButton;

namespace tav {

class DateField;

// The roll call's day: the previous-day button, the day ("Aujourd'hui", else "lun 5 fév"; a click opens
// the calendar from 1 January 2020 to today) and the next-day button, disabled on today. A step moves
// one calendar day (never 24 hours, which a change to or from summer time would turn into a skipped or
// repeated day). Children: "previousDayButton", "dayField", "nextDayButton".
class DayStepper : public QWidget {
    Q_OBJECT
public:
    explicit DayStepper(QWidget* parent = nullptr);

    // The day shown, and today (the last day offered).
    void setDay(const QDate& day, const QDate& today);
    QDate day() const { return m_day; }

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    DateField* dayField() const { return m_field; }

signals:
    // The user asked for another day.
    void dayChosen(const QDate& day);

private:
    QDate m_day;
    QDate m_today;
    QToolButton* m_previous;
    DateField* m_field;
    QToolButton* m_next;
};

}  // namespace tav
