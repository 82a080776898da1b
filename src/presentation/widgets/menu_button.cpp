#include "presentation/widgets/menu_button.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tav {

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("menuButton"));
    setToolTip(QStringLiteral("Actions"));
    // Every card's button shows the same dots: drawn once, not once per card.
    static const QIcon dots = theme::icon(u"more", theme::muted, 18);
    setIcon(dots);
    setIconSize(QSize(18, 18));
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setCursor(Qt::PointingHandCursor);
    m_menu->setObjectName(QStringLiteral("menuButtonMenu"));
}

QAction* MenuButton::addEntry(const QString& text, const QString& objectName) {
    QAction* action = m_menu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

void MenuButton::paintEvent(QPaintEvent*) {
    // The menu's own arrow is not wanted: the dots say it. Drawn without it rather than through a style
    // sheet of the button's own, which would restyle every card's button apart from the application's.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace tav

#include "moc_menu_button.cpp"
