#pragma once

#include <QFont>
#include <QString>

// Widths of texts in a font, each measured once for the life of the program: the same names (a large school's
// hundreds of classes, the day's hundreds of absent pupils) fill lists and chips that are made anew each time
// a screen opens, and laying each text out again was a good part of opening them. Interface thread only.
//
//   const theme::TextWidths widths(font);
//   for (const QString& name : names) widest = std::max(widest, widths.advance(name));
namespace tav::theme {

class TextWidths {
public:
    // The widths known for `font` (told apart by its key: family, size, weight, style, spacing).
    explicit TextWidths(const QFont& font);

    // As QFontMetrics(font).horizontalAdvance(text).
    int advance(const QString& text) const;
    // As QFontMetrics(font).boundingRect(text).width().
    int boundingWidth(const QString& text) const;

    struct Table;

private:
    Table* m_table;  // the program's, kept as long as it runs
};

}  // namespace tav::theme
