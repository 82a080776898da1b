#pragma once

#include <QToolButton>

class QAction;
class QMenu;
class QPainter;

namespace tav {

// The "Actions" button of a card (three dots): a menu of the card's actions, "Modifier" and "Supprimer"
// or "Retirer". Present only for users who may use them.
//
//   auto* menu = new MenuButton(this);
//   connect(menu->addEntry(QStringLiteral("Modifier"), QStringLiteral("editAction")), &QAction::triggered, ...);
//   connect(menu->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteAction")), &QAction::triggered, ...);
//
// objectName "menuButton" unless named; the entries take the names given.
class MenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit MenuButton(QWidget* parent = nullptr);

    QAction* addEntry(const QString& text, const QString& objectName = {});
    // The menu is made when first needed (the pointer coming over the button, the focus, a press): a
    // screen of cards would otherwise make a styled menu per card, mostly never opened.
    QMenu* entries() const;

    // For cards that paint their button until it is needed (a dozen real buttons cost a dozen widgets
    // styled by the application's sheet): a hidden button of `host` ("menuButtonLook", made once, styled
    // as the cards' own would be) that draws the button at rest in `area`.
    static MenuButton* restingLook(QWidget* host);
    void paintResting(QPainter& painter, const QRect& area) const;
    // A button made late takes the place its card held in the Tab chain until then.
    void takeTabPlaceOf(QWidget* card);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable QMenu* m_menu = nullptr;
    mutable QList<QAction*> m_waiting;  // entries added before the menu is made
};

// A card that paints its menu button at rest (MenuButton::restingLook) and makes the real one when it is
// needed: the pointer coming over the card, a click on the painted button, the focus reaching the card by Tab
// (the card holds the button's place in the Tab chain until then: MenuButton::takeTabPlaceOf).
class RestingMenuCard : public QWidget {
protected:
    using QWidget::QWidget;

    // The real button, made on the first call (kept in m_menu); none where the card shows no menu.
    virtual MenuButton* neededMenu() = 0;
    // Where the painted button stands, and the real one once made (kept there as the card is resized).
    virtual QRect restingMenuPlace() const = 0;

    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    MenuButton* m_menu = nullptr;  // the real button, once made
};

}  // namespace tav
