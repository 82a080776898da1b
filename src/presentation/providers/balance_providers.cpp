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

}  // namespace

QHash<QString, StudentBalance> yearBalances(state::Ref& ref) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return {};
    ref.recomputeWith(paymentListProvider);
    const std::vector<StudentModel>& pupils = ref.await(yearStudentsProvider);
    const auto& classes = ref.await(classesByIdProvider);
    const auto& fees = ref.await(serviceFeesProvider);
    const auto& paid = ref.await(paidThisYearProvider);
    QHash<QString, StudentBalance> balances;
    balances.reserve(qsizetype(pupils.size()));
    for (const StudentModel& pupil : pupils) {
        // Only a pupil of the year owes fees for it: a guardian's child who left in an earlier year adds
        // nothing to the family's balance.
        if (pupil.academicYear != *year || !pupil.classId) continue;
        const auto schoolClass = classes.constFind(*pupil.classId);
        if (schoolClass == classes.cend()) continue;
        const BalanceTerms terms{.registrationFee = schoolClass->registrationFee,
                                 .monthlyFee = schoolClass->monthlyFee,
                                 .scholarshipPercent = pupil.scholarshipPercent,
                                 .monthlyServiceFee = fees.value(pupil.id)};
        balances.insert(pupil.id, PaymentRepository::withTerms(paid.value(pupil.id), terms));
    }
    return balances;
}

std::optional<StudentBalance> studentBalance(state::Ref& ref, const QString& studentId) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return std::nullopt;
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(studentSubscriptionsProvider(studentId));
    const auto& balances = ref.await(yearBalancesProvider);
    const auto found = balances.constFind(studentId);
    if (found == balances.cend()) return std::nullopt;
    return *found;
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

const state::AsyncProvider<QHash<QString, StudentBalance>> yearBalancesProvider{yearBalances};

const state::AsyncFamily<QString, std::optional<StudentBalance>> studentBalanceProvider{studentBalance};

const state::AsyncFamily<QString, FamilyBalance> familyBalanceProvider{familyBalance};

const state::AsyncFamily<QString, std::vector<SubscriptionDetail>> studentServicesProvider{studentServices};

}  // namespace tav
