#pragma once

#include <QtGlobal>

namespace tav {

// The combined balance of the pupils of one guardian for the year, in whole FCFA: what their pupils'
// balances expect (registration, nine instalments, nine months of services) and what was paid towards it.
struct FamilyBalance {
    qint64 totalDue = 0;
    qint64 totalPaid = 0;

    // One pupil's overpayment makes up for what a sibling still owes.
    bool isUpToDate() const { return totalDue <= totalPaid; }

    bool operator==(const FamilyBalance&) const = default;
};

}  // namespace tav
