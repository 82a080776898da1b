#pragma once

#include "platform/pdf/page_format.h"
#include "platform/pdf/widget.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace tav::pdf {

// Builds the header or footer of one page of a flow, knowing its number (from 1) and the total.
using PageDecoration = std::function<WidgetPtr(int pageNumber, int pageCount)>;

// A PDF file being written: pages are laid out and painted as they are added, the bytes come
// out of save(). The file says PDF 1.5, uses only Helvetica and Helvetica-Bold (WinAnsi, not
// embedded), and any error of the writer becomes a tav::Error with a French message.
class Document {
public:
    Document();
    ~Document();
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

    int pageCount() const;
    QByteArray save();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace tav::pdf
