/*
 * Builds a small school in a temporary database file for provider tests. Each add, pay, spend or
 * subscribe call writes one row at once through a repository built over the shared AppDatabase,
 * and returns the model it wrote so a test can compare against it. Afterwards open() builds a
 * state container over the same file, with its clock pinned to a chosen moment, so month and day
 * figures do not depend on when the test runs. Payments, expenses and subscriptions take their
 * generated ids from one shared counter.
 */
#pragma once

// A school written straight to a temporary database through the repositories, and state containers over
// it that see a chosen moment as "now".
#include "data/repositories/fixtures.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/test_app.h"

#include <QDateTime>

#include <memory>

namespace tav::testing {

using fixtures::at;
using fixtures::kNextYear;
using fixtures::kYear;

// An academic year other than the fixture's default, used by tests to place rows that the current
// year's figures must leave out.
inline const QString kLastYear = QStringLiteral("2024-2025");

class School {
public:
    // The fixture's writes skip the disk flush: a test writes dozens of rows one by one.
    School() { m_db.customStatement(QStringLiteral("PRAGMA synchronous = OFF;")); }

    const QString& path() const { return m_file.path(); }
    AppDatabase& db() { return m_db; }

    // The school's settings with that academic year.
    void setYear(const QString& year) {
        // Starts from the sample settings so the remaining fields are filled, changing only the
        // academic year.
        SchoolConfigModel config = sampleConfig();
        config.academicYear = year;
        SchoolConfigRepository(m_db).saveConfig(config);
    }

    // A container over the school for which "now" is `now`.
    std::unique_ptr<state::Container> open(const QDateTime& now = at(2026, 3, 16, 10)) {
        // The container reaches the school through the file path, not through m_db.
        auto container = containerOver(path());
        // The overriding clock returns the captured `now` on every call, so "today" and "this
        // month" stay fixed for every provider read from this container.
        container->overrideWith(clockProvider, [now](state::Ref&) -> Clock { return [now] { return now; }; });
        return container;
    }

    ClassModel addClass(const QString& id, const QString& name, qint64 monthlyFee = 15000,
                        qint64 registrationFee = 25000, const QString& year = kYear) {
        ClassModel c = fixtures::makeClass(id, name, year, monthlyFee, registrationFee);
        ClassRepository(m_db).save(c);
        return c;
    }

    StudentModel addPupil(const QString& id, const std::optional<QString>& classId,
                          const std::optional<QString>& parentId = std::nullopt, Gender gender = Gender::m,
                          const QString& year = kYear, StudentStatus status = StudentStatus::inscrit) {
        // First and last names are built from the id, so every pupil of a test is distinct.
        StudentModel s = fixtures::makePupil(id, QStringLiteral("Prénom ") + id, QStringLiteral("Nom ") + id, year);
        s.classId = classId;
        s.parentId = parentId;
        s.gender = gender;
        s.status = status;
        StudentRepository(m_db).save(s);
        return s;
    }
    void save(const StudentModel& pupil) { StudentRepository(m_db).save(pupil); }

    void addParent(const QString& id) {
        ParentRepository(m_db).save(fixtures::makeParent(id, QStringLiteral("Aïssatou"), QStringLiteral("Ndiaye")));
    }

    PaymentModel pay(const QString& pupil, PaymentType type, qint64 amount, const QDateTime& paidAt,
                     std::optional<qint64> month = std::nullopt, const QString& year = kYear) {
        // ++m_next runs in the id initializer, before the receipt number reads m_next, so both
        // share one value: the first payment of a fresh school is pay_1 with receipt
        // REC-2025-0001, the number zero-padded to four digits.
        PaymentModel p{.id = QStringLiteral("pay_%1").arg(++m_next),
                       .studentId = pupil,
                       .receiptNumber = QStringLiteral("REC-2025-%1").arg(m_next, 4, 10, QLatin1Char('0')),
                       .type = type,
                       .amount = amount,
                       .month = month,
                       .paidAt = paidAt,
                       .academicYear = year,
                       .createdAt = paidAt};
        PaymentRepository(m_db).save(p);
        return p;
    }

    ExpenseModel spend(ExpenseCategory category, qint64 amount, const QDateTime& paidAt, const QString& year = kYear) {
        // Shares the counter with payments and subscriptions, so after one payment the first
        // expense is dep_2, labelled "Dépense 2".
        ExpenseModel e{.id = QStringLiteral("dep_%1").arg(++m_next),
                       .category = category,
                       .label = QStringLiteral("Dépense %1").arg(m_next),
                       .amount = amount,
                       .paidAt = paidAt,
                       .academicYear = year,
                       .createdAt = paidAt};
        ExpenseRepository(m_db).save(e);
        return e;
    }

    ServiceModel addService(const QString& id, ServiceType type, qint64 monthlyFee, const QString& year = kYear) {
        // Every service gets the same capacity of 30 and the same creation date.
        ServiceModel s{.id = id,
                       .type = type,
                       .name = QStringLiteral("Service ") + id,
                       .monthlyFee = monthlyFee,
                       .capacity = 30,
                       .academicYear = year,
                       .createdAt = at(2025, 9, 1)};
        ServiceRepository(m_db).saveService(s);
        return s;
    }

    SubscriptionModel subscribe(const QString& pupil, const QString& serviceId,
                                SubscriptionStatus status = SubscriptionStatus::actif, qint64 discount = 0) {
        // The counter fills %1 and the pupil id fills %2, for example sub_3_elv_1; every
        // subscription starts on the same day.
        SubscriptionModel s{.id = QStringLiteral("sub_%1_%2").arg(++m_next).arg(pupil),
                            .studentId = pupil,
                            .serviceId = serviceId,
                            .startDate = at(2025, 10, 1),
                            .status = status,
                            .discountPercent = discount,
                            .createdAt = at(2025, 10, 1, 8)};
        ServiceRepository(m_db).saveSubscription(s);
        return s;
    }

    TeacherModel addTeacher(const QString& id, const std::optional<QString>& userId = std::nullopt,
                            ContractType contract = ContractType::permanent, qint64 salary = 150000) {
        TeacherModel t =
            fixtures::makeTeacher(id, QStringLiteral("Moussa"), QStringLiteral("Diallo ") + id, contract, salary);
        t.userId = userId;
        TeacherRepository(m_db).save(t);
        return t;
    }

    void addSubject(const QString& id, const QString& classId, const std::optional<QString>& teacher = std::nullopt) {
        fixtures::storeSubject(m_db, fixtures::makeSubject(id, QStringLiteral("Matière ") + id, classId, teacher));
    }

private:
    TempDatabase m_file;
    // Declared after m_file, and members are built in declaration order, so the temporary file and
    // its path exist before the database is opened on it.
    AppDatabase m_db{m_file.path()};
    // Shared by pay, spend and subscribe and only ever incremented, so generated ids stay distinct
    // within one School.
    int m_next = 0;
};

}  // namespace tav::testing
