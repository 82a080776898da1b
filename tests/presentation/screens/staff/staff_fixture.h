/*
 * Sets up every staff test. SetUp writes the school settings and four accounts into a temporary
 * database, then builds the provider container over that file. It signs in the director and shows
 * a 1366 x 768 main window, whose central widget hosts the screens and dialogs under test. Tests
 * add members with store(), usually built by member() with its defaults, and read them back with
 * stored(). signIn() switches the current user between the accounts written here, and TearDown
 * releases the container before the database goes away.
 */
#pragma once

// A school with its settings, the four accounts and the staff a test writes, in a temporary database, with
// the director signed in.
#include "data/models/qt_printers.h"
#include "data/models/teacher_model.h"
#include "data/repositories/user_repository.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/test_app.h"

#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tav::testing {

class StaffTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_database.saveConfig();
        // Each account gets the password "1234" and the id "usr_" plus its username. Tests rely on
        // those ids, for example usr_secretaire, to link members to accounts.
        for (const auto& [username, role, first, last] :
             {std::tuple{"directeur", UserRole::directeur, "Rokhaya", "Sarr"},
              std::tuple{"secretaire", UserRole::secretaire, "Fatou", "Diop"},
              std::tuple{"comptable", UserRole::comptable, "Ibrahima", "Fall"},
              std::tuple{"enseignant", UserRole::enseignant, "Moussa", "Ndiaye"}}) {
            UserModel user = sampleUser(QString::fromUtf8(username), QStringLiteral("1234"));
            user.id = QStringLiteral("usr_") + QString::fromUtf8(username);
            user.role = role;
            user.firstName = QString::fromUtf8(first);
            user.lastName = QString::fromUtf8(last);
            m_database.saveUser(user);
        }
        // The container is built only after the accounts are written, and it reads the same
        // database file.
        container = containerOver(m_database.path());
        signIn(QStringLiteral("directeur"));
        window.setCentralWidget(new QWidget);
        window.resize(1366, 768);
        window.show();
    }
    void TearDown() override { container.reset(); }

    // Looks the user up by username among all stored accounts. If no username matches, nothing is
    // signed in and the previous user stays current.
    void signIn(const QString& username) {
        for (const UserModel& user : container->read(userRepositoryProvider).getAll())
            if (user.username == username) container->notifier(currentUserProvider).signIn(user);
    }

    // By default a member is an active permanent teacher paid 150000 a month, so each such member
    // adds 150 000 to the payroll summary.
    static TeacherModel member(const QString& id, const QString& first, const QString& last,
                               StaffRole role = StaffRole::enseignant, ContractType contract = ContractType::permanent,
                               qint64 salary = 150000) {
        // createdAt is fixed rather than the current time, so tests can compare a saved record's
        // createdAt with the one they stored.
        return TeacherModel{.id = id,
                            .firstName = first,
                            .lastName = last,
                            .gender = Gender::m,
                            .phone = QStringLiteral("771234567"),
                            .role = role,
                            .contract = contract,
                            .salary = salary,
                            .isActive = true,
                            .createdAt = QDateTime(QDate(2025, 9, 1), QTime(8, 0))};
    }
    void store(const TeacherModel& m) { container->read(teacherRepositoryProvider).save(m); }
    std::optional<TeacherModel> stored(const QString& id) {
        return container->read(teacherRepositoryProvider).getById(id);
    }

    std::unique_ptr<state::Container> container;
    QMainWindow window;

private:
    // Members are destroyed in reverse order, so this database goes before container. TearDown
    // resets container first so the container is never left open over a deleted database.
    TempDatabase m_database;
};

}  // namespace tav::testing
