/*
 * Passes the background to the rounded panel and gives it its own vertical layout, padded 14 by
 * 12, with rows 8 apart.
 */
#include "presentation/screens/settings/tinted_panel.h"

#include <QVBoxLayout>

namespace tav {

TintedPanel::TintedPanel(const QColor& background, QWidget* parent)
    : RoundedPanel(background, parent, 8), m_content(new QVBoxLayout(this)) {
    m_content->setContentsMargins(14, 12, 14, 12);
    m_content->setSpacing(8);
}

}  // namespace tav

#include "moc_tinted_panel.cpp"
