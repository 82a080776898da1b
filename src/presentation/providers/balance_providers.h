#pragma once

#include "data/models/family_balance.h"
#include "data/models/payment_model.h"
#include "data/models/subscription_detail.h"
#include "platform/state/state.h"
#include "presentation/providers/keyed_providers.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tav {

// Every fee balance of the year, by pupil id, computed in one pass over the year's pupils from one read of
// the year's payments, of the classes and of the services: what a list of every pupil shows. A pupil without
// a balance (no class, or a class that is gone) is absent. Follows the payment list, the pupils, the classes
// and the subscriptions.
QHash<QString, StudentBalance> yearBalances(state::Ref& ref);
extern const state::AsyncProvider<QHash<QString, StudentBalance>> yearBalancesProvider;

// The balances of the given pupils of the year (the rows a list shows), the same figures as
// yearBalancesProvider's, from one read of their payments and one of their subscriptions: a long list costs
// what its rows in view cost, not the whole year's payments. A pupil without a balance is absent. Follows
// what yearBalancesProvider follows.
state::AsyncResult<QHash<QString, StudentBalance>> balancesOf(state::Ref& ref, const QStringList& studentIds);
extern const state::AsyncFamily<QStringList, QHash<QString, StudentBalance>> balancesOfProvider;

// A pupil's fee balance for the year: nothing without a year, for an unknown pupil or a pupil of another
// year, or for a pupil without a class or whose class is gone. Follows the year, the payment list and the pupil's
// subscriptions, and also the pupil list, the class list and the services, so that an edited pupil, class fee or
// subscription shows at once. It is the pupil's entry of yearBalancesProvider: never a query per pupil.
std::optional<StudentBalance> studentBalance(state::Ref& ref, const QString& studentId);
extern const state::AsyncFamily<QString, std::optional<StudentBalance>> studentBalanceProvider;

// What a guardian's pupils (every year's, through siblingsProvider) owe together and what they paid towards
// it; pupils without a balance add nothing, so a guardian without pupils owes 0.
FamilyBalance familyBalance(state::Ref& ref, const QString& parentId);
extern const state::AsyncFamily<QString, FamilyBalance> familyBalanceProvider;

// The pupil's running ("actif") subscriptions with their services, in the order of the subscriptions;
// one whose service is gone is left out.
std::vector<SubscriptionDetail> studentServices(state::Ref& ref, const QString& studentId);
extern const state::AsyncFamily<QString, std::vector<SubscriptionDetail>> studentServicesProvider;

}  // namespace tav
