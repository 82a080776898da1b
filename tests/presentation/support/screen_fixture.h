#pragma once

// The base of a section screen's offscreen walk: a small school in a temporary database, a state
// container over it that sees a fixed moment as "now", a signed-in user of a chosen role, the themed
// main window of 1366 x 768 the screen and its dialogs show in, and ways to find and drive them.
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/modal_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

inline UserModel userOfRole(UserRole role) {
    UserModel user;
    user.id = QStringLiteral("usr_role_%1").arg(int(role));
    user.firstName = QStringLiteral("Awa");
    user.lastName = QStringLiteral("Ndiaye");
    user.username = QStringLiteral("awa");
    user.role = role;
    user.createdAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0));
    return user;
}

class ScreenTest : public ThemedTest {
protected:
    void SetUp() override {
        ThemedTest::SetUp();
        school.setYear(kYear);
        m_window.resize(1366, 768);
    }
    void TearDown() override {
        closeDialogs();
        m_window.setCentralWidget(nullptr);
        settle();
        container.reset();
        ThemedTest::TearDown();
    }

    // Opens the container on `now` and signs the role in (nobody for std::nullopt).
    state::Container& open(std::optional<UserRole> role = UserRole::directeur,
                           const QDateTime& now = at(2026, 3, 16, 10)) {
        container = school.open(now);
        if (role) container->notifier(currentUserProvider).signIn(userOfRole(*role));
        return *container;
    }

    // Puts a screen in the shown window and lets its entries settle.
    template <class Screen>
    Screen* show(Screen* screen) {
        m_window.setCentralWidget(screen);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        settle();
        return screen;
    }

    template <class T = QWidget>
    T* find(const QString& name) const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = top->isVisible() ? top->findChild<T*>(name) : nullptr) return found;
        return nullptr;
    }

    // The modal dialog of that name now shown, if any.
    template <class T = ModalDialog>
    T* dialog(const QString& name) const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(top); d && d->isVisible() && d->objectName() == name) return d;
        return nullptr;
    }

    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    static QString text(QWidget* label) {
        auto* l = qobject_cast<QLabel*>(label);
        return l ? l->text() : QString();
    }
    static QColor textColour(QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

    void closeDialogs() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ModalDialog*>(top); d && d->isVisible()) d->dismiss();
        settle();
    }

    QMainWindow& window() { return m_window; }

    School school;
    std::unique_ptr<state::Container> container;

private:
    QMainWindow m_window;
};

}  // namespace tav::testing
