#pragma once

#include "platform/pdf/color.h"
#include "platform/pdf/drawing_log.h"
#include "platform/pdf/geometry.h"
#include "platform/pdf/text_style.h"

#include <QByteArray>
#include <QHash>

#include <vector>

#include <hpdf.h>

namespace tav::pdf {

class Image;

// What a document shares with every page it paints: the two fonts, the image objects
// already written and the opacity states, so that each is written once per file.
struct PdfResources {
    HPDF_Doc doc = nullptr;
    HPDF_Font regular = nullptr;
    HPDF_Font bold = nullptr;
    QHash<quint64, HPDF_Image> images;
    QHash<int, HPDF_ExtGState> opacities;  // keyed by opacity in thousandths
};

// Drawing on one page in layout coordinates (top-left origin, y down). It remembers the
// colours, widths and font already set, so a page does not repeat operators it does not need.
class Painter {
public:
    Painter(PdfResources& resources, HPDF_Page page, double pageHeight);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void fillRect(double x, double y, double w, double h, const Color& color, double radius = 0);
    void strokeRect(double x, double y, double w, double h, const Color& color, double lineWidth, double radius = 0);
    void line(double x1, double y1, double x2, double y2, const Color& color, double lineWidth);
    // Text on a baseline; wordSpacing is added to each space (for justified lines).
    void text(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style, double wordSpacing = 0);
    void image(const Image& image, double x, double y, double w, double h, double opacity = 1);

    // Free paths for drawings of their own (icons, marks): build, then fill or stroke.
    // The path is kept until filled or stroked, so the colour can be chosen last.
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void circle(double cx, double cy, double r);
    void closePath();
    void fillPath(const Color& color);
    void strokePath(const Color& color, double lineWidth);

    // Everything outside the rectangle is cut until the matching restore.
    void clip(double x, double y, double w, double h);
    void restore();

    // Ends any open text object; called before the page is left.
    void finish();

private:
    double py(double y) const { return m_pageHeight - y; }
    void graphicsMode();
    void setFill(const Color& c);
    void setStroke(const Color& c);
    void setLineWidth(double w);
    void roundRectPath(double x, double y, double w, double h, double radius);
    void forgetState();
    void emitPath();
    // Hands an item to this thread's drawing log, marked when the clip in force cuts it.
    void report(DrawnItem item) const;
    // Reports a free path to the drawing log by its bounding box (control points included).
    void logPath(bool fill, const Color& color, double lineWidth) const;

    struct Clip {
        double x, y, w, h;
    };
    std::vector<Clip> m_clips;  // the visible area after each clip still in force

    struct PathOp {
        char kind;  // 'm' move, 'l' line, 'c' curve, 'o' circle, 'z' close
        double v[6];
    };
    std::vector<PathOp> m_path;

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
    int m_saved = 0;
};

}  // namespace tav::pdf
