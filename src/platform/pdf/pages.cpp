/*
 * Pages holds its list behind a shared pointer to const, so copies share one list, and size or
 * paint quietly do nothing for an index outside it.
 */
#include "platform/pdf/pages.h"

#include "platform/pdf/drawing_log.h"
#include "platform/pdf/painter.h"

namespace tav::pdf {

Pages::Pages(std::vector<Page> pages) : m_pages(std::make_shared<const std::vector<Page>>(std::move(pages))) {}

int Pages::count() const {
    // A default-constructed Pages has no list at all, which counts as zero pages.
    return m_pages ? static_cast<int>(m_pages->size()) : 0;
}

Size Pages::size(int index) const {
    if (index < 0 || index >= count()) return {};
    const PageFormat& format = (*m_pages)[static_cast<std::size_t>(index)].format;
    return {format.width, format.height};
}

void Pages::paint(int index, Painter& painter) const {
    if (index < 0 || index >= count()) return;
    if (DrawingLog* log = DrawingLog::active()) log->startPage();
    const Page& page = (*m_pages)[static_cast<std::size_t>(index)];
    // A page without a paint function still reaches finish, so it is ended blank.
    if (page.paint) page.paint(painter);
    painter.finish();
}

}  // namespace tav::pdf
