#pragma once

#include <QtGlobal>

namespace tav {

// amount × (100 − percent) ÷ 100 to the nearest whole FCFA, halves away from zero
// (a scholarship on class fees, a subscription's discount on a service's fee).
qint64 applyPercentDiscount(qint64 amount, qint64 percent);

}  // namespace tav
