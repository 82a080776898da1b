/*
 * A page's size in points and its margins, from which the area left for layout is derived.
 */
#pragma once

#include "platform/pdf/geometry.h"

namespace tav::pdf {

struct PageFormat {
    // Defaults match a4Portrait, with zero margins.
    double width = 595.28;
    double height = 841.89;
    Insets margins;

    static PageFormat a4Portrait(const Insets& margins) { return {595.28, 841.89, margins}; }
    static PageFormat a4Landscape(const Insets& margins) { return {841.89, 595.28, margins}; }

    Size content() const { return {width - margins.horizontal(), height - margins.vertical()}; }
};

}  // namespace tav::pdf
