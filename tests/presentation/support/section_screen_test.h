#pragma once

// The base of a section screen's walk: the school's settings in a database of its own, a container over
// it, a user of the chosen role signed in, the application's theme, and a 1366 × 768 main window whose
// central widget the screen is put in. The Documents folder (where documents are saved) is a temporary
// folder of the test.
#include "data/models/user_model.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/home.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

class SectionScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
        m_style = QApplication::style()->name();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        AppTheme::apply(*qApp);
        m_window.resize(1366, 768);
    }
    void TearDown() override {
        m_window.close();
        delete m_window.takeCentralWidget();
        m_container.reset();
        settle();
        qApp->setStyleSheet(QString());
        QApplication::setStyle(m_style);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        tav::testing::setHome(m_oldHome);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The container over the test's database, made once the database holds what the test needs.
    state::Container& container() {
        if (!m_container) m_container = containerOver(m_database.path());
        return *m_container;
    }
    void signIn(UserRole role) {
        UserModel user;
        user.id = QStringLiteral("usr_walk_%1").arg(int(role));
        user.firstName = QStringLiteral("Rokhaya");
        user.lastName = QStringLiteral("Sarr");
        user.username = QStringLiteral("rsarr");
        user.role = role;
        user.createdAt = QDateTime::currentDateTime();
        container().notifier(currentUserProvider).signIn(user);
    }
    // Puts the screen in the window, shows it and lets its first loads end.
    template <class Screen>
    Screen* show(Screen* screen) {
        m_window.setCentralWidget(screen);
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        settle();
        return screen;
    }
    // Documents/Le Tavelune in the test's home.
    QString outputFolder() const { return m_home.path() + QStringLiteral("/Documents/Le Tavelune"); }

    // The message bar shown now, closed at once so that the next one shows; empty without one.
    static QString takeMessageBar(QWidget* from) {
        MessageBarHost* host = MessageBarHost::find(from);
        if (!host) return {};
        const QString text = host->currentText();
        host->dismissCurrent();
        return text;
    }

    template <class W = QWidget>
    static W* child(const QObject* parent, const char* name) {
        W* widget = parent->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    TempDatabase m_database;
    QMainWindow m_window;

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QString m_style;
    QPalette m_palette;
    QFont m_font;
    std::unique_ptr<state::Container> m_container;
};

}  // namespace tav::testing
