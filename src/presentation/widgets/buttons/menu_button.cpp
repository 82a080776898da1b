#include "presentation/widgets/buttons/menu_button.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>

namespace tav {

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("menuButton"));
    setToolTip(QStringLiteral("Actions"));
    // Every card's button shows the same dots: drawn once, not once per card.
    static const QIcon dots = theme::icon(u"more", theme::muted, 18);
    setIcon(dots);
    setIconSize(QSize(18, 18));
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
}

QAction* MenuButton::addEntry(const QString& text, const QString& objectName) {
    QAction* action = nullptr;
    if (m_menu) {
        action = m_menu->addAction(text);
    } else {
        action = new QAction(text, this);
        m_waiting.append(action);
    }
    action->setObjectName(objectName);
    return action;
}

QMenu* MenuButton::entries() const {
    if (!m_menu) {
        auto* self = const_cast<MenuButton*>(this);
        m_menu = new QMenu(self);
        m_menu->setObjectName(QStringLiteral("menuButtonMenu"));
        for (QAction* action : std::as_const(m_waiting)) {
            action->setParent(m_menu);
            m_menu->addAction(action);
        }
        m_waiting.clear();
        self->setMenu(m_menu);
        // The menu held the pointer while it was open: the button never heard it leave, and kept its hover and
        // its pressed look. Back to rest as the menu closes, unless the pointer is still on it.
        connect(m_menu, &QMenu::aboutToHide, self, [self] {
            QTimer::singleShot(0, self, [self] {
                self->setAttribute(Qt::WA_UnderMouse, self->rect().contains(self->mapFromGlobal(QCursor::pos())));
                self->setDown(false);
                self->update();
            });
        });
    }
    return m_menu;
}

void MenuButton::takeTabPlaceOf(QWidget* card) {
    // Only a widget that takes the focus can be placed in the chain: the card does for that moment.
    card->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(card, this);
    card->setFocusPolicy(Qt::NoFocus);
}

MenuButton* MenuButton::restingLook(QWidget* host) {
    static const QString name = QStringLiteral("menuButtonLook");
    if (auto* look = host->findChild<MenuButton*>(name, Qt::FindDirectChildrenOnly)) return look;
    auto* look = new MenuButton(host);
    look->setObjectName(name);
    look->setFocusPolicy(Qt::NoFocus);
    look->hide();
    look->ensurePolished();
    return look;
}

void MenuButton::paintResting(QPainter& painter, const QRect& area) const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = area;
    option.features &= ~QStyleOptionToolButton::HasMenu;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Sunken | QStyle::State_On);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

void MenuButton::enterEvent(QEnterEvent* event) {
    entries();
    QToolButton::enterEvent(event);
}

void MenuButton::focusInEvent(QFocusEvent* event) {
    entries();
    QToolButton::focusInEvent(event);
}

void MenuButton::mousePressEvent(QMouseEvent* event) {
    entries();
    QToolButton::mousePressEvent(event);
}

void MenuButton::keyPressEvent(QKeyEvent* event) {
    entries();
    QToolButton::keyPressEvent(event);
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

void RestingMenuCard::enterEvent(QEnterEvent* event) {
    // The pointer comes: the button is there before the click, with its hover and its tooltip.
    neededMenu();
    QWidget::enterEvent(event);
}

void RestingMenuCard::mousePressEvent(QMouseEvent* event) {
    // A click on the painted button that came before the pointer was seen over the card (a card that has
    // just appeared under it): the menu opens as it would have.
    if (!m_menu && event->button() == Qt::LeftButton && restingMenuPlace().contains(event->position().toPoint())) {
        if (MenuButton* button = neededMenu()) {
            button->entries();
            button->showMenu();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void RestingMenuCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Tab or Shift+Tab lands on the button, as if it had been there.
    if (MenuButton* button = neededMenu()) button->setFocus(event->reason());
}

void RestingMenuCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_menu) m_menu->setGeometry(restingMenuPlace());
}

}  // namespace tav

#include "moc_menu_button.cpp"
