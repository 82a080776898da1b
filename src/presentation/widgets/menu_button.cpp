#include "presentation/widgets/menu_button.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QAction>
#include <QMenu>

namespace tav {

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("menuButton"));
    setToolTip(QStringLiteral("Actions"));
    setIcon(theme::icon(u"more", theme::muted, 18));
    setIconSize(QSize(18, 18));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setCursor(Qt::PointingHandCursor);
    // The menu's own arrow is not wanted: the dots say it.
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_menu->setObjectName(QStringLiteral("menuButtonMenu"));
}

QAction* MenuButton::addEntry(const QString& text, const QString& objectName) {
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

}  // namespace tav

#include "moc_menu_button.cpp"
