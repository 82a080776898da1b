#include "presentation/widgets/layout/rounded_panel.h"

#include "presentation/theme/colors.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tav {
namespace {

QImage picture(RoundedPanel& panel) {
    panel.resize(120, 60);
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without the window's background, so that what the panel leaves unpainted stays clear.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The fill covers the inside; with an outline, the outermost pixel column at mid-height carries the line,
// without one it carries the fill; the corners stay open either way.
TEST(RoundedPanel, PaintsItsFillAndItsOutlineOnlyWhenOneIsGiven) {
    struct Case {
        QColor outline;
        QColor edge;
    };
    for (const Case& c : {Case{QColor(), theme::primarySoft}, Case{theme::error, theme::error}}) {
        RoundedPanel panel(theme::primarySoft, nullptr, 10);
        if (c.outline.isValid()) panel.setOutline(c.outline);
        const QImage image = picture(panel);
        EXPECT_EQ(QColor(image.pixel(60, 30)).rgb(), theme::primarySoft.rgb()) << c.outline.name().toStdString();
        EXPECT_EQ(QColor(image.pixel(0, 30)).rgb(), c.edge.rgb()) << c.outline.name().toStdString();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << c.outline.name().toStdString();
    }
}

}  // namespace
}  // namespace tav
