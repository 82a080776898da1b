#pragma once

// The shell of a signed-in director in a window of 1280 × 720 over a school the test writes, with a home folder
// of the test's own (exports, settings): what the keyboard walks go round.
#include "presentation/providers/account_providers.h"
#include "presentation/providers/school_fixture.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/shell/shell_world.h"
#include "presentation/support/widget_fixtures.h"
#include "presentation/widgets/dialogs/modal_dialog.h"
#include "support/home.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

// The director's sections, by their place in the sidebar.
namespace director {
constexpr int kPupils = 1;
constexpr int kStaff = 3;
constexpr int kMarks = 4;
constexpr int kPayments = 6;
constexpr int kServices = 8;
constexpr int kAttendance = 9;
constexpr int kPromotion = 11;
constexpr int kPortal = 12;
constexpr int kSettings = 13;
}  // namespace director

class ShellWindowTest : public ThemedTest {
protected:
    // The school, written before the container opens it.
    virtual void writeSchool(School& school) = 0;
    // The container, before the director signs in: the test's own fakes.
    virtual void prepare(state::Container&) {}

    void SetUp() override {
        ThemedTest::SetUp();
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        m_school.setYear(kYear);
        writeSchool(m_school);
        m_container = m_school.open();
        prepare(*m_container);
        m_container->notifier(currentUserProvider).signIn(userWithRole(UserRole::directeur));
        m_window.setCentralWidget(new QWidget);
        new QVBoxLayout(m_window.centralWidget());
        m_window.centralWidget()->layout()->setContentsMargins(0, 0, 0, 0);
        m_shell = new AppShell(*m_container, m_window.centralWidget());
        m_window.centralWidget()->layout()->addWidget(m_shell);
        m_window.resize(1280, 720);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        settle();
    }
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ModalDialog*>(top); dialog && dialog->isVisible()) dialog->dismiss();
        settle();
        delete m_shell;
        settle();
        m_container.reset();
        tav::testing::setHome(m_oldHome);
        ThemedTest::TearDown();
    }

public:
    QWidget* open(int section) {
        m_shell->selectSection(section);
        settle();
        return m_shell->sectionScreen();
    }
    // The widget of that name in the dialog shown over the shell, else in the shell.
    template <class T = QWidget>
    T* named(const char* name) const {
        const QString wanted = QString::fromLatin1(name);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<ModalDialog*>(top))
                if (auto* found = top->findChild<T*>(wanted)) return found;
        return m_shell->findChild<T*>(wanted);
    }
    AppShell* shell() const { return m_shell; }
    state::Container* container() const { return m_container.get(); }
    AppDatabase& db() { return m_school.db(); }
    const QTemporaryDir& home() const { return m_home; }

protected:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    School m_school;
    std::unique_ptr<state::Container> m_container;
    QMainWindow m_window;
    QPointer<AppShell> m_shell;
};

}  // namespace tav::testing
