#pragma once

#include <QColor>
#include <QString>

namespace tav {

// The school colour as screens paint it: every "#" removed, the rest read as a hexadecimal number whose
// low 24 bits give an opaque colour (an alpha byte in front is ignored); text that does not read gives
// #0069C7.
QColor hexToColor(const QString& text);

}  // namespace tav
