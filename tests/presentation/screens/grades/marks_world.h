#pragma once

// A small seeded school for the marks and report-card screens: a database in a temporary folder written
// through the repositories, a state container over it, a signed-in account, a main window of 1366 × 768
// to show a screen in, the message bars it showed, and a Documents folder of its own.
#include "data/repositories/grade_repository.h"
#include "data/repositories/teacher_repository.h"
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "platform/state/state.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/messages/message_bar_host.h"
#include "support/home.h"
#include "support/school_seed.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

// Closes each message bar at the next turn of the event loop, so that every bar is shown in turn.
class QuickBarTimer : public MessageBarTimer {
public:
    void start(std::chrono::milliseconds, std::function<void()> onTimeout) override {
        m_generation++;
        QTimer::singleShot(0, [generation = m_generation, alive = m_alive, onTimeout, this] {
            if (*alive && generation == m_generation) onTimeout();
        });
    }
    void stop() override { m_generation++; }
    ~QuickBarTimer() override { *m_alive = false; }

private:
    int m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class MarksWorld : public ::testing::Test {
protected:
    virtual SchoolSeedOptions seedOptions() const {
        return {.classes = 2,
                .pupilsPerClass = 6,
                .attendance = false,
                .timetable = false,
                .payments = false,
                .expenses = false,
                .services = false};
    }

    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        AppTheme::apply(*qApp);
        {
            AppDatabase seeding(m_file.path());
            seeding.customStatement(QStringLiteral("PRAGMA synchronous = OFF;"));
            school = seedSchool(seeding, seedOptions());
            seeding.close();
        }
        db = std::make_unique<AppDatabase>(m_file.path());
        container = containerOver(m_file.path());
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWidget);
        new QVBoxLayout(window->centralWidget());
        window->centralWidget()->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(1366 - 240, 768);
        MessageBarHost* host = MessageBarHost::of(window->centralWidget());
        host->setTimer(std::make_unique<QuickBarTimer>());
        QObject::connect(host, &MessageBarHost::barShown, host, [this](const QString& text) { bars << text; });
    }

    void TearDown() override {
        window.reset();
        container.reset();
        db.reset();
        settle();
        tav::testing::setHome(m_oldHome);
    }

    UserModel user(const QString& username) {
        for (const UserModel& u : UserRepository(*db).getAll())
            if (u.username == username) return u;
        ADD_FAILURE() << "no account " << username.toStdString();
        return {};
    }
    void signIn(const QString& username) { container->notifier(currentUserProvider).signIn(user(username)); }

    // A screen shown in the window, its entries settled.
    template <class Screen>
    Screen* open() {
        auto* screen = new Screen(*container, window->centralWidget());
        window->centralWidget()->layout()->addWidget(screen);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return screen;
    }

    QString documents() const { return m_home.path() + QStringLiteral("/Documents/Le Tavelune"); }
    QString lastBar() {
        settle();
        return bars.isEmpty() ? QString() : bars.last();
    }

    GradeRepository grades() { return GradeRepository(*db); }
    // The marks stored for a subject, term and the school's year.
    std::vector<GradeModel> stored(const QString& subjectId, int term) {
        return grades().gradesOfSubject(school.academicYear, subjectId, term);
    }

    SeededSchool school;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<state::Container> container;
    std::unique_ptr<QMainWindow> window;
    QStringList bars;

private:
    QTemporaryDir m_home;
    TempDatabase m_file;
    QByteArray m_oldHome;
};

}  // namespace tav::testing
