#pragma once

#include "platform/pdf/color.h"

#include <QString>

#include <vector>

namespace tav::pdf {

// One thing a page received from the painter, in layout coordinates: points from the top left
// of its page, y growing down.
struct DrawnItem {
    enum class Kind { fill, stroke, line, text, image };

    Kind kind = Kind::fill;
    int page = 0;  // from 1, counted over every document built while the log lives
    // The rectangle filled, stroked or covered by a picture; a line from (x, y) to
    // (x + width, y + height); a text's line box, from the top of its tallest glyph to the
    // bottom of its lowest, as wide as the text is drawn.
    double x = 0, y = 0, width = 0, height = 0;
    Color color;
    double lineWidth = 0;  // stroke and line
    QString text;          // text
    double fontSize = 0;   // text
    bool bold = false;     // text
    bool cut = false;      // not wholly inside what clipping leaves visible

    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// While one is alive, every page painted on its thread reports what it draws to it, so that a
// document can be checked by its drawn boxes rather than by reading the PDF back. Logs nest:
// the newest one receives, and the one before it is back when it ends. An item is logged whole
// even where clipping hides part or all of it; it is then marked as cut.
class DrawingLog {
public:
    DrawingLog();
    ~DrawingLog();
    DrawingLog(const DrawingLog&) = delete;
    DrawingLog& operator=(const DrawingLog&) = delete;

    const std::vector<DrawnItem>& items() const { return m_items; }
    // The items of one page (from 1), in the order drawn.
    std::vector<DrawnItem> page(int number) const;

    // For the document and its painter.
    static DrawingLog* active();
    void startPage() { ++m_page; }
    void add(DrawnItem item);

private:
    DrawingLog* m_previous = nullptr;
    int m_page = 0;
    std::vector<DrawnItem> m_items;
};

}  // namespace tav::pdf
