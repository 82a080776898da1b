#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace tav::host {

// A Windows icon file holding the images, each square and at most 256 pixels, as 32-bit images with their
// alpha: uncompressed below 256 pixels, PNG at 256 (what the system expects for that size).
QByteArray icoFile(const QList<QImage>& images);

}  // namespace tav::host
