#pragma once

#include "platform/pdf/page_format.h"

#include <functional>
#include <memory>
#include <vector>

namespace tav::pdf {

class Painter;

// A document laid out in pages, ready to be painted by any back end: into the PDF file it is saved
// as, or onto paper. Copies share the pages; a page painted again is drawn as it was the first time.
class Pages {
public:
    struct Page {
        PageFormat format;
        std::function<void(Painter&)> paint;
    };

    Pages() = default;
    explicit Pages(std::vector<Page> pages);

    int count() const;
    // The page's size in points (index from 0).
    Size size(int index) const;
    // Paints page `index` and ends it (Painter::finish); the drawing log counts a new page.
    void paint(int index, Painter& painter) const;

private:
    std::shared_ptr<const std::vector<Page>> m_pages;
};

}  // namespace tav::pdf
