#pragma once

#include "data/models/service_model.h"

namespace tav {

// A pupil's running subscription with the service it is to.
struct SubscriptionDetail {
    SubscriptionModel subscription{};
    ServiceModel service{};

    // What the subscription costs a month: the service's fee after the subscription's discount.
    qint64 netMonthly() const { return subscription.netMonthlyFee(service.monthlyFee); }

    bool operator==(const SubscriptionDetail&) const = default;
};

}  // namespace tav
