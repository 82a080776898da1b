#pragma once

// A small school in a temporary database for the roll-call tests: two classes of six enrolled pupils, no
// roll call yet, a user signed in, and a Documents folder of its own for the printed sheets and exports.
#include "data/models/attendance_model.h"
#include "data/models/qt_printers.h"
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/test_app.h"
#include "presentation/screens/attendance/attendance_screen.h"
#include "presentation/screens/attendance/roll_call_list.h"
#include "support/home.h"
#include "support/school_seed.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

class AttendanceTest : public ::testing::Test {
protected:
    // A fixture of its own may ask for longer classes before SetUp().
    int m_pupilsPerClass = 6;

    void SetUp() override {
        m_oldHome = qgetenv("HOME");
        tav::testing::setHome(m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toUtf8());
        {
            AppDatabase db(m_database.path());
            m_school = seedSchool(db, {.classes = 2,
                                       .pupilsPerClass = m_pupilsPerClass,
                                       .marks = false,
                                       .attendance = false,
                                       .timetable = false,
                                       .payments = false,
                                       .expenses = false,
                                       .services = false});
            m_users = UserRepository(db).getAll();
            db.close();
        }
        container = containerOver(m_database.path());
        signIn(QStringLiteral("secretaire"));
    }
    void TearDown() override {
        m_screen.reset();
        container.reset();
        tav::testing::setHome(m_oldHome);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void signIn(const QString& username) {
        for (const UserModel& user : m_users)
            if (user.username == username) container->notifier(currentUserProvider).signIn(user);
    }
    UserModel user(const QString& username) const {
        for (const UserModel& u : m_users)
            if (u.username == username) return u;
        return {};
    }

    // The screen, shown in a window of 1280 × 720, once its first load has run.
    AttendanceScreen& screen() {
        if (!m_screen) {
            m_screen = std::make_unique<AttendanceScreen>(*container);
            m_screen->resize(1280, 720);
            m_screen->show();
            settle();
        }
        return *m_screen;
    }

    // The enrolled pupils of a class, in the roll call's order.
    std::vector<StudentModel> pupilsOf(const QString& classId) {
        std::vector<StudentModel> pupils;
        for (const StudentModel& p : container->read(studentRepositoryProvider).getAll(m_school.academicYear, classId))
            if (p.status == StudentStatus::inscrit) pupils.push_back(p);
        return pupils;
    }
    QString firstClass() const { return m_school.classIds.at(0); }

    AttendanceModel record(const StudentModel& pupil, const QDateTime& day, AttendanceStatus status) {
        static int counter = 0;
        return AttendanceModel{.id = QStringLiteral("att_test_%1").arg(++counter),
                               .studentId = pupil.id,
                               .classId = *pupil.classId,
                               .date = day,
                               .status = status,
                               .academicYear = m_school.academicYear,
                               .recordedBy = QStringLiteral("Awa Ndiaye"),
                               .createdAt = day};
    }
    void store(const std::vector<AttendanceModel>& records) {
        container->read(attendanceRepositoryProvider).saveAll(records);
    }
    std::vector<AttendanceModel> storedOf(const QString& classId, const QDateTime& day) {
        return container->read(attendanceRepositoryProvider).ofDay(classId, day);
    }

    static QDateTime today() { return QDate::currentDate().startOfDay(); }

    // The roll call's lines: its status buttons are painted, its fields are widgets on the lines that show them.
    RollCallList* list() { return screen().rollCall(); }
    void tap(const StudentModel& pupil, AttendanceStatus status) {
        const QRect button = list()->statusButtonRect(pupil.id, status);
        ASSERT_TRUE(button.isValid()) << pupil.fullName().toStdString();
        QTest::mouseClick(list(), Qt::LeftButton, {}, button.center());
        settle();
    }
    // A line's field or notice button, null when the line does not show it.
    QLineEdit* minutesField(const StudentModel& pupil) { return list()->minutesField(pupil.id); }
    QLineEdit* reasonField(const StudentModel& pupil) { return list()->reasonField(pupil.id); }
    QToolButton* noticeButton(const StudentModel& pupil) { return list()->noticeButton(pupil.id); }
    static bool shown(const QWidget* widget) { return widget && widget->isVisible(); }
    template <class T = QWidget>
    T* child(const char* name) {
        return screen().findChild<T*>(QString::fromLatin1(name));
    }
    QString documents() const { return m_home.path() + QStringLiteral("/Documents/Le Tavelune"); }

    std::unique_ptr<state::Container> container;
    SeededSchool m_school;

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    TempDatabase m_database;
    std::vector<UserModel> m_users;
    std::unique_ptr<AttendanceScreen> m_screen;
};

}  // namespace tav::testing
