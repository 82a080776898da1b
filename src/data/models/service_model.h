#pragma once

#include "data/models/enum_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tav {

enum class ServiceType { cantine, transport, internat };

template <>
struct EnumTable<ServiceType> {
    static constexpr const char* typeName = "ServiceType";
    static constexpr ServiceType fallback = ServiceType::cantine;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<ServiceType>, 3> entries{{
        {ServiceType::cantine, "cantine", "cantine", "Cantine"},
        {ServiceType::transport, "transport", "transport", "Transport"},
        {ServiceType::internat, "internat", "internat", "Internat"},
    }};
};
using ServiceTypeX = EnumX<ServiceType>;

// actif and suspendu hold a place in their service; only actif is billed.
enum class SubscriptionStatus { actif, suspendu, termine };

template <>
struct EnumTable<SubscriptionStatus> {
    static constexpr const char* typeName = "SubscriptionStatus";
    static constexpr SubscriptionStatus fallback = SubscriptionStatus::actif;
    static constexpr EnumRead read = EnumRead::exact;
    static constexpr std::array<EnumEntry<SubscriptionStatus>, 3> entries{{
        {SubscriptionStatus::actif, "actif", "actif", nullptr},
        {SubscriptionStatus::suspendu, "suspendu", "suspendu", nullptr},
        {SubscriptionStatus::termine, "termine", "termine", nullptr},
    }};
};
using SubscriptionStatusX = EnumX<SubscriptionStatus>;

// An extra service of one academic year (services_table).
struct ServiceModel {
    QString id{};
    ServiceType type = ServiceType::cantine;
    QString name{};
    std::optional<QString> description{};
    qint64 registrationFee = 0;
    qint64 monthlyFee = 0;
    qint64 capacity = 0;  // below 1: no limit
    std::optional<QString> details{};
    std::optional<QString> supervisorId{};
    QString academicYear{};
    bool isActive = true;
    QDateTime createdAt{};

    bool operator==(const ServiceModel&) const = default;
};

// A pupil's subscription to a service (subscriptions_table).
struct SubscriptionModel {
    QString id{};
    QString studentId{};
    QString serviceId{};
    QDateTime startDate{};
    std::optional<QDateTime> endDate{};
    SubscriptionStatus status = SubscriptionStatus::actif;
    std::optional<QString> detail{};  // diet, pick-up point or bed number
    qint64 discountPercent = 0;
    std::optional<QString> notes{};
    std::optional<QString> recordedBy{};
    QDateTime createdAt{};

    // The service's monthly fee after this subscription's discount.
    qint64 netMonthlyFee(qint64 monthlyFee) const;

    bool operator==(const SubscriptionModel&) const = default;
};

// How full a service is.
struct ServiceOccupancy {
    qint64 used = 0;  // subscriptions not ended
    qint64 capacity = 0;

    qint64 remaining() const;
    bool isFull() const;
    double ratio() const;  // not capped at 1

    bool operator==(const ServiceOccupancy&) const = default;
};

}  // namespace tav
