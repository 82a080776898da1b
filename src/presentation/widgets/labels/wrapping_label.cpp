/*
 * Caches QLabel's height for each width asked, keeping up to four widths for the current text, and
 * drops the cache when the text, font or style changes.
 */
#include "presentation/widgets/labels/wrapping_label.h"

#include <QEvent>

namespace tav {

namespace {

constexpr qsizetype kWidthsKept = 4;

}  // namespace

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

int WrappingLabel::heightForWidth(int width) const {
    const QString shown = text();
    // Compared on each call, since setText is not virtual and cannot clear the cache itself.
    if (shown != m_measured) {
        m_heights.clear();
        m_measured = shown;
    }
    for (const auto& [w, h] : m_heights)
        if (w == width) return h;
    const int height = QLabel::heightForWidth(width);
    // A fifth width evicts the earliest one kept.
    if (m_heights.size() == kWidthsKept) m_heights.removeFirst();
    m_heights.append({width, height});
    return height;
}

void WrappingLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_heights.clear();
    QLabel::changeEvent(event);
}

}  // namespace tav
