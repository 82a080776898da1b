#pragma once

#include "platform/pdf/page_format.h"
#include "platform/pdf/pages.h"
#include "platform/pdf/widget.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace tav::pdf {

// Builds the header or footer of one page of a flow, knowing its number (from 1) and the total.
using PageDecoration = std::function<WidgetPtr(int pageNumber, int pageCount)>;

// A document as its builder hands it over: the bytes of its PDF file, to be saved, and the pages they
// were written from, to be painted again on paper.
struct BuiltDocument {
    QByteArray bytes;
    Pages pages;
};

// A document being laid out: pages are added one by one or flowed, then saved as a PDF file
// (pdf_writer.h) or painted again elsewhere (device_painter.h) from pages().
class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // One page whose content fills the area inside the margins (a column given that area
    // can push its last items to the bottom with a spacer).
    void addPage(const PageFormat& format, const WidgetPtr& content);

    // Content that runs over as many pages as it needs, between a header at the top and a
    // footer at the bottom of every page. Items go to the next page when they do not fit;
    // tables break between rows. An item taller than a whole page is cut at the page's end.
    void addFlow(const PageFormat& format, const std::vector<WidgetPtr>& content, const PageDecoration& header = {},
                 const PageDecoration& footer = {});

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    Pages pages() const { return Pages(m_pages); }
    // The PDF file (pdf_writer.h); any error of the writer is a tav::Error.
    QByteArray save() const;
    // The file and its pages, as a document builder returns them.
    BuiltDocument build() const;

private:
    std::vector<Pages::Page> m_pages;
};

}  // namespace tav::pdf
