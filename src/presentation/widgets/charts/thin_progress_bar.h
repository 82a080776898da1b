#pragma once

#include <QColor>
#include <QWidget>

namespace tav {

// A thin rounded bar filled to a ratio: a class's headcount against its capacity, a pupil's fees paid,
// a category's share of expenses, a service's occupancy, an import's progress. The ratio is clamped to
// 0..1 (a ratio that is not a number counts as 0).
//
//   auto* bar = new ThinProgressBar(6);            // 6 px high, blue on the light grey track
//   bar->setRatio(double(count) / capacity);
//   bar->setColour(full ? theme::error : theme::primary);
//
// objectName "thinProgressBar" unless named.
class ThinProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ThinProgressBar(int height = 6, QWidget* parent = nullptr);

    void setRatio(double ratio);
    double ratio() const { return m_ratio; }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

    static double clamped(double ratio);
    // The bar drawn in `area` (as high as `area`), for table cells.
    static void paint(QPainter& painter, const QRectF& area, double ratio, const QColor& colour, const QColor& track);

    QSize sizeHint() const override { return {120, height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ratio = 0;
    QColor m_colour;
};

}  // namespace tav
