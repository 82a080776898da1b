#pragma once

#include "platform/pdf/painter.h"

#include <QHash>

#include <hpdf.h>

namespace tav::pdf {

// What a PDF file shares with every page it paints: the two fonts, the image objects already
// written and the opacity states, so that each is written once per file.
struct PdfResources {
    HPDF_Doc doc = nullptr;
    HPDF_Font regular = nullptr;
    HPDF_Font bold = nullptr;
    QHash<quint64, HPDF_Image> images;
    QHash<int, HPDF_ExtGState> opacities;  // keyed by opacity in thousandths
};

// The painter's PDF back end: one page of a file written by libharu. It remembers the colours,
// widths and font already set, so a page does not repeat operators it does not need.
class PdfPainter : public Painter {
public:
    PdfPainter(PdfResources& resources, HPDF_Page page, double pageHeight);

protected:
    void fill(const Path& path, const Color& color) override;
    void stroke(const Path& path, const Color& color, double lineWidth) override;
    void drawText(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style,
                  double wordSpacing) override;
    void drawImage(const Image& image, double x, double y, double w, double h, double opacity) override;
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    void endPage() override;

private:
    double py(double y) const { return m_pageHeight - y; }
    void graphicsMode();
    void setFill(const Color& c);
    void setStroke(const Color& c);
    void setLineWidth(double w);
    void emitPath(const Path& path);
    void forgetState();

    PdfResources& m_res;
    HPDF_Page m_page;
    double m_pageHeight;
    bool m_inText = false;
    bool m_hasFill = false, m_hasStroke = false;
    Color m_fill, m_stroke;
    double m_lineWidth = -1;
    HPDF_Font m_font = nullptr;
    double m_fontSize = 0;
    double m_charSpace = 0;
    double m_wordSpace = 0;
};

}  // namespace tav::pdf
