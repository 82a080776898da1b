#pragma once

#include <QString>

namespace tav::zip {

// French wording of a libzip error code, written to follow "Lecture impossible : " and the like.
QString describeZipError(int zipErrorCode);

// The French text for an entry name inside a message: the name between guillemets.
QString quotedName(const QString& name);

}  // namespace tav::zip
