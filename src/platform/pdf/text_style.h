#pragma once

#include "platform/pdf/color.h"

namespace tav::pdf {

// The two faces a document may use: the standard Helvetica pair, never embedded.
enum class Font { helvetica, helveticaBold };

struct TextStyle {
    double size = 10;
    bool bold = false;
    Color color = kBlack;
    double letterSpacing = 0;
    double lineSpacing = 0;  // extra space between wrapped lines

    Font font() const { return bold ? Font::helveticaBold : Font::helvetica; }
};

}  // namespace tav::pdf
