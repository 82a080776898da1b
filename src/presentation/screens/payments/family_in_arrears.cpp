/*
 * Groups the pupils who still owe fees into families for the reminder list. gather walks the
 * pupils once and skips those not enrolled or with nothing left to pay. It appends each remaining
 * pupil to its guardian's family, found through a hash from key to index in the result vector, so
 * families keep the order of their first pupil. The families are then stably sorted by their
 * summed remaining amount, and atLeast filters that sorted list without reordering it.
 * remainingTotal, key and hasNumber are read-only views used by the sort and by the list model.
 */
#include "presentation/screens/payments/family_in_arrears.h"

#include <QHash>

#include <algorithm>

namespace tav {

qint64 FamilyInArrears::remainingTotal() const {
    qint64 total = 0;
    // Adds up each pupil's remaining(); a family with no balances totals 0.
    for (const StudentBalance& balance : balances) total += balance.remaining();
    return total;
}

QString FamilyInArrears::key() const {
    if (guardian) return guardian->id;
    // Without a guardian the first pupil's id stands for the family; a family with no pupils gives
    // an empty QString.
    return pupils.empty() ? QString() : pupils.front().id;
}

bool FamilyInArrears::hasNumber() const {
    return guardian && !guardian->phone.isEmpty();
}

std::vector<FamilyInArrears> FamilyInArrears::gather(const std::vector<StudentModel>& pupils,
                                                     const std::vector<ParentModel>& parents,
                                                     const std::vector<ClassModel>& classes,
                                                     const BalanceOf& balanceOf) {
    QHash<QString, const ParentModel*> parentById;
    // The first parent with a given id wins and later duplicates are ignored; the stored pointers
    // point into `parents` and are only used during this call.
    for (const ParentModel& parent : parents)
        if (!parentById.contains(parent.id)) parentById.insert(parent.id, &parent);
    QHash<QString, QString> classNameById;
    for (const ClassModel& c : classes)
        if (!classNameById.contains(c.id)) classNameById.insert(c.id, c.name);

    std::vector<FamilyInArrears> families;
    QHash<QString, std::size_t> familyOf;
    for (const StudentModel& pupil : pupils) {
        if (pupil.status != StudentStatus::inscrit) continue;
        const auto balance = balanceOf(pupil);
        if (!balance || balance->remaining() == 0) continue;
        // Only the first guardian groups pupils.
        const ParentModel* guardian = pupil.parentId ? parentById.value(*pupil.parentId) : nullptr;
        // A pupil with no parent id, or with one that matches no parent, gets a key of its own
        // ("sans_" + its id), so two such pupils make two separate one-pupil families.
        const QString key = guardian ? guardian->id : QStringLiteral("sans_") + pupil.id;
        std::optional<QString> className;
        if (pupil.classId) {
            const auto found = classNameById.constFind(*pupil.classId);
            if (found != classNameById.cend()) className = *found;
        }
        auto at = familyOf.constFind(key);
        if (at == familyOf.cend()) {
            // The index is recorded before push_back, so it equals the position the new family
            // takes in `families`.
            at = familyOf.insert(key, families.size());
            families.push_back(FamilyInArrears{.guardian = guardian ? std::optional(*guardian) : std::nullopt});
        }
        // Looked up by index rather than kept as a reference, since a later push_back can move the
        // vector's elements.
        FamilyInArrears& family = families[*at];
        family.pupils.push_back(pupil);
        family.balances.push_back(*balance);
        family.classNames.push_back(className);
    }
    // stable_sort keeps equal totals in first-met order: totals 30 000, 50 000, 30 000 become 50
    // 000, then the two 30 000 families as they were met. remainingTotal is recomputed on each
    // comparison.
    std::stable_sort(families.begin(), families.end(), [](const FamilyInArrears& a, const FamilyInArrears& b) {
        return a.remainingTotal() > b.remainingTotal();
    });
    return families;
}

std::vector<FamilyInArrears> FamilyInArrears::atLeast(const std::vector<FamilyInArrears>& families, qint64 minimum) {
    std::vector<FamilyInArrears> kept;
    for (const FamilyInArrears& family : families)
        if (family.remainingTotal() >= minimum) kept.push_back(family);
    return kept;
}

}  // namespace tav
