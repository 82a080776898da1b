/*
 * Keeps the school's optional services and the pupils' subscriptions to them, and works out from
 * them the places taken and the monthly fees billed. A subscription holds a place in every status
 * but termine, yet only an actif one is billed. The per-record methods (occupancy,
 * monthlyServiceFee) and their many-record counterparts (occupancies, monthlyServiceFees,
 * expectedMonthlyRevenue) apply the same rules, the latter from grouped COUNT(*) reads or one read
 * of whole rows, with long id lists split by forEachIdRun. A service that still has subscriptions
 * is deactivated rather than deleted.
 */
#include "data/repositories/service_repository.h"

#include "data/models/money.h"
#include "data/repositories/aggregate_select.h"
#include "data/repositories/id_runs.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"

#include <QHash>

#include <algorithm>

namespace tav {

namespace {

// The stored type text is turned into ServiceType by ServiceTypeX::fromValue; the other columns
// are copied as read.
ServiceModel mapService(const ServicesTableData& row) {
    return ServiceModel{.id = row.id,
                        .type = ServiceTypeX::fromValue(row.type),
                        .name = row.name,
                        .description = row.description,
                        .registrationFee = row.registrationFee,
                        .monthlyFee = row.monthlyFee,
                        .capacity = row.capacity,
                        .details = row.details,
                        .supervisorId = row.supervisorId,
                        .academicYear = row.academicYear,
                        .isActive = row.isActive,
                        .createdAt = toDateTime(row.createdAt)};
}

// The end date stays missing when the row stores none, through the optional overload of
// toDateTime.
SubscriptionModel mapSubscription(const SubscriptionsTableData& row) {
    return SubscriptionModel{.id = row.id,
                             .studentId = row.studentId,
                             .serviceId = row.serviceId,
                             .startDate = toDateTime(row.startDate),
                             .endDate = toDateTime(row.endDate),
                             .status = SubscriptionStatusX::fromValue(row.status),
                             .detail = row.detail,
                             .discountPercent = row.discountPercent,
                             .notes = row.notes,
                             .recordedBy = row.recordedBy,
                             .createdAt = toDateTime(row.createdAt)};
}

// Ended subscriptions free their place; running and suspended ones hold it.
bool holdsPlace(SubscriptionStatus status) {
    return status != SubscriptionStatus::termine;
}

// The subscription's net monthly fee straight from its row, without mapping its dates.
qint64 netFee(const SubscriptionsTableData& row, qint64 monthlyFee) {
    // Only discountPercent is filled in, the other fields keeping their defaults, so the result is
    // what netMonthlyFee gives from the discount and the service's fee alone.
    return SubscriptionModel{.discountPercent = row.discountPercent}.netMonthlyFee(monthlyFee);
}

// A COUNT(*) of a grouped read.
qint64 countOf(const sql::SqlValue& value) {
    // A count that is not read as an integer adds 0.
    const auto* n = std::get_if<qint64>(&value);
    return n ? *n : 0;
}

const QString& activeStatus() {
    // The stored text of actif, built on first use and shared by every later call; the SQL filters
    // compare the status column against it.
    static const QString stored = SubscriptionStatusX::value(SubscriptionStatus::actif);
    return stored;
}

}  // namespace

std::vector<ServiceModel> ServiceRepository::getAll(const QString& academicYear,
                                                    const std::optional<ServiceType>& type) {
    const auto& t = m_db.servicesTable();
    // Only the year's active services are listed; the optional type adds one more condition, and
    // the result is sorted by name.
    auto select = m_db.select(t).where(t.academicYear == academicYear && t.isActive == true);
    if (type) select.where(t.type == ServiceTypeX::value(*type));
    const auto rows = select.orderBy({t.name.asc()}).get();
    return mapRows(rows, mapService);
}

std::optional<ServiceModel> ServiceRepository::getById(const QString& serviceId) {
    const auto& t = m_db.servicesTable();
    // Inactive services are found too: getById filters on the id alone.
    const auto row = m_db.select(t).where(t.id == serviceId).getSingleOrNull();
    if (!row) return std::nullopt;
    return mapService(*row);
}

void ServiceRepository::saveService(const ServiceModel& s) {
    // updated_at is set to now whatever the record holds; created_at is taken from the record.
    m_db.insertOrUpdate(m_db.servicesTable(), ServicesTableCompanion{.id = s.id,
                                                                     .type = ServiceTypeX::value(s.type),
                                                                     .name = s.name,
                                                                     .description = s.description,
                                                                     .registrationFee = s.registrationFee,
                                                                     .monthlyFee = s.monthlyFee,
                                                                     .capacity = s.capacity,
                                                                     .details = s.details,
                                                                     .supervisorId = s.supervisorId,
                                                                     .academicYear = s.academicYear,
                                                                     .isActive = s.isActive,
                                                                     .createdAt = sql::DateTime(s.createdAt),
                                                                     .updatedAt = nowStamp()});
}

bool ServiceRepository::deleteService(const QString& serviceId) {
    const auto& t = m_db.servicesTable();
    // Any subscription counts here, ended ones included: a service ever subscribed to is only
    // deactivated and false returned; true means its row is gone.
    if (!subscriptionsOf({.serviceId = serviceId}).empty()) {
        // Its subscribers keep pointing at it: hide it from the lists, leave updated_at as it was.
        m_db.update(t, ServicesTableCompanion{.isActive = false}, t.id == serviceId);
        return false;
    }
    m_db.deleteWhere(t, t.id == serviceId);
    return true;
}

// Each filter field that is given narrows the read; an empty filter reads every subscription of
// every year.
std::vector<SubscriptionModel> ServiceRepository::subscriptionsOf(const SubscriptionFilter& filter) {
    const auto& t = m_db.subscriptionsTable();
    auto select = m_db.select(t);
    if (filter.serviceId) select.where(t.serviceId == *filter.serviceId);
    if (filter.studentId) select.where(t.studentId == *filter.studentId);
    // Compared with the stored text, so a row whose status text is not exactly that of actif is
    // left out.
    if (filter.activeOnly) select.where(t.status == activeStatus());
    const auto rows = select.get();
    return mapRows(rows, mapSubscription);
}

void ServiceRepository::saveSubscription(const SubscriptionModel& s) {
    m_db.insertOrUpdate(m_db.subscriptionsTable(),
                        SubscriptionsTableCompanion{.id = s.id,
                                                    .studentId = s.studentId,
                                                    .serviceId = s.serviceId,
                                                    .startDate = sql::DateTime(s.startDate),
                                                    .endDate = toSqlDateTime(s.endDate),
                                                    .status = SubscriptionStatusX::value(s.status),
                                                    .detail = s.detail,
                                                    .discountPercent = s.discountPercent,
                                                    .notes = s.notes,
                                                    .recordedBy = s.recordedBy,
                                                    .createdAt = sql::DateTime(s.createdAt)});
}

void ServiceRepository::deleteSubscription(const QString& subscriptionId) {
    const auto& t = m_db.subscriptionsTable();
    m_db.deleteWhere(t, t.id == subscriptionId);
}

// True when any of the pupil's subscriptions to the service is in a status other than termine; a
// suspended one counts.
bool ServiceRepository::isSubscribed(const QString& serviceId, const QString& studentId) {
    const auto subscriptions = subscriptionsOf({.serviceId = serviceId, .studentId = studentId});
    return std::any_of(subscriptions.begin(), subscriptions.end(),
                       [](const SubscriptionModel& s) { return holdsPlace(s.status); });
}

ServiceOccupancy ServiceRepository::occupancy(const ServiceModel& service) {
    // Counted per stored status, each read as a subscription reads it: no row is brought out.
    const auto& t = m_db.subscriptionsTable();
    // Example: grouped rows actif 3, a suspended status 2 and termine 5 give used = 5, since only
    // termine frees its place.
    qint64 used = 0;
    aggregateEach(m_db, t, t.status.qualifiedName() + QStringLiteral(", COUNT(*)"), t.serviceId == service.id,
                  QStringLiteral("GROUP BY ") + t.status.qualifiedName(), [&](const sql::SqlValue* v) {
                      const QString status = sql::readText(v[0], {t.tableName(), t.status.def()});
                      if (holdsPlace(SubscriptionStatusX::fromValue(status))) used += countOf(v[1]);
                  });
    return ServiceOccupancy{.used = used, .capacity = service.capacity};
}

// Only the year's active services of the given type appear; each starts at 0 used, so a service
// without any subscription is still listed.
QHash<QString, ServiceOccupancy> ServiceRepository::occupancies(const QString& academicYear, ServiceType type) {
    QHash<QString, ServiceOccupancy> found;
    std::vector<QString> serviceIds;
    for (const ServiceModel& service : getAll(academicYear, type)) {
        found.insert(service.id, ServiceOccupancy{.used = 0, .capacity = service.capacity});
        serviceIds.push_back(service.id);
    }
    // Counted per service and stored status, as occupancy() counts one service.
    const auto& t = m_db.subscriptionsTable();
    // forEachIdRun hands the ids over in runs, each read with one grouped statement; every run's
    // counts go into the same map.
    forEachIdRun(serviceIds, [&](const std::vector<QString>& ids) {
        aggregateEach(
            m_db, t,
            t.serviceId.qualifiedName() + QStringLiteral(", ") + t.status.qualifiedName() +
                QStringLiteral(", COUNT(*)"),
            t.serviceId.isIn(ids),
            QStringLiteral("GROUP BY ") + t.serviceId.qualifiedName() + QStringLiteral(", ") + t.status.qualifiedName(),
            [&](const sql::SqlValue* v) {
                const QString id = sql::readText(v[0], {t.tableName(), t.serviceId.def()});
                const QString status = sql::readText(v[1], {t.tableName(), t.status.def()});
                const auto service = found.find(id);
                // A row for an id absent from the map is passed over.
                if (service != found.end() && holdsPlace(SubscriptionStatusX::fromValue(status)))
                    service->used += countOf(v[2]);
            });
    });
    return found;
}

// One read of the pupil's subscriptions, then one getById per actif subscription; a service that
// no longer exists or belongs to another year adds nothing, while an inactive one is still billed.
qint64 ServiceRepository::monthlyServiceFee(const QString& academicYear, const QString& studentId) {
    qint64 total = 0;
    for (const auto& s : subscriptionsOf({.studentId = studentId})) {
        if (s.status != SubscriptionStatus::actif) continue;
        const auto service = getById(s.serviceId);
        if (!service || service->academicYear != academicYear) continue;
        addTo(total, s.netMonthlyFee(service->monthlyFee));
    }
    return total;
}

namespace {

// Sums each pupil's net monthly fees over the subscriptions `where` selects, for the services of the year.
std::map<QString, qint64> sumServiceFees(AppDatabase& db, const QString& academicYear,
                                         const std::optional<sql::Expr>& where) {
    // The monthly fee of each service of the year, active or not, as getById would find it.
    const auto& services = db.servicesTable();
    // Inactive services are included here too, so that the totals match monthlyServiceFee, whose
    // getById does not look at isActive.
    QHash<QString, qint64> feeOfService;
    for (const auto& row : db.select(services).where(services.academicYear == academicYear).get())
        feeOfService.insert(row.id, row.monthlyFee);

    std::map<QString, qint64> fees;
    // Without any service of the year nothing can be billed, so the subscriptions are not read at
    // all.
    if (feeOfService.isEmpty()) return fees;
    auto select = db.select(db.subscriptionsTable());
    if (where) select.where(*where);
    for (const auto& row : select.get()) {
        // The status as the record reads it, so that an unknown stored status bills as it does per pupil.
        if (SubscriptionStatusX::fromValue(row.status) != SubscriptionStatus::actif) continue;
        const auto found = feeOfService.constFind(row.serviceId);
        if (found == feeOfService.cend()) continue;
        // A pupil's total starts at 0 on the first billed subscription; a pupil with none is
        // absent from the map.
        addTo(fees[row.studentId], netFee(row, *found));
    }
    return fees;
}

}  // namespace

std::map<QString, qint64> ServiceRepository::monthlyServiceFees(const QString& academicYear) {
    return sumServiceFees(m_db, academicYear, std::nullopt);
}

std::map<QString, qint64> ServiceRepository::monthlyServiceFees(const QString& academicYear,
                                                                const QStringList& studentIds) {
    // An empty list returns at once with no read, rather than filtering on an empty set of ids.
    if (studentIds.isEmpty()) return {};
    return sumServiceFees(
        m_db, academicYear,
        m_db.subscriptionsTable().studentId.isIn(std::vector<QString>(studentIds.cbegin(), studentIds.cend())));
}

qint64 ServiceRepository::expectedMonthlyRevenue(const QString& academicYear) {
    QHash<QString, qint64> feeOfService;
    std::vector<QString> serviceIds;
    // Unlike the fee sums per pupil, only the year's active services are counted here, since
    // getAll filters on isActive.
    for (const auto& service : getAll(academicYear)) {
        feeOfService.insert(service.id, service.monthlyFee);
        serviceIds.push_back(service.id);
    }
    // The running subscriptions of all those services in one read rather than one read per service.
    const auto& t = m_db.subscriptionsTable();
    qint64 total = 0;
    forEachIdRun(serviceIds, [&](const std::vector<QString>& ids) {
        // Counted per service and discount: the net fees are then added as many times as they occur.
        aggregateEach(m_db, t,
                      t.serviceId.qualifiedName() + QStringLiteral(", ") + t.discountPercent.qualifiedName() +
                          QStringLiteral(", COUNT(*)"),
                      t.status == activeStatus() && t.serviceId.isIn(ids),
                      QStringLiteral("GROUP BY ") + t.serviceId.qualifiedName() + QStringLiteral(", ") +
                          t.discountPercent.qualifiedName(),
                      [&](const sql::SqlValue* v) {
                          // A row holding only the service and the discount, the two fields netFee
                          // reads.
                          SubscriptionsTableData row;
                          row.serviceId = sql::readText(v[0], {t.tableName(), t.serviceId.def()});
                          row.discountPercent = sql::readInteger(v[1], {t.tableName(), t.discountPercent.def()});
                          // value gives 0 for an id not in the map, so such a group would add
                          // nothing.
                          const qint64 fee = netFee(row, feeOfService.value(row.serviceId));
                          // Each subscription's fee is added one at a time through addTo, as the
                          // other sums add: 3 subscriptions at a net 5000 add 5000 three times,
                          // 15000 in all.
                          for (qint64 n = countOf(v[2]); n > 0; --n) addTo(total, fee);
                      });
    });
    return total;
}

}  // namespace tav
