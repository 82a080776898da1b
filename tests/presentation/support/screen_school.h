#pragma once

// What a screen's offscreen walk works over: a small seeded school in a temporary database, a state
// container over it with one of the school's accounts signed in, a connection of the test's own to
// look at what the screen wrote, and a main window to show the screen in (its dialogs and message bars
// open over it). Documents go to a home folder of the test's own (exports, receipts).
#include "database/app_database.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/test_app.h"
#include "support/home.h"
#include "support/school_seed.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

class ScreenSchool {
    // First: the database outlives what is built over it.
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<AppDatabase> m_db;

public:
    // Two classes of a few pupils each, with payments; no marks, roll calls or expenses.
    static SchoolSeedOptions small() {
        SchoolSeedOptions options;
        options.classes = 2;
        options.pupilsPerClass = 4;
        options.marks = false;
        options.attendance = false;
        options.expenses = false;
        return options;
    }

    explicit ScreenSchool(const SchoolSeedOptions& options = small())
        : m_oldHome(qgetenv("HOME")),
          m_path(m_dir.filePath(QStringLiteral("letavelune.db"))),
          m_db(std::make_unique<AppDatabase>(m_path)) {
        tav::testing::setHome(m_home.path().toUtf8());
        m_db->customStatement(QStringLiteral("PRAGMA synchronous = OFF;"));
        seeded = seedSchool(*m_db, options);
        container = containerOver(m_path);
        window.resize(1126, 720);
    }
    ~ScreenSchool() {
        window.close();
        delete window.takeCentralWidget();
        container.reset();
        tav::testing::setHome(m_oldHome);
    }

    AppDatabase& db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    // Documents/Le Tavelune in the test's home.
    QString outputFolder() const { return m_home.path() + QStringLiteral("/Documents/Le Tavelune"); }

    // Signs in the school's account of that user name ("directeur", "secretaire", "comptable",
    // "enseignant").
    UserModel signIn(const QString& username) {
        for (const UserModel& user : UserRepository(*m_db).getAll()) {
            if (user.username != username) continue;
            container->notifier(currentUserProvider).signIn(user);
            settle();
            return user;
        }
        ADD_FAILURE() << "no account " << username.toStdString();
        return {};
    }

    // Shows `screen` as the window's content and lets it settle.
    template <class Screen>
    Screen* show(Screen* screen) {
        delete window.takeCentralWidget();
        window.setCentralWidget(screen);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        return screen;
    }

    // The dialog of that kind now shown over the window, or null.
    template <class Dialog>
    static Dialog* shownDialog() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(top); dialog && dialog->isVisible()) return dialog;
        return nullptr;
    }

    SeededSchool seeded;
    std::unique_ptr<state::Container> container;
    QMainWindow window;
};

}  // namespace tav::testing
