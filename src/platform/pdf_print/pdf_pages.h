#pragma once

// The pages of a PDF document written by the program's own page-layout layer, drawn with QPainter: the way a
// document reaches a printer where no PDF engine is at hand (Windows). It reads what that layer writes
// (libharu's objects, Flate-compressed content and pictures, the standard Helvetica pair in WinAnsiEncoding)
// and draws it as vectors: paths, colours, opacity, clipping, pictures with their masks, and text placed
// glyph by glyph with Helvetica's own advances. Anything else in a file is refused with a reason, never
// half-drawn.

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace tav::pdfprint {

class PdfPages {
public:
    // The document in `bytes`; `error` receives why it cannot be read (in French) and the result is then
    // empty (count() == 0).
    static PdfPages read(const QByteArray& bytes, QString* error);

    PdfPages();
    ~PdfPages();
    PdfPages(PdfPages&&) noexcept;
    PdfPages& operator=(PdfPages&&) noexcept;

    int count() const;
    // The page's size in points.
    QSizeF pageSize(int index) const;
    // Draws page `index` into `target` (in the painter's coordinates), its proportions kept. Gives the
    // reason in French when something on the page cannot be drawn, and an empty text otherwise.
    QString paint(int index, QPainter& painter, const QRectF& target) const;

private:
    struct Data;
    std::unique_ptr<Data> m;
};

}  // namespace tav::pdfprint
