#include "core/pdf/formatters.h"

#include <QStringList>

#include <array>

namespace tav {

namespace {

constexpr std::array<const char*, 12> kMonths = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

}  // namespace

QString Formatters::montant(qint64 amount) {
    // Through the unsigned magnitude, so that even the smallest qint64 is written.
    const quint64 magnitude = amount < 0 ? 0 - static_cast<quint64>(amount) : static_cast<quint64>(amount);
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (amount < 0) text += QLatin1Char('-');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += QLatin1Char(' ');
        text += digits.at(i);
    }
    return text;
}

QString Formatters::dateLongue(const QDate& date) {
    if (!date.isValid()) return {};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QString::fromUtf8(kMonths[static_cast<std::size_t>(date.month() - 1)]))
        .arg(date.year());
}

QString Formatters::dateLongue(const QDateTime& dateTime) {
    return dateLongue(dateTime.toLocalTime().date());
}

QString Formatters::initiales(const QString& name) {
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    // By code point, so that a letter outside the basic plane is not cut in half.
    auto first = [](const QString& word) {
        const qsizetype n = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        return word.left(n);
    };
    QString initials = first(words.at(0));
    if (words.size() > 1) initials += first(words.at(1));
    return initials.toUpper();
}

}  // namespace tav
