#pragma once

#include <QColor>
#include <QWidget>

namespace tav {

// A plain rounded panel of one colour behind whatever it holds: the pale blue header of a chosen document,
// the fee box of the enrolment wizard, grey notes, a dialog's white card; with an outline, the framed
// boxes of read-only values. It paints only its background; give it a layout.
//
//   auto* header = new RoundedPanel(theme::primarySoft, this);
//   auto* row = new QHBoxLayout(header);
//   box->setOutline(theme::border);       // a 1-px line inside the edge
//
// objectName "roundedPanel" unless named.
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit RoundedPanel(const QColor& fill, QWidget* parent = nullptr, int radius = 10);

    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }
    void setOutline(const QColor& outline);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_outline;  // invalid: none
    int m_radius;
};

}  // namespace tav
