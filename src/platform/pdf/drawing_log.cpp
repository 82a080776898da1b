/*
 * Keeps a per-thread chain of logs: each new log becomes the active one, remembers the one before
 * it, and brings it back when it is destroyed, so logs must end in reverse order.
 */
#include "platform/pdf/drawing_log.h"

namespace tav::pdf {

namespace {

thread_local DrawingLog* t_active = nullptr;

}  // namespace

DrawingLog::DrawingLog() : m_previous(t_active) {
    t_active = this;
}

DrawingLog::~DrawingLog() {
    t_active = m_previous;
}

DrawingLog* DrawingLog::active() {
    return t_active;
}

std::vector<DrawnItem> DrawingLog::page(int number) const {
    std::vector<DrawnItem> out;
    for (const DrawnItem& item : m_items)
        if (item.page == number) out.push_back(item);
    return out;
}

void DrawingLog::add(DrawnItem item) {
    // Stamped with the current counter, so startPage() must come first; otherwise the item lands
    // on page 0.
    item.page = m_page;
    m_items.push_back(std::move(item));
}

}  // namespace tav::pdf
