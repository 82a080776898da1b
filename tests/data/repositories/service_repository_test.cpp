/*
 * Checks the repository of services, of the cantine, transport and internat kinds, and of pupils'
 * subscriptions to them. It covers round trips, listings, deletion that falls back to
 * deactivation, occupancy against capacity, and the monthly billing figures. Helpers save a
 * service with defaults and subscribe a pupil under a fresh id, so one pupil can hold several
 * subscriptions to one service. Subscriptions refer to services only by id, and some tests
 * subscribe to ids never saved. Billing takes each active subscription's monthly fee less its
 * percentage discount, and the bulk reads are checked against the one-at-a-time reads.
 */
#include "data/repositories/service_repository.h"

#include "data/repositories/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tav {
namespace {

using namespace Qt::StringLiterals;
using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;

// Each test gets the fixture's database plus a service repository over it.
class ServiceRepositoryTest : public fixtures::RepositoryTest {
protected:
    ServiceRepository m_repo{m_db};
    // Counter put into subscription ids, so repeat subscriptions of one pupil to one service get
    // distinct ids instead of overwriting each other.
    int m_next = 0;

    // Saves an active service with defaults of 10000 a month, capacity 0 (no limit, as Occupancy
    // shows) and the cantine kind in kYear. It returns what it saved, so a test can change the
    // copy and save it again.
    ServiceModel service(const QString& id, const QString& name, qint64 monthlyFee = 10000, qint64 capacity = 0,
                         ServiceType type = ServiceType::cantine, const QString& year = kYear) {
        const ServiceModel s{.id = id,
                             .type = type,
                             .name = name,
                             .monthlyFee = monthlyFee,
                             .capacity = capacity,
                             .academicYear = year,
                             .isActive = true,
                             .createdAt = at(2025, 9, 20, 9)};
        m_repo.saveService(s);
        return s;
    }

    void subscribe(const QString& serviceId, const QString& pupil,
                   SubscriptionStatus status = SubscriptionStatus::actif, qint64 discount = 0) {
        // Ids read sub_<counter>_<pupil>; every subscription starts on 1 October 2025, and the
        // discount is a whole percentage.
        m_repo.saveSubscription(SubscriptionModel{.id = QStringLiteral("sub_%1_%2").arg(++m_next).arg(pupil),
                                                  .studentId = pupil,
                                                  .serviceId = serviceId,
                                                  .startDate = at(2025, 10, 1),
                                                  .status = status,
                                                  .discountPercent = discount,
                                                  .createdAt = at(2025, 10, 1, 8)});
    }

    // Keeps the repository's order, so tests can check sorting.
    std::vector<QString> names(const std::vector<ServiceModel>& list) {
        std::vector<QString> out;
        for (const auto& s : list) out.push_back(s.name);
        return out;
    }
};

TEST_F(ServiceRepositoryTest, SaveAndReadBackEveryField) {
    const ServiceModel s{.id = u"srv_1"_s,
                         .type = ServiceType::internat,
                         .name = u"Dortoir A"_s,
                         .description = u"Filles"_s,
                         .registrationFee = 20000,
                         .monthlyFee = 35000,
                         .capacity = 24,
                         .details = u"Bâtiment B"_s,
                         .supervisorId = u"ens_4"_s,
                         .academicYear = kYear,
                         .isActive = true,
                         .createdAt = at(2025, 9, 1, 8)};
    m_repo.saveService(s);
    const auto read = m_repo.getById(u"srv_1"_s);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->id, s.id);
    EXPECT_EQ(read->type, s.type);
    EXPECT_EQ(read->name, s.name);
    EXPECT_EQ(read->description, s.description);
    EXPECT_EQ(read->registrationFee, s.registrationFee);
    EXPECT_EQ(read->monthlyFee, s.monthlyFee);
    EXPECT_EQ(read->capacity, s.capacity);
    EXPECT_EQ(read->details, s.details);
    EXPECT_EQ(read->supervisorId, s.supervisorId);
    EXPECT_EQ(read->academicYear, s.academicYear);
    EXPECT_EQ(read->isActive, s.isActive);
    EXPECT_EQ(read->createdAt, s.createdAt);
    // An unknown id gives nothing rather than throwing.
    EXPECT_FALSE(m_repo.getById(u"srv_none"_s).has_value());

    const SubscriptionModel sub{.id = u"sub_9_elv_1"_s,
                                .studentId = u"elv_1"_s,
                                .serviceId = u"srv_1"_s,
                                .startDate = at(2025, 10, 1),
                                .endDate = at(2026, 6, 30),
                                .status = SubscriptionStatus::suspendu,
                                .detail = u"Lit 12"_s,
                                .discountPercent = 25,
                                .notes = u"Boursier"_s,
                                .recordedBy = u"Awa Ndiaye"_s,
                                .createdAt = at(2025, 9, 30, 11)};
    m_repo.saveSubscription(sub);
    const auto subs = m_repo.subscriptionsOf();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].id, sub.id);
    EXPECT_EQ(subs[0].studentId, sub.studentId);
    EXPECT_EQ(subs[0].serviceId, sub.serviceId);
    EXPECT_EQ(subs[0].startDate, sub.startDate);
    EXPECT_EQ(subs[0].endDate, sub.endDate);
    EXPECT_EQ(subs[0].status, sub.status);
    EXPECT_EQ(subs[0].detail, sub.detail);
    EXPECT_EQ(subs[0].discountPercent, sub.discountPercent);
    EXPECT_EQ(subs[0].notes, sub.notes);
    EXPECT_EQ(subs[0].recordedBy, sub.recordedBy);
    EXPECT_EQ(subs[0].createdAt, sub.createdAt);

    // Stored texts that name no enum value read as defaults: an unknown kind as cantine, an
    // unknown status as actif.
    m_db.customStatement(u"UPDATE services_table SET type = 'piscine';"_s);
    m_db.customStatement(u"UPDATE subscriptions_table SET status = 'x';"_s);
    EXPECT_EQ(m_repo.getById(u"srv_1"_s)->type, ServiceType::cantine);
    EXPECT_EQ(m_repo.subscriptionsOf().at(0).status, SubscriptionStatus::actif);
}

TEST_F(ServiceRepositoryTest, ActiveServicesOfTheYearByName) {
    service(u"srv_1"_s, u"Ligne Nord"_s, 1, 0, ServiceType::transport);
    service(u"srv_2"_s, u"Demi-pension"_s, 1, 0, ServiceType::cantine);
    service(u"srv_3"_s, u"dortoir"_s, 1, 0, ServiceType::internat);
    service(u"srv_4"_s, u"Ancienne ligne"_s, 1, 0, ServiceType::transport);
    service(u"srv_5"_s, u"Ligne Sud"_s, 1, 0, ServiceType::transport, kNextYear);
    subscribe(u"srv_4"_s, u"elv_1"_s);
    // The service has a subscription, so delete only deactivates it and returns false; getAll then
    // leaves it out.
    EXPECT_FALSE(m_repo.deleteService(u"srv_4"_s));  // inactive from now on

    // Only the year's active services, in byte order: capitals come before small letters, so
    // dortoir is last.
    EXPECT_EQ(names(m_repo.getAll(kYear)), (std::vector<QString>{u"Demi-pension"_s, u"Ligne Nord"_s, u"dortoir"_s}));
    EXPECT_EQ(names(m_repo.getAll(kYear, ServiceType::transport)), (std::vector<QString>{u"Ligne Nord"_s}));
    EXPECT_TRUE(m_repo.getAll(kYear, ServiceType::internat).size() == 1);
    EXPECT_TRUE(m_repo.getAll(u"2030-2031"_s).empty());
}

TEST_F(ServiceRepositoryTest, DeleteServiceWithoutSubscriptions) {
    service(u"srv_1"_s, u"Cantine"_s);
    EXPECT_TRUE(m_repo.deleteService(u"srv_1"_s));
    EXPECT_FALSE(m_repo.getById(u"srv_1"_s).has_value());
    // Deleting an id that is not there still reports true.
    EXPECT_TRUE(m_repo.deleteService(u"srv_none"_s));
}

TEST_F(ServiceRepositoryTest, ServiceWithEndedSubscriptionsIsOnlyDeactivated) {
    service(u"srv_1"_s, u"Cantine"_s);
    subscribe(u"srv_1"_s, u"elv_1"_s, SubscriptionStatus::termine);
    // Plants a known update stamp to see whether deactivation rewrites it.
    m_db.customStatement(u"UPDATE services_table SET updated_at = 1000;"_s);

    // Even an ended subscription keeps the service: it is deactivated, keeps its fields, stays
    // readable by id, and its stamp stays 1000.
    EXPECT_FALSE(m_repo.deleteService(u"srv_1"_s));
    const auto kept = m_repo.getById(u"srv_1"_s);
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->isActive);
    EXPECT_EQ(kept->name, u"Cantine"_s);
    EXPECT_TRUE(m_repo.getAll(kYear).empty());
    EXPECT_EQ(m_repo.subscriptionsOf({.serviceId = u"srv_1"_s}).size(), 1u);
    const auto stamp = m_db.customSelect(u"SELECT updated_at FROM services_table;"_s);
    EXPECT_EQ(std::get<qint64>(stamp.at(0).values().at(0)), 1000);
}

TEST_F(ServiceRepositoryTest, SubscriptionFilters) {
    subscribe(u"srv_1"_s, u"elv_1"_s);
    subscribe(u"srv_1"_s, u"elv_2"_s, SubscriptionStatus::suspendu);
    subscribe(u"srv_2"_s, u"elv_1"_s, SubscriptionStatus::termine);
    subscribe(u"srv_2"_s, u"elv_3"_s);

    auto pupils = [](const std::vector<SubscriptionModel>& list) {
        std::vector<QString> out;
        for (const auto& s : list) out.push_back(s.studentId + QLatin1Char('@') + s.serviceId);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(m_repo.subscriptionsOf().size(), 4u);
    EXPECT_EQ(pupils(m_repo.subscriptionsOf({.serviceId = u"srv_1"_s})),
              (std::vector<QString>{u"elv_1@srv_1"_s, u"elv_2@srv_1"_s}));
    EXPECT_EQ(pupils(m_repo.subscriptionsOf({.studentId = u"elv_1"_s})),
              (std::vector<QString>{u"elv_1@srv_1"_s, u"elv_1@srv_2"_s}));
    // Filters given together must all hold.
    EXPECT_EQ(pupils(m_repo.subscriptionsOf({.serviceId = u"srv_2"_s, .studentId = u"elv_1"_s})),
              (std::vector<QString>{u"elv_1@srv_2"_s}));
    // activeOnly drops both suspendu and termine, leaving elv_1 on srv_1 and elv_3 on srv_2.
    EXPECT_EQ(pupils(m_repo.subscriptionsOf({.activeOnly = true})),
              (std::vector<QString>{u"elv_1@srv_1"_s, u"elv_3@srv_2"_s}));

    const QString id = m_repo.subscriptionsOf({.studentId = u"elv_3"_s}).at(0).id;
    m_repo.deleteSubscription(id);
    // An unknown id removes nothing and does not throw.
    m_repo.deleteSubscription(u"sub_none"_s);
    EXPECT_EQ(m_repo.subscriptionsOf().size(), 3u);
}

TEST_F(ServiceRepositoryTest, SubscribedUnlessEnded) {
    subscribe(u"srv_1"_s, u"elv_a"_s);
    subscribe(u"srv_1"_s, u"elv_s"_s, SubscriptionStatus::suspendu);
    subscribe(u"srv_1"_s, u"elv_t"_s, SubscriptionStatus::termine);
    subscribe(u"srv_1"_s, u"elv_2"_s, SubscriptionStatus::termine);
    // elv_2's second subscription, after an ended one; the counter gives it its own id.
    subscribe(u"srv_1"_s, u"elv_2"_s, SubscriptionStatus::actif);  // subscribed again

    // Subscribed means that some subscription of the pupil to that service is not termine:
    // suspendu still counts, and elv_2's active one outweighs its ended one.
    EXPECT_TRUE(m_repo.isSubscribed(u"srv_1"_s, u"elv_a"_s));
    EXPECT_TRUE(m_repo.isSubscribed(u"srv_1"_s, u"elv_s"_s));
    EXPECT_FALSE(m_repo.isSubscribed(u"srv_1"_s, u"elv_t"_s));
    EXPECT_TRUE(m_repo.isSubscribed(u"srv_1"_s, u"elv_2"_s));
    EXPECT_FALSE(m_repo.isSubscribed(u"srv_2"_s, u"elv_a"_s));
}

TEST_F(ServiceRepositoryTest, Occupancy) {
    // One service per case: its capacity, the number of subscriptions in each status, and the
    // figures expected back.
    struct Case {
        const char* what;
        qint64 capacity;
        int running, suspended, ended;
        qint64 used, remaining;
        bool full;
        double ratio;
    };
    // used counts running and suspended subscriptions, never ended ones: 28 + 2 = 30 of 30 is full
    // with ratio 1, and 3 + 1 = 4 of 10 leaves 6 with ratio 0.4. A capacity of 0 or below means no
    // limit: nothing remains, it is never full, and the ratio is 0. Past the limit, 32 of 30,
    // remaining stays at 0 while the ratio rises to 32/30.
    const std::vector<Case> cases{
        {"capacity 0 means no limit", 0, 35, 0, 0, 35, 0, false, 0},
        {"exactly full", 30, 28, 2, 3, 30, 0, true, 1},
        {"saved past the limit", 30, 32, 0, 0, 32, 0, true, 32.0 / 30},
        {"ended ones free their place", 10, 3, 1, 6, 4, 6, false, 0.4},
        {"negative capacity means no limit", -1, 2, 0, 0, 2, 0, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("srv_%1").arg(++n);
        const ServiceModel s = service(id, u"Service"_s, 1000, c.capacity);
        // Batches each case's inserts, up to 35 for one service, in one transaction.
        m_db.transaction([&] {
            for (int i = 0; i < c.running; ++i) subscribe(id, QStringLiteral("elv_r%1").arg(i));
            for (int i = 0; i < c.suspended; ++i)
                subscribe(id, QStringLiteral("elv_s%1").arg(i), SubscriptionStatus::suspendu);
            for (int i = 0; i < c.ended; ++i)
                subscribe(id, QStringLiteral("elv_e%1").arg(i), SubscriptionStatus::termine);
        });
        const ServiceOccupancy o = m_repo.occupancy(s);
        EXPECT_EQ(o.used, c.used) << c.what;
        EXPECT_EQ(o.capacity, c.capacity) << c.what;
        EXPECT_EQ(o.remaining(), c.remaining) << c.what;
        EXPECT_EQ(o.isFull(), c.full) << c.what;
        EXPECT_DOUBLE_EQ(o.ratio(), c.ratio) << c.what;
    }

    // Read at once for a kind: the same figures, for the year's active services of that kind only.
    service(u"srv_bus"_s, u"Ligne"_s, 1000, 5, ServiceType::transport);
    subscribe(u"srv_bus"_s, u"elv_r0"_s);
    // Neither this other-year service nor the deactivated one below may appear among kYear's
    // cantine occupancies.
    service(u"srv_old"_s, u"Ancienne"_s, 1000, 5, ServiceType::cantine, u"2024-2025"_s);
    ServiceModel closed = service(u"srv_closed"_s, u"Fermée"_s, 1000, 5);
    closed.isActive = false;
    m_repo.saveService(closed);
    // Only the year's active services of the asked kind: the five case services, not srv_bus,
    // srv_old or srv_closed.
    const QHash<QString, ServiceOccupancy> all = m_repo.occupancies(kYear, ServiceType::cantine);
    ASSERT_EQ(all.size(), qsizetype(cases.size()));
    for (int i = 1; i <= n; ++i) {
        const QString id = QStringLiteral("srv_%1").arg(i);
        // The bulk read must give each service the same used count and capacity as occupancy gives
        // for that service alone.
        const ServiceOccupancy one = m_repo.occupancy(*m_repo.getById(id));
        EXPECT_EQ(all.value(id).used, one.used) << cases[size_t(i - 1)].what;
        EXPECT_EQ(all.value(id).capacity, one.capacity) << cases[size_t(i - 1)].what;
    }
    // srv_bus's one active subscription shows under its own kind.
    EXPECT_EQ(m_repo.occupancies(kYear, ServiceType::transport).value(u"srv_bus"_s).used, 1);
}

TEST_F(ServiceRepositoryTest, MonthlyServiceFeeOfAPupil) {
    service(u"srv_c"_s, u"Cantine"_s, 15005);
    service(u"srv_t"_s, u"Transport"_s, 8000, 0, ServiceType::transport);
    service(u"srv_i"_s, u"Internat"_s, 30000, 0, ServiceType::internat);
    service(u"srv_old"_s, u"Cantine 2024"_s, 9000, 0, ServiceType::cantine, u"2024-2025"_s);
    service(u"srv_off"_s, u"Étude du soir"_s, 2000);
    subscribe(u"srv_c"_s, u"elv_1"_s, SubscriptionStatus::actif, 50);    // 7503, from 7502.5
    subscribe(u"srv_t"_s, u"elv_1"_s, SubscriptionStatus::suspendu);     // not billed
    subscribe(u"srv_i"_s, u"elv_1"_s, SubscriptionStatus::termine);      // not billed
    subscribe(u"srv_old"_s, u"elv_1"_s);                                 // another year
    subscribe(u"srv_gone"_s, u"elv_1"_s);                                // no such service
    subscribe(u"srv_off"_s, u"elv_1"_s, SubscriptionStatus::actif, 10);  // inactive service still bills 1800
    subscribe(u"srv_t"_s, u"elv_2"_s, SubscriptionStatus::actif, 100);   // 0
    subscribe(u"srv_t"_s, u"elv_3"_s, SubscriptionStatus::actif, 33);    // 5360
    EXPECT_FALSE(m_repo.deleteService(u"srv_off"_s));

    // Only active subscriptions to services that exist count, and a deactivated service still
    // bills here, unlike in expectedMonthlyRevenue.
    EXPECT_EQ(m_repo.monthlyServiceFee(kYear, u"elv_1"_s), 7503 + 1800);
    EXPECT_EQ(m_repo.monthlyServiceFee(kYear, u"elv_2"_s), 0);
    EXPECT_EQ(m_repo.monthlyServiceFee(kYear, u"elv_3"_s), 5360);
    EXPECT_EQ(m_repo.monthlyServiceFee(kYear, u"elv_none"_s), 0);
    // The year is taken from the service, so srv_old's full 9000 counts only when 2024-2025 is
    // asked.
    EXPECT_EQ(m_repo.monthlyServiceFee(u"2024-2025"_s, u"elv_1"_s), 9000);

    // The fees of every pupil at once are the same figures.
    const auto fees = m_repo.monthlyServiceFees(kYear);
    // A pupil with an active subscription in the year gets an entry even at 0, as elv_2's 100%
    // discount shows; elv_1's entry is 7503 + 1800.
    EXPECT_EQ(fees, (std::map<QString, qint64>{{u"elv_1"_s, 9303}, {u"elv_2"_s, 0}, {u"elv_3"_s, 5360}}));
    EXPECT_EQ(m_repo.monthlyServiceFees(u"2024-2025"_s), (std::map<QString, qint64>{{u"elv_1"_s, 9000}}));
    // A year with no services gives an empty map.
    EXPECT_TRUE(m_repo.monthlyServiceFees(u"2030-2031"_s).empty());
}

TEST_F(ServiceRepositoryTest, ExpectedMonthlyRevenue) {
    service(u"srv_c"_s, u"Cantine"_s, 15005);
    service(u"srv_t"_s, u"Transport"_s, 8000, 0, ServiceType::transport);
    service(u"srv_old"_s, u"Cantine 2024"_s, 9000, 0, ServiceType::cantine, u"2024-2025"_s);
    service(u"srv_off"_s, u"Étude du soir"_s, 2000);
    subscribe(u"srv_c"_s, u"elv_1"_s, SubscriptionStatus::actif, 50);   // 7503
    subscribe(u"srv_c"_s, u"elv_2"_s);                                  // 15005
    subscribe(u"srv_c"_s, u"elv_3"_s, SubscriptionStatus::suspendu);    // nothing
    subscribe(u"srv_t"_s, u"elv_1"_s, SubscriptionStatus::termine);     // nothing
    subscribe(u"srv_t"_s, u"elv_4"_s, SubscriptionStatus::actif, 100);  // 0
    subscribe(u"srv_t"_s, u"elv_5"_s, SubscriptionStatus::actif, 25);   // 6000
    subscribe(u"srv_old"_s, u"elv_1"_s);                                // another year
    subscribe(u"srv_off"_s, u"elv_1"_s);                                // inactive service
    EXPECT_FALSE(m_repo.deleteService(u"srv_off"_s));

    // Unlike the per-pupil fee, the deactivated srv_off adds nothing here: srv_c gives 7503 +
    // 15005 and srv_t gives 0 + 6000.
    EXPECT_EQ(m_repo.expectedMonthlyRevenue(kYear), 7503 + 15005 + 6000);
    EXPECT_EQ(m_repo.expectedMonthlyRevenue(u"2024-2025"_s), 9000);
    EXPECT_EQ(m_repo.expectedMonthlyRevenue(u"2030-2031"_s), 0);
}

}  // namespace
}  // namespace tav
