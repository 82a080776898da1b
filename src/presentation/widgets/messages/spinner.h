#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tav {

// A small circular progress indicator (an arc turning round), for loading pages and busy buttons.
// It turns only while shown. objectName "spinner".
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 20, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    int diameter() const { return m_diameter; }

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

    // Draws the arc at `angle` degrees in `rect` (shared with BusyButton, which paints one in place of its text).
    static void paintArc(QPainter& painter, const QRectF& rect, int angle, const QColor& colour);
    // A never-ending turn of `*angle` from 0 to 360 degrees that repaints `target`; started and stopped by the owner.
    static QVariantAnimation* turning(QWidget* target, int* angle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_colour;
    int m_angle = 0;
    QVariantAnimation* m_animation;
};

}  // namespace tav
