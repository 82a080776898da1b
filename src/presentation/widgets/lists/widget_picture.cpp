/*
 * Renders a widget once into a pixmap and reuses it from QPixmapCache by key; a cache hit skips
 * both prepare and rendering.
 */
#include "presentation/widgets/lists/widget_picture.h"

#include <QPixmapCache>
#include <QWidget>

namespace tav {

QPixmap widgetPicture(QWidget& widget, const QString& key, QSize size, const QColor& ground,
                      const std::function<void()>& prepare) {
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) return picture;
    if (prepare) prepare();
    widget.resize(size);
    const qreal ratio = widget.devicePixelRatioF();
    // Allocated in device pixels and tagged with the ratio, so it paints at `size` logical pixels.
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(ground);
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace tav
