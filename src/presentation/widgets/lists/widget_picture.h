#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace tav {

// A picture of `widget` at `size` over `ground`, kept in Qt's pixmap cache under `key`: a long list draws
// its closed fields and lists from these instead of making a real widget per row. `prepare` sets the widget
// to what the picture shows, and runs only when the picture is not kept yet. The key must name everything
// that changes the look (text, state, size, device pixel ratio, ground).
QPixmap widgetPicture(QWidget& widget, const QString& key, QSize size, const QColor& ground,
                      const std::function<void()>& prepare = {});

}  // namespace tav
