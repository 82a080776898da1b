#pragma once

#include <QSet>
#include <QString>

namespace tav {

// How an import matches a class name to the school's classes: letter case and surrounding blanks
// do not count. The review and the run both use it, so that what the review announces is what the
// run does.
QString importClassKey(const QString& name);

// The key under which an import matches guardians by phone: digits only, without the leading
// country code 221 when more than nine digits were written.
QString importPhoneKey(const QString& phone);

// The school's class names as the import matches them.
class KnownClasses {
public:
    KnownClasses() = default;
    explicit KnownClasses(const QSet<QString>& names);
    bool contains(const QString& name) const { return m_keys.contains(importClassKey(name)); }

private:
    QSet<QString> m_keys;
};

}  // namespace tav
