#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tav {

// How long ago something happened, in calendar days as the dashboard's recent lists say it: "aujourd'hui",
// "hier", "il y a 2 jours" up to 6 days, then the day and month "07/03" (a date still to come too).
QString dayText(const QDateTime& when, const QDate& today);

}  // namespace tav
