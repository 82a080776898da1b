#pragma once

#include "data/models/service_model.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tav {

class AppDatabase;

// Which subscriptions to list: every filter given must match; none given lists every subscription.
struct SubscriptionFilter {
    std::optional<QString> serviceId{};
    std::optional<QString> studentId{};
    bool activeOnly = false;  // only the subscriptions stored as "actif"
};

// The extra services (services_table) and the pupils' subscriptions to them (subscriptions_table):
// occupancy, what the services cost a pupil per month and what they bring the school per month.
class ServiceRepository {
public:
    explicit ServiceRepository(AppDatabase& db) : m_db(db) {}

    // The year's active services, of one type when given, by name.
    std::vector<ServiceModel> getAll(const QString& academicYear,
                                     const std::optional<ServiceType>& type = std::nullopt);
    // The service with that id, active or not, of any year.
    std::optional<ServiceModel> getById(const QString& serviceId);
    void saveService(const ServiceModel& service);
    // Deletes a service that has no subscription (true); one that has any, ended ones included, is
    // only made inactive and keeps its subscriptions (false).
    bool deleteService(const QString& serviceId);

    // In the store's order; subscriptions carry no year of their own.
    std::vector<SubscriptionModel> subscriptionsOf(const SubscriptionFilter& filter = {});
    void saveSubscription(const SubscriptionModel& subscription);
    void deleteSubscription(const QString& subscriptionId);

    // Whether the pupil holds a subscription to the service that has not ended.
    bool isSubscribed(const QString& serviceId, const QString& studentId);
    // Places taken by the subscriptions that have not ended, beside the service's capacity.
    ServiceOccupancy occupancy(const ServiceModel& service);
    // The occupancy of each active service of that year and type, by id, read at once.
    QHash<QString, ServiceOccupancy> occupancies(const QString& academicYear, ServiceType type);

    // The sum of the net monthly fees of the pupil's running subscriptions to services of that year
    // (an inactive service still bills its running subscriptions).
    qint64 monthlyServiceFee(const QString& academicYear, const QString& studentId);
    // The same figure for every pupil at once, from one read of each table; a pupil absent from the
    // result owes 0.
    std::map<QString, qint64> monthlyServiceFees(const QString& academicYear);
    // The same figure for the given pupils only, from one read of their subscriptions.
    std::map<QString, qint64> monthlyServiceFees(const QString& academicYear, const QStringList& studentIds);
    // The sum of the net monthly fees of the running subscriptions to the year's active services.
    qint64 expectedMonthlyRevenue(const QString& academicYear);

private:
    AppDatabase& m_db;
};

}  // namespace tav
