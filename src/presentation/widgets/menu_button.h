#pragma once

#include <QToolButton>

class QAction;
class QMenu;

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
    QMenu* entries() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMenu* m_menu;
};

}  // namespace tav
