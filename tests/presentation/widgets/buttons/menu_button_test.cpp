#include "presentation/widgets/buttons/menu_button.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The menu is made only when needed, yet a click, the keyboard and a look at its entries all find it whole.
TEST(MenuButton, TheMenuIsMadeWhenFirstNeededWithEveryEntry) {
    QWidget card;
    auto* button = new MenuButton(&card);
    QAction* edit = button->addEntry(QStringLiteral("Modifier"), QStringLiteral("editAction"));
    button->addEntry(QStringLiteral("Supprimer"), QStringLiteral("deleteAction"));
    EXPECT_EQ(button->findChild<QMenu*>(), nullptr);
    EXPECT_EQ(card.findChild<QAction*>(QStringLiteral("editAction")), edit);

    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // A press opens the menu with both entries; choosing one triggers it.
    QSignalSpy triggered(edit, &QAction::triggered);
    QTimer::singleShot(0, [&] {
        QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->actions().size(), 2);
        EXPECT_EQ(shown->actions()[0], edit);
        EXPECT_EQ(shown->actions()[1]->text(), QStringLiteral("Supprimer"));
        shown->actions()[0]->trigger();
        shown->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return triggered.count() == 1; }, 30000));

    // Entries added once the menu exists go straight into it.
    button->addEntry(QStringLiteral("Retirer"), QStringLiteral("withdrawAction"));
    EXPECT_EQ(button->entries()->actions().size(), 3);
    EXPECT_NE(button->entries()->findChild<QAction*>(QStringLiteral("deleteAction")), nullptr);
}

}  // namespace
}  // namespace tav
