/*
 * Normalises class names and phone numbers into the keys an import compares, and holds the
 * school's class names under those keys.
 */
#include "core/import/import_keys.h"

namespace tav {

QString importClassKey(const QString& name) {
    return name.toLower().trimmed();
}

QString importPhoneKey(const QString& phone) {
    QString digits;
    digits.reserve(phone.size());
    for (QChar c : phone) {
        if (c >= u'0' && c <= u'9') digits.append(c);
    }
    // "221771234567" becomes "771234567"; a nine-digit number beginning with 221 keeps all its
    // digits.
    if (digits.size() > 9 && digits.startsWith(QLatin1String("221"))) digits.remove(0, 3);
    return digits;
}

KnownClasses::KnownClasses(const QSet<QString>& names) {
    for (const QString& name : names) m_keys.insert(importClassKey(name));
}

}  // namespace tav
