/*
 * Caches, by holder id, the code, pupils or teaching load read from keyed providers, watching each
 * entry on first read. Any watched change clears the cache and emits changed, so rows read and
 * watch again when next drawn.
 */
#include "presentation/screens/portal/holder_details.h"

#include "presentation/providers/keyed_providers.h"

namespace tav {

HolderDetails::HolderDetails(state::Container& container, QObject* parent)
    : QObject(parent), m_watch(container, this, [this] {
          m_read.clear();
          emit changed();
      }) {}

const HolderDetails::Details& HolderDetails::of(const PortalHolder& holder) {
    // A holder read since the last change is answered from the cache, without touching the
    // providers.
    if (const auto it = m_read.constFind(holder.id); it != m_read.cend()) return *it;
    Details details;
    if (const auto* code = m_watch.watch(codeForTargetProvider(holder.id)).valueOrNull()) details.code = *code;
    if (holder.role == PortalRole::parent) {
        if (const auto* children = m_watch.watch(siblingsProvider(holder.id)).valueOrNull())
            details.children = *children;
    } else if (const auto* load = m_watch.watch(teacherWorkloadProvider(holder.id)).valueOrNull()) {
        details.load = *load;
    }
    return *m_read.insert(holder.id, std::move(details));
}

}  // namespace tav

#include "moc_holder_details.cpp"
