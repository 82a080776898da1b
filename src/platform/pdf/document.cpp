/*
 * Turns widgets into stored pages for a PDF. addPage lays its content out once against the area
 * inside the margins. addFlow measures each item across the page width, cuts the flow into pages,
 * and slices tables that overflow between their rows. Each stored page pairs its format with a
 * closure that only paints widgets already laid out, at offsets from the margins. In a flow,
 * header and footer heights are measured once, from page 1 of 1, and reserved on every page; the
 * real decorations are built only after the page count is known.
 */
#include "platform/pdf/document.h"

#include "platform/pdf/painter.h"
#include "platform/pdf/pdf_writer.h"
#include "platform/pdf/table.h"

#include <algorithm>

namespace tav::pdf {

namespace {

// A placed item of one page of a flow.
struct Placed {
    WidgetPtr widget;
    // Offset of the item below the header, in the page's body band: the height already used on
    // that page when it was placed.
    double y = 0;
};

}  // namespace

void Document::addPage(const PageFormat& format, const WidgetPtr& content) {
    const Size area = format.content();
    const Point at{format.margins.left, format.margins.top};
    // A page without content keeps its format but gets an empty paint step.
    if (!content) {
        m_pages.push_back({format, {}});
        return;
    }
    // Tight constraints size the content exactly to the margin area; the closure keeps its own
    // copy of the pointer and the margin offset.
    content->layout(Constraints::tight(area));
    m_pages.push_back({format, [content, at](Painter& painter) { content->paint(painter, at); }});
}

void Document::addFlow(const PageFormat& format, const std::vector<WidgetPtr>& content, const PageDecoration& header,
                       const PageDecoration& footer) {
    const Size area = format.content();
    // The width is fixed to the content width and the height is unbounded, so each item reports
    // its natural height.
    const Constraints across{area.width, area.width, 0, kInfinity};
    // Header and footer heights are taken from page 1 of 1: only their numbers change later.
    auto measure = [&](const PageDecoration& decoration) {
        const WidgetPtr w = decoration ? decoration(1, 1) : nullptr;
        return w ? std::min(area.height, w->layout(across).height) : 0.0;
    };
    const double headerHeight = measure(header);
    const double footerHeight = measure(footer);
    // Kept at least 1 even if the decorations fill the page. Example: area height 700, header 60,
    // footer 40 gives a room of 600.
    const double room = std::max(1.0, area.height - headerHeight - footerHeight);

    std::vector<std::vector<Placed>> pages(1);
    double used = 0;
    auto place = [&](const WidgetPtr& w, double h) {
        // A new page starts only if this one already holds something, so an item taller than the
        // room sits alone on its page and is later clipped. The 1e-6 absorbs rounding.
        if (used > 0 && used + h > room + 1e-6) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back({w, used});
        used += h;
    };

    for (const WidgetPtr& item : content) {
        if (!item) continue;
        const double h = item->layout(across).height;
        auto* tableItem = dynamic_cast<Table*>(item.get());
        // Only tables are split; any other item, or a table that still fits, goes through place().
        if (!tableItem || used + h <= room + 1e-6) {
            place(item, h);
            continue;
        }
        // A table too tall for what is left: fill this page row by row, then the next ones.
        const Table& t = *tableItem;
        double headerRowsHeight = 0;
        for (int r = 0; r < t.headerRows() && r < t.rowCount(); ++r) headerRowsHeight += t.rowHeight(r);
        int begin = 0;
        while (begin < t.rowCount()) {
            // Slices after the first repeat the heading rows when the table asks for it, and their
            // height is counted before any body row.
            const bool repeat = begin > 0 && t.repeatHeader();
            double height = repeat ? headerRowsHeight : 0;
            int end = begin;
            while (end < t.rowCount() && used + height + t.rowHeight(end) <= room + 1e-6) height += t.rowHeight(end++);
            if (end == begin) {
                if (used > 0) {  // nothing fits here: start a new page
                    pages.emplace_back();
                    used = 0;
                    continue;
                }
                // The page is empty and the row alone is taller than the room: it is taken anyway,
                // so the loop always advances.
                height += t.rowHeight(end++);  // a row taller than a page goes alone, cut
            }
            // Heading rows are never left alone at the bottom of a page.
            if (begin == 0 && end <= t.headerRows() && end < t.rowCount() && used > 0) {
                pages.emplace_back();
                used = 0;
                continue;
            }
            auto part = t.slice(begin, end, repeat);
            part->layout(across);
            pages.back().push_back({part, used});
            // The slice's own laid-out height, which includes any repeated heading rows, advances
            // the page; later items may follow it on the same page.
            used += part->size().height;
            begin = end;
            if (begin < t.rowCount()) {
                pages.emplace_back();
                used = 0;
            }
        }
    }

    // Every item is laid out across the page by now: a page only paints.
    const int count = static_cast<int>(pages.size());
    const double left = format.margins.left, top = format.margins.top;
    for (int i = 0; i < count; ++i) {
        // Built now with the final count, so each page can read "page i of count".
        const WidgetPtr pageHeader = header ? header(i + 1, count) : nullptr;
        const WidgetPtr pageFooter = footer ? footer(i + 1, count) : nullptr;
        if (pageHeader) pageHeader->layout(across);
        // The footer sits flush with the bottom of the margin area, using its own height;
        // footerTop is unused without a footer.
        const double footerTop = pageFooter ? top + area.height - pageFooter->layout(across).height : 0;
        m_pages.push_back({format, [pageHeader, pageFooter, footerTop, placed = std::move(pages[i]), left, top,
                                    width = area.width, headerHeight, room](Painter& painter) {
                               if (pageHeader) pageHeader->paint(painter, {left, top});
                               // Body items are clipped to the band between the header and the
                               // reserved footer height; the footer is painted after restore(),
                               // outside that band.
                               painter.clip(left, top + headerHeight, width, room);
                               for (const Placed& p : placed)
                                   p.widget->paint(painter, {left, top + headerHeight + p.y});
                               painter.restore();
                               if (pageFooter) pageFooter->paint(painter, {left, footerTop});
                           }});
    }
}

QByteArray Document::save() const {
    return writePdf(pages());
}

// One Pages value is both written and returned, so the file and the pages to repaint come from the
// same layout.
BuiltDocument Document::build() const {
    const Pages laidOut = pages();
    return {writePdf(laidOut), laidOut};
}

}  // namespace tav::pdf
