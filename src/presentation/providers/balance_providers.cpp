#include "presentation/providers/balance_providers.h"

#include "data/models/money.h"
#include "presentation/providers/summary_providers.h"

#include <QHash>

namespace tav {

namespace {

// What the balances share, each read once for every pupil. They recompute with everything that a pupil's
// balance would read again, and the balances watch them, so one invalidation costs one read.

// What each pupil paid in the year.
const state::AsyncProvider<QHash<QString, StudentBalance>> paidThisYearProvider{
    [](state::Ref& ref) -> QHash<QString, StudentBalance> {
        ref.recomputeWith(paymentListProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return {};
        return ref.watch(paymentRepositoryProvider).paidByStudent(*year);
    }};

// Every class of every year, by id: a pupil of another year keeps the class of that year.
const state::AsyncProvider<QHash<QString, ClassModel>> classesByIdProvider{[](state::Ref& ref) {
    ref.recomputeWith(classListProvider);
    ref.recomputeWith(paymentListProvider);
    QHash<QString, ClassModel> byId;
    for (ClassModel& c : ref.watch(classRepositoryProvider).getAll(std::nullopt)) byId.insert(c.id, std::move(c));
    return byId;
}};

// Each pupil's monthly service fee for the year (a pupil absent owes 0), whichever way a subscription or a
// service changed.
const state::AsyncProvider<QHash<QString, qint64>> serviceFeesProvider{[](state::Ref& ref) -> QHash<QString, qint64> {
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(studentSubscriptionsProvider);
    ref.recomputeWith(serviceSubscriptionsProvider);
    ref.recomputeWith(servicesByTypeProvider);
    ref.recomputeWith(servicesRevenueProvider);
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return {};
    QHash<QString, qint64> fees;
    for (const auto& [pupil, fee] : ref.watch(serviceRepositoryProvider).monthlyServiceFees(*year))
        fees.insert(pupil, fee);
    return fees;
}};

// The year's pupils by id.
const state::AsyncProvider<QHash<QString, StudentModel>> yearStudentsByIdProvider{[](state::Ref& ref) {
    QHash<QString, StudentModel> byId;
    for (const StudentModel& s : ref.await(yearStudentsProvider)) byId.insert(s.id, s);
    return byId;
}};

}  // namespace

std::optional<StudentBalance> studentBalance(state::Ref& ref, const QString& studentId) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return std::nullopt;
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(studentSubscriptionsProvider(studentId));

    // Only a pupil of the year owes fees for it: a guardian's child who left in an earlier year adds
    // nothing to the family's balance.
    const auto& yearPupils = ref.await(yearStudentsByIdProvider);
    const auto pupil = yearPupils.constFind(studentId);
    if (pupil == yearPupils.cend() || pupil->academicYear != *year || !pupil->classId) return std::nullopt;

    const auto& classes = ref.await(classesByIdProvider);
    const auto schoolClass = classes.constFind(*pupil->classId);
    if (schoolClass == classes.cend()) return std::nullopt;

    const BalanceTerms terms{.registrationFee = schoolClass->registrationFee,
                             .monthlyFee = schoolClass->monthlyFee,
                             .scholarshipPercent = pupil->scholarshipPercent,
                             .monthlyServiceFee = ref.await(serviceFeesProvider).value(studentId)};
    return PaymentRepository::withTerms(ref.await(paidThisYearProvider).value(studentId), terms);
}

FamilyBalance familyBalance(state::Ref& ref, const QString& parentId) {
    QStringList children;
    for (const StudentModel& s : ref.await(siblingsProvider(parentId))) children.append(s.id);
    FamilyBalance family;
    for (const QString& child : children) {
        const auto& balance = ref.await(studentBalanceProvider(child));
        if (!balance) continue;
        addTo(family.totalDue, balance->totalExpected());
        addTo(family.totalPaid,
              addMoney(balance->registrationPaid, addMoney(balance->monthlyPaid, balance->servicesPaid)));
    }
    return family;
}

std::vector<SubscriptionDetail> studentServices(state::Ref& ref, const QString& studentId) {
    auto& services = ref.watch(serviceRepositoryProvider);
    std::vector<SubscriptionDetail> details;
    for (const SubscriptionModel& subscription : ref.await(studentSubscriptionsProvider(studentId))) {
        if (subscription.status != SubscriptionStatus::actif) continue;
        auto service = services.getById(subscription.serviceId);
        if (service)
            details.push_back(SubscriptionDetail{.subscription = subscription, .service = std::move(*service)});
    }
    return details;
}

const state::AsyncFamily<QString, std::optional<StudentBalance>> studentBalanceProvider{studentBalance};

const state::AsyncFamily<QString, FamilyBalance> familyBalanceProvider{familyBalance};

const state::AsyncFamily<QString, std::vector<SubscriptionDetail>> studentServicesProvider{studentServices};

}  // namespace tav
