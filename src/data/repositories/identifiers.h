#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace tav {

// Microseconds since the Unix epoch from the system clock, strictly increasing within one run so that
// two records made in the same microsecond never share an identifier.
qint64 identifierMicros();

// A new identifier: the record kind's prefix ("usr_", "elv_", "pay_", ...) followed by identifierMicros().
QString newId(QStringView prefix);

}  // namespace tav
