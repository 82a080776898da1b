#pragma once

// Shared by the repository tests: a real database in a temporary folder, and small builders of
// records whose values a test overrides by assignment. Keep additions backward compatible.

#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/repositories/row_conversions.h"
#include "database/app_database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <optional>
#include <ostream>

// Readable failure messages for the Qt types the tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QDateTime& dateTime, std::ostream* os) {
    *os << dateTime.toString(Qt::ISODateWithMs).toStdString();
}

namespace tav::fixtures {

inline const QString kYear = QStringLiteral("2025-2026");
inline const QString kNextYear = QStringLiteral("2026-2027");

// A local date-time in whole seconds, so that it survives a round trip through the database unchanged.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Base of the repository tests: every test gets its own empty database file.
class RepositoryTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    AppDatabase m_db{m_dir.filePath(QStringLiteral("letavelune.db"))};
};

// An enrolled pupil of the given year, without class or guardian.
inline StudentModel makePupil(const QString& id, const QString& firstName, const QString& lastName,
                              const QString& academicYear = kYear) {
    return StudentModel{.id = id,
                        .matricule = QStringLiteral("MAT-") + id,
                        .firstName = firstName,
                        .lastName = lastName,
                        .gender = Gender::m,
                        .nationality = QStringLiteral("Sénégalaise"),
                        .status = StudentStatus::inscrit,
                        .enrollmentDate = at(2025, 10, 1, 8),
                        .academicYear = academicYear,
                        .createdAt = at(2025, 10, 1, 8)};
}

// A guardian with only the required fields.
inline ParentModel makeParent(const QString& id, const QString& firstName, const QString& lastName,
                              const QString& phone = QStringLiteral("77 000 00 00")) {
    return ParentModel{.id = id,
                       .firstName = firstName,
                       .lastName = lastName,
                       .relationship = ParentRelationship::tuteur,
                       .phone = phone,
                       .createdAt = at(2025, 9, 15, 10)};
}

// A primary class of the given year.
inline ClassModel makeClass(const QString& id, const QString& name, const QString& academicYear = kYear,
                            qint64 monthlyFee = 0, qint64 registrationFee = 0) {
    return ClassModel{.id = id,
                      .name = name,
                      .level = QStringLiteral("CM2"),
                      .cycle = SchoolCycle::primaire,
                      .academicYear = academicYear,
                      .maxStudents = 40,
                      .registrationFee = registrationFee,
                      .monthlyFee = monthlyFee,
                      .createdAt = at(2025, 9, 1, 9)};
}

// A cash payment of a pupil, without receipt number, dated and created at `paidAt`.
inline PaymentModel makePayment(const QString& id, const QString& studentId, PaymentType type, qint64 amount,
                                std::optional<qint64> month, const QDateTime& paidAt,
                                const QString& academicYear = kYear) {
    return PaymentModel{.id = id,
                        .studentId = studentId,
                        .type = type,
                        .amount = amount,
                        .month = month,
                        .paidAt = paidAt,
                        .academicYear = academicYear,
                        .createdAt = paidAt};
}

// An active staff member.
inline TeacherModel makeTeacher(const QString& id, const QString& firstName, const QString& lastName,
                                ContractType contract = ContractType::permanent, qint64 salary = 0) {
    return TeacherModel{.id = id,
                        .firstName = firstName,
                        .lastName = lastName,
                        .gender = Gender::m,
                        .phone = QStringLiteral("77 111 11 11"),
                        .role = StaffRole::enseignant,
                        .contract = contract,
                        .salary = salary,
                        .isActive = true,
                        .createdAt = at(2025, 9, 1, 9)};
}

// A subject of a class, coefficient 1.
inline SubjectModel makeSubject(const QString& id, const QString& name, const QString& classId,
                                const std::optional<QString>& teacher = std::nullopt) {
    return SubjectModel{.id = id,
                        .name = name,
                        .code = name.left(4).toUpper(),
                        .classId = classId,
                        .coefficient = 1,
                        .teacher = teacher,
                        .position = 0,
                        .createdAt = at(2025, 9, 1, 9)};
}

// Writes a subject row directly, for tests that need subjects without going through their repository.
inline void storeSubject(AppDatabase& db, const SubjectModel& s) {
    db.insertOrUpdate(db.subjectsTable(), SubjectsTableCompanion{.id = s.id,
                                                                 .name = s.name,
                                                                 .code = s.code,
                                                                 .classId = s.classId,
                                                                 .coefficient = s.coefficient,
                                                                 .teacher = s.teacher,
                                                                 .position = s.position,
                                                                 .createdAt = sql::DateTime(s.createdAt)});
}

}  // namespace tav::fixtures
