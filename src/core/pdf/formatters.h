#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tav {

// The texts that documents, messages and screens share for amounts, dates and the school's
// initials, so that a receipt and a WhatsApp message never write one figure two ways.
struct Formatters {
    // Digits grouped by three from the right with plain spaces, no unit: 25000 gives "25 000".
    static QString montant(qint64 amount);
    // Day without zero, French month in lower case, year: "5 février 2024". Empty when invalid.
    static QString dateLongue(const QDate& date);
    static QString dateLongue(const QDateTime& dateTime);
    // First letters of the first two words of the school's name, upper-cased; "?" for none.
    static QString initiales(const QString& name);
};

}  // namespace tav
