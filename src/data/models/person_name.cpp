#include "data/models/person_name.h"

namespace tav {

namespace {

// The first character as the user sees it: a surrogate pair stays whole.
QString firstCharacter(const QString& text) {
    if (text.isEmpty()) return {};
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) return text.left(2);
    return text.left(1);
}

}  // namespace

QString PersonName::fullName(const QString& firstName, const QString& lastName) {
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

QString PersonName::initials(const QString& firstName, const QString& lastName) {
    return (firstCharacter(firstName) + firstCharacter(lastName)).toUpper();
}

}  // namespace tav
