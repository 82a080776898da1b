#include "data/models/percent_discount.h"

#include "data/models/money.h"

namespace tav {

qint64 applyPercentDiscount(qint64 amount, qint64 percent) {
    // Rounded in integers: the same result as dividing by 100.0, without losing exactness.
    const qint64 product = multiplyMoney(amount, subtractMoney(100, percent));
    qint64 quotient = product / 100;
    const qint64 rest = product % 100;
    if (rest >= 50) ++quotient;
    if (rest <= -50) --quotient;
    return quotient;
}

}  // namespace tav
