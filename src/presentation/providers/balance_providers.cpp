#include "presentation/providers/balance_providers.h"

#include "presentation/providers/background_reads.h"

#include "data/models/money.h"
#include "presentation/providers/summary_providers.h"

#include <QHash>

#include <map>

namespace tav {

namespace {

// What the balances share, each read once for every pupil. They recompute with everything that a pupil's
// balance would read again, and the balances watch them, so one invalidation costs one read.

// What each pupil paid in the year.
const state::AsyncProvider<QHash<QString, StudentBalance>> paidThisYearProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, StudentBalance>> {
        ref.recomputeWith(paymentListProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return QHash<QString, StudentBalance>();
        return readInBackground(ref,
                                [year = *year](AppDatabase& db) { return PaymentRepository(db).paidByStudent(year); });
    }};

// Every class of every year, by id: a pupil of another year keeps the class of that year.
const state::AsyncProvider<QHash<QString, ClassModel>> classesByIdProvider{[](state::Ref& ref) {
    ref.recomputeWith(classListProvider);
    ref.recomputeWith(paymentListProvider);
    return readInBackground(ref, [](AppDatabase& db) {
        QHash<QString, ClassModel> byId;
        for (ClassModel& c : ClassRepository(db).getAll(std::nullopt)) byId.insert(c.id, std::move(c));
        return byId;
    });
}};

// Each pupil's monthly service fee for the year (a pupil absent owes 0), whichever way a subscription or a
// service changed.
const state::AsyncProvider<QHash<QString, qint64>> serviceFeesProvider{
    [](state::Ref& ref) -> state::AsyncResult<QHash<QString, qint64>> {
        ref.recomputeWith(paymentListProvider);
        ref.recomputeWith(studentSubscriptionsProvider);
        ref.recomputeWith(serviceSubscriptionsProvider);
        ref.recomputeWith(servicesByTypeProvider);
        ref.recomputeWith(servicesRevenueProvider);
        const auto year = ref.watch(currentAcademicYearProvider);
        if (!year) return QHash<QString, qint64>();
        return readInBackground(ref, [year = *year](AppDatabase& db) {
            QHash<QString, qint64> fees;
            for (const auto& [pupil, fee] : ServiceRepository(db).monthlyServiceFees(year)) fees.insert(pupil, fee);
            return fees;
        });
    }};

}  // namespace

namespace {

// A pupil's balance from what every balance shares; nothing for a pupil who owes nothing this year.
std::optional<StudentBalance> balanceOf(const StudentModel& pupil, const QString& year,
                                        const QHash<QString, ClassModel>& classes, qint64 monthlyServiceFee,
                                        const StudentBalance& paid) {
    // Only a pupil of the year owes fees for it: a guardian's child who left in an earlier year adds
    // nothing to the family's balance.
    if (pupil.academicYear != year || !pupil.classId) return std::nullopt;
    const auto schoolClass = classes.constFind(*pupil.classId);
    if (schoolClass == classes.cend()) return std::nullopt;
    const BalanceTerms terms{.registrationFee = schoolClass->registrationFee,
                             .monthlyFee = schoolClass->monthlyFee,
                             .scholarshipPercent = pupil.scholarshipPercent,
                             .monthlyServiceFee = monthlyServiceFee};
    return PaymentRepository::withTerms(paid, terms);
}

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
        auto balance = balanceOf(pupil, *year, classes, fees.value(pupil.id), paid.value(pupil.id));
        if (balance) balances.insert(pupil.id, std::move(*balance));
    }
    return balances;
}

state::AsyncResult<QHash<QString, StudentBalance>> balancesOf(state::Ref& ref, const QStringList& studentIds) {
    const auto year = ref.watch(currentAcademicYearProvider);
    if (!year) return QHash<QString, StudentBalance>();
    // What the year's balances recompute with, so that these never lag behind them.
    ref.recomputeWith(paymentListProvider);
    ref.recomputeWith(studentSubscriptionsProvider);
    ref.recomputeWith(serviceSubscriptionsProvider);
    ref.recomputeWith(servicesByTypeProvider);
    ref.recomputeWith(servicesRevenueProvider);
    // The pupils as the year's list has them, read by their ids: a page costs its own rows, not a walk
    // over the whole year's list.
    ref.recomputeWith(studentListProvider);
    const auto& classes = ref.await(classesByIdProvider);
    if (studentIds.isEmpty()) return QHash<QString, StudentBalance>();
    return readInBackground(ref, [year = *year, classes, studentIds](AppDatabase& db) {
        const std::vector<StudentModel> pupils = StudentRepository(db).getAmong(studentIds, year);
        std::map<QString, qint64> fees = ServiceRepository(db).monthlyServiceFees(year, studentIds);
        const QHash<QString, StudentBalance> paid = PaymentRepository(db).paidByStudent(year, studentIds);
        QHash<QString, StudentBalance> balances;
        balances.reserve(qsizetype(pupils.size()));
        for (const StudentModel& pupil : pupils) {
            const auto fee = fees.find(pupil.id);
            auto balance = balanceOf(pupil, year, classes, fee == fees.end() ? 0 : fee->second, paid.value(pupil.id));
            if (balance) balances.insert(pupil.id, std::move(*balance));
        }
        return balances;
    });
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

const state::AsyncFamily<QStringList, QHash<QString, StudentBalance>> balancesOfProvider{balancesOf};

const state::AsyncFamily<QString, std::optional<StudentBalance>> studentBalanceProvider{studentBalance};

const state::AsyncFamily<QString, FamilyBalance> familyBalanceProvider{familyBalance};

const state::AsyncFamily<QString, std::vector<SubscriptionDetail>> studentServicesProvider{studentServices};

}  // namespace tav
