#pragma once

// Short builders for page content, so that a document reads as the nesting of its layout:
//   column({text("TITRE", {.size = 16, .bold = true}), gap(8), row({expanded(a), gap(6), b})})
// A nullptr child is left out, which keeps optional items inline.

#include "platform/pdf/box.h"
#include "platform/pdf/drawing.h"
#include "platform/pdf/flex.h"
#include "platform/pdf/picture.h"
#include "platform/pdf/rule.h"
#include "platform/pdf/table.h"
#include "platform/pdf/text_block.h"

namespace tav::pdf {

inline WidgetPtr text(const QString& s, const TextStyle& style = {}, TextAlign align = TextAlign::left) {
    return std::make_shared<TextBlock>(s, style, align);
}
// Justified paragraph: every wrapped line but the last fills the width.
inline WidgetPtr paragraph(const QString& s, const TextStyle& style = {}) {
    return std::make_shared<TextBlock>(s, style, TextAlign::justify);
}
// At most one line; what does not fit is cut and ends with "…".
inline WidgetPtr oneLine(const QString& s, const TextStyle& style = {}, TextAlign align = TextAlign::left) {
    return std::make_shared<TextBlock>(s, style, align, 1);
}
inline WidgetPtr row(std::vector<WidgetPtr> children, Cross cross = Cross::start, Main main = Main::start) {
    return std::make_shared<Flex>(Axis::horizontal, std::move(children), cross, main);
}
inline WidgetPtr column(std::vector<WidgetPtr> children, Cross cross = Cross::start, Main main = Main::start) {
    return std::make_shared<Flex>(Axis::vertical, std::move(children), cross, main);
}
inline WidgetPtr gap(double extent) {
    return std::make_shared<Gap>(extent);
}
inline WidgetPtr spacer(double flex = 1) {
    return std::make_shared<Expanded>(nullptr, flex);
}
inline WidgetPtr expanded(WidgetPtr child, double flex = 1) {
    return std::make_shared<Expanded>(std::move(child), flex);
}
inline WidgetPtr box(const BoxStyle& style, WidgetPtr child = nullptr) {
    return std::make_shared<Box>(style, std::move(child));
}
inline WidgetPtr padded(const Insets& padding, WidgetPtr child) {
    return box({.padding = padding}, std::move(child));
}
// A box of fixed width and/or height; its child sits as `align` says.
inline WidgetPtr sized(std::optional<double> width, std::optional<double> height, WidgetPtr child = nullptr,
                       Alignment align = Alignment::topLeft()) {
    return box({.width = width, .height = height, .align = align}, std::move(child));
}
inline WidgetPtr rule(double thickness, const Color& color, std::optional<double> length = std::nullopt) {
    return std::make_shared<Rule>(thickness, color, length);
}
inline WidgetPtr picture(const Image& image, std::optional<double> width, std::optional<double> height,
                         double opacity = 1) {
    return std::make_shared<Picture>(image, width, height, opacity);
}
inline WidgetPtr table(std::vector<TableColumn> columns, std::vector<TableRow> rows, const TableStyle& style) {
    return std::make_shared<Table>(std::move(columns), std::move(rows), style);
}
inline WidgetPtr drawing(Size size, Drawing::PaintFn paint) {
    return std::make_shared<Drawing>(size, std::move(paint));
}

}  // namespace tav::pdf
