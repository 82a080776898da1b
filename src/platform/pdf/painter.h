#pragma once

#include "platform/pdf/color.h"
#include "platform/pdf/drawing_log.h"
#include "platform/pdf/text_style.h"

#include <QByteArray>

#include <vector>

namespace tav::pdf {

class Image;

// Drawing on one page in layout coordinates (top-left origin, y down, points). Widgets paint through
// this; a back end puts the result somewhere: a PDF page (PdfPainter) or a Qt paint device such as a
// printer's page (DevicePainter). What is drawn is reported to the drawing log whatever the back end.
class Painter {
public:
    // One step of a path, in layout coordinates, as the back ends receive it.
    struct PathOp {
        enum class Kind { move, line, curve, circle, rect, close };
        Kind kind;
        double v[6];  // move, line: x y; curve: x1 y1 x2 y2 x3 y3; circle: cx cy r; rect: x y w h
    };
    using Path = std::vector<PathOp>;

    Painter() = default;
    virtual ~Painter();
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
    void circle(double cx, double cy, double r);
    void fillPath(const Color& color);
    void strokePath(const Color& color, double lineWidth);

    // Everything outside the rectangle is cut until the matching restore.
    void clip(double x, double y, double w, double h);
    void restore();

    // Ends the page: every clip still in force is restored and the back end closes what it has open.
    void finish();

protected:
    // What a back end does. Every call comes with something to draw (sizes above zero, a path not
    // empty); fills take the non-zero winding rule, strokes a butt cap and a mitre join, as PDF does.
    virtual void fill(const Path& path, const Color& color) = 0;
    virtual void stroke(const Path& path, const Color& color, double lineWidth) = 0;
    virtual void drawText(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style,
                          double wordSpacing) = 0;
    virtual void drawImage(const Image& image, double x, double y, double w, double h, double opacity) = 0;
    virtual void pushClip(double x, double y, double w, double h) = 0;
    virtual void popClip() = 0;
    virtual void endPage() {}

private:
    // A rectangle, its corners rounded when a radius is given.
    static Path roundRect(double x, double y, double w, double h, double radius);
    // Hands an item to this thread's drawing log, marked when the clip in force cuts it.
    void report(DrawnItem item) const;
    // Reports the free path to the drawing log by its bounding box (control points included).
    void logPath(bool fill, const Color& color, double lineWidth) const;

    struct Clip {
        double x, y, w, h;
    };
    std::vector<Clip> m_clips;  // the visible area after each clip still in force
    Path m_path;
};

}  // namespace tav::pdf
