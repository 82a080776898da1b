#pragma once

// Measuring a focus mark on the pixels as they are painted: how many of the pixels that the focus changes stand
// out at least 3:1 (WCAG's contrast) from what was there without the focus, or from the ground around the control.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tav::testing {

inline double relativeLuminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct FocusMark {
    int strong = 0;   // pixels the focus changed that stand out 3:1
    int changed = 0;  // pixels the focus changed
    double best = 1;  // the highest contrast among them
    int needed = 0;   // the strong pixels a ring round the control makes at least
    bool clear() const { return strong >= needed; }
};

// The control's mark, with the focus and without it, as its window shows it (a ring may lie on its very edge). The
// focus is taken away and given back as a Tab gives it.
inline FocusMark focusMarkOf(QWidget* focus) {
    QWidget* window = focus->window();
    QRect area(focus->mapTo(window, QPoint(0, 0)), focus->size());
    area = area.adjusted(-2, -2, 2, 2) & window->rect();
    QTest::qWait(1);
    const QImage focused = window->grab(area).toImage();
    focus->clearFocus();
    QTest::qWait(1);
    const QImage plain = window->grab(area).toImage();
    focus->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    // The ground around the control: the commonest colour of the picture's outer edge without the focus.
    std::vector<QRgb> edge;
    for (int x = 0; x < plain.width(); ++x)
        edge.insert(edge.end(), {plain.pixel(x, 0), plain.pixel(x, plain.height() - 1)});
    for (int y = 0; y < plain.height(); ++y)
        edge.insert(edge.end(), {plain.pixel(0, y), plain.pixel(plain.width() - 1, y)});
    std::sort(edge.begin(), edge.end());
    QRgb ground = edge.empty() ? qRgb(255, 255, 255) : edge.front();
    int run = 0, longest = 0;
    for (size_t i = 0; i < edge.size(); ++i) {
        run = i > 0 && edge[i] == edge[i - 1] ? run + 1 : 1;
        if (run > longest) {
            longest = run;
            ground = edge[i];
        }
    }
    FocusMark mark;
    for (int y = 0; y < focused.height() && y < plain.height(); ++y)
        for (int x = 0; x < focused.width() && x < plain.width(); ++x) {
            const QColor now = focused.pixelColor(x, y);
            const QColor before = plain.pixelColor(x, y);
            if (now == before) continue;
            ++mark.changed;
            const double ratio = std::max(contrastRatio(now, before), contrastRatio(now, QColor(ground)));
            mark.best = std::max(mark.best, ratio);
            if (ratio >= 3.0) ++mark.strong;
        }
    // A ring round a control at least: its width and height once over (a two-pixel ring is four times that), a
    // hundred for a large control that rings its current item (a row, a status, a lesson).
    mark.needed = std::min(focus->width() + focus->height(), 100);
    return mark;
}

}  // namespace tav::testing
