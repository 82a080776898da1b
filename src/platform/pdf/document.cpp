#include "platform/pdf/document.h"

#include "platform/error/error.h"
#include "platform/pdf/drawing_log.h"
#include "platform/pdf/painter.h"
#include "platform/pdf/table.h"

#include <hpdf.h>
#include <hpdf_doc.h>

#include <algorithm>

namespace tav::pdf {

namespace {

struct WriterError {
    HPDF_STATUS code = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// libharu reports through this callback and then returns an error status; throwing through
// its C frames is not safe, so the error is kept and raised by the next check.
void onError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
    auto* error = static_cast<WriterError*>(data);
    if (error->code == HPDF_OK) *error = {code, detail};
}

// A placed item of one page of a flow.
struct Placed {
    WidgetPtr widget;
    double y = 0;
};

}  // namespace

struct Document::Impl {
    WriterError error;
    PdfResources res;
    int pages = 0;

    void check() {
        if (error.code == HPDF_OK) return;
        const WriterError e = error;
        throw Error(QStringLiteral("Le document PDF n'a pas pu être produit (erreur 0x%1 de libharu, détail %2).")
                        .arg(e.code, 4, 16, QLatin1Char('0'))
                        .arg(e.detail));
    }

    HPDF_Page newPage(const PageFormat& format) {
        HPDF_Page page = HPDF_AddPage(res.doc);
        check();
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(format.width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(format.height));
        ++pages;
        if (DrawingLog* log = DrawingLog::active()) log->startPage();
        return page;
    }
};

Document::Document() : m(std::make_unique<Impl>()) {
    m->res.doc = HPDF_New(onError, &m->error);
    if (!m->res.doc) throw Error(QStringLiteral("Le document PDF n'a pas pu être créé (mémoire insuffisante)."));
    HPDF_SetCompressionMode(m->res.doc, HPDF_COMP_ALL);
    m->res.regular = HPDF_GetFont(m->res.doc, "Helvetica", "WinAnsiEncoding");
    m->res.bold = HPDF_GetFont(m->res.doc, "Helvetica-Bold", "WinAnsiEncoding");
    m->check();
}

Document::~Document() {
    if (m->res.doc) HPDF_Free(m->res.doc);
}

int Document::pageCount() const {
    return m->pages;
}

void Document::addPage(const PageFormat& format, const WidgetPtr& content) {
    HPDF_Page page = m->newPage(format);
    const Size area = format.content();
    if (content) content->layout(Constraints::tight(area));
    Painter painter(m->res, page, format.height);
    if (content) content->paint(painter, {format.margins.left, format.margins.top});
    painter.finish();
    m->check();
}

void Document::addFlow(const PageFormat& format, const std::vector<WidgetPtr>& content, const PageDecoration& header,
                       const PageDecoration& footer) {
    const Size area = format.content();
    const Constraints across{area.width, area.width, 0, kInfinity};
    // Header and footer heights are taken from page 1 of 1: only their numbers change later.
    auto measure = [&](const PageDecoration& decoration) {
        const WidgetPtr w = decoration ? decoration(1, 1) : nullptr;
        return w ? std::min(area.height, w->layout(across).height) : 0.0;
    };
    const double headerHeight = measure(header);
    const double footerHeight = measure(footer);
    const double room = std::max(1.0, area.height - headerHeight - footerHeight);

    std::vector<std::vector<Placed>> pages(1);
    double used = 0;
    auto place = [&](const WidgetPtr& w, double h) {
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
            used += part->size().height;
            begin = end;
            if (begin < t.rowCount()) {
                pages.emplace_back();
                used = 0;
            }
        }
    }

    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        HPDF_Page page = m->newPage(format);
        Painter painter(m->res, page, format.height);
        const double left = format.margins.left, top = format.margins.top;
        if (WidgetPtr h = header ? header(i + 1, count) : nullptr) {
            h->layout(across);
            h->paint(painter, {left, top});
        }
        painter.clip(left, top + headerHeight, area.width, room);
        for (const Placed& p : pages[i]) {
            p.widget->layout(across);
            p.widget->paint(painter, {left, top + headerHeight + p.y});
        }
        painter.restore();
        if (WidgetPtr f = footer ? footer(i + 1, count) : nullptr) {
            const double h = f->layout(across).height;
            f->paint(painter, {left, top + area.height - h});
        }
        painter.finish();
        m->check();
    }
}

QByteArray Document::save() {
    if (m->pages == 0) m->newPage(PageFormat{});  // a PDF needs at least one page
    // An opacity state lowers the version libharu announces; the file is 1.5 whatever it holds.
    m->res.doc->pdf_version = HPDF_VER_15;
    HPDF_SaveToStream(m->res.doc);
    m->check();
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(HPDF_GetStreamSize(m->res.doc)));
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(m->res.doc);
    HPDF_ReadFromStream(m->res.doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // Reaching the end of the stream is reported as an error although all bytes were read.
    if (m->error.code == HPDF_STREAM_EOF) m->error = {};
    m->check();
    bytes.truncate(size);
    return bytes;
}

}  // namespace tav::pdf
