/*
 * Builds French date texts by hand from a date's day, month and year and fixed French word tables,
 * so the output does not depend on the system locale. The QDateTime overloads keep only the
 * calendar date and pass it to the QDate ones, and each QDate formatter returns an empty text for
 * an invalid date before any table is indexed.
 */
#include "core/extensions/date_formatting.h"

#include <array>

namespace tav {

namespace {

// Monday first, as QDate::dayOfWeek counts.
constexpr std::array<const char*, 7> kWeekdayAbbreviations{"lun", "mar", "mer", "jeu", "ven", "sam", "dim"};

// Abbreviations of three or four letters, indexed by month minus one like kMonthNames.
constexpr std::array<const char*, 12> kMonthAbbreviations{"jan",  "fév", "mar", "avr", "mai", "juin",
                                                          "juil", "aoû", "sep", "oct", "nov", "déc"};

constexpr std::array<const char*, 12> kMonthNames{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

// month must be 1 to 12; callers pass QDate::month of a date already checked valid, which stays in
// that range.
QString monthText(const std::array<const char*, 12>& names, int month) {
    return QString::fromUtf8(names[static_cast<std::size_t>(month - 1)]);
}

}  // namespace

QString DateFormatting::toShortFormat(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::number(date.day()) + QLatin1Char('/') +
           QString::number(date.month()).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
           QString::number(date.year());
}

QString DateFormatting::toDayFormat(const QDate& date) {
    if (!date.isValid()) return {};
    // dayOfWeek runs from 1 (Monday) to 7, so minus one indexes the table: Monday 5 February 2024
    // gives "lun 5 fév".
    return QString::fromUtf8(kWeekdayAbbreviations[static_cast<std::size_t>(date.dayOfWeek() - 1)]) + QLatin1Char(' ') +
           QString::number(date.day()) + QLatin1Char(' ') + monthText(kMonthAbbreviations, date.month());
}

QString DateFormatting::toFrenchFormat(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::number(date.day()) + QLatin1Char(' ') + monthText(kMonthNames, date.month()) + QLatin1Char(' ') +
           QString::number(date.year());
}

QString DateFormatting::toShortFormat(const QDateTime& dateTime) {
    return toShortFormat(dateTime.date());
}

QString DateFormatting::toDayFormat(const QDateTime& dateTime) {
    return toDayFormat(dateTime.date());
}

QString DateFormatting::toFrenchFormat(const QDateTime& dateTime) {
    return toFrenchFormat(dateTime.date());
}

bool DateFormatting::isToday(const QDateTime& dateTime) {
    return dateTime.isValid() && dateTime.date() == QDate::currentDate();
}

}  // namespace tav
