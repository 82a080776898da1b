#pragma once

#include "platform/pdf/pages.h"
#include "platform/pdf/painter.h"

#include <QFont>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;

namespace tav::pdf {

// The painter's back end for Qt's paint devices (a printer's page, a picture): it draws through a
// QPainter whose transform takes layout points onto the device. Text keeps the layout's own
// measures: each character is placed at Helvetica's advance, drawn with a face of the same widths
// (Arial on Windows, Liberation Sans elsewhere), so lines break and align as in the PDF file.
class DevicePainter : public Painter {
public:
    explicit DevicePainter(QPainter& painter);
    ~DevicePainter() override;

    // The face that stands for Helvetica (or Helvetica-Bold), at 1,000 pixels to the em.
    static QFont face(bool bold);

protected:
    void fill(const Path& path, const Color& color) override;
    void stroke(const Path& path, const Color& color, double lineWidth) override;
    void drawText(double x, double baseline, const QByteArray& winAnsi, const TextStyle& style,
                  double wordSpacing) override;
    void drawImage(const Image& image, double x, double y, double w, double h, double opacity) override;
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;

private:
    QPainter& m_painter;
    QFont m_regular, m_bold;
};

// Paints page `index` of `pages` into `target` (in the painter's coordinates), as large as it fits
// with its proportions kept, centred.
void paintPage(const Pages& pages, int index, QPainter& painter, const QRectF& target);

// Paints every page onto the device (a printer), one sheet each, fitted in the device's printable
// area. Failures are tav::Error with a French message.
void printPages(const Pages& pages, QPagedPaintDevice& device);

}  // namespace tav::pdf
