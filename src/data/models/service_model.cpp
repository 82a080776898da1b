/*
 * Computes a subscription's discounted monthly fee and how full a service is. Any capacity below 1
 * means no limit: the service is never full, has 0 remaining and a ratio of 0.
 */
#include "data/models/service_model.h"

#include "data/models/percent_discount.h"

#include <algorithm>

namespace tav {

qint64 SubscriptionModel::netMonthlyFee(qint64 monthlyFee) const {
    return applyPercentDiscount(monthlyFee, discountPercent);
}

qint64 ServiceOccupancy::remaining() const {
    if (capacity < 1) return 0;
    // Over-subscription gives 0, not a negative count: capacity 10 and used 12 give 0.
    return std::clamp(capacity - used, qint64{0}, capacity);
}

bool ServiceOccupancy::isFull() const {
    return capacity >= 1 && used >= capacity;
}

double ServiceOccupancy::ratio() const {
    if (capacity < 1) return 0;
    return static_cast<double>(used) / static_cast<double>(capacity);
}

}  // namespace tav
