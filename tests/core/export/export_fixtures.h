/*
 * Builders for the model records used by the export tests. Each one sets the ids and the fields
 * the exports look up, fixes the academic year at 2024-2025 where the model has one, and leaves
 * every other field at its default.
 */
#pragma once

// Small school records for the exports, with the accents of real names.

#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"

#include <QDateTime>

#include <vector>

namespace tav::test {

// Without an explicit time spec the result is a local time; hour and minute default to midnight.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

inline ClassModel schoolClass(const QString& id, const QString& name) {
    // The level is the first two characters of the name: "CM1 A" gives "CM", "6e" gives "6e".
    return ClassModel{.id = id, .name = name, .level = name.left(2), .academicYear = QStringLiteral("2024-2025")};
}

inline ParentModel parent(const QString& id, const QString& first, const QString& last, const QString& phone) {
    return ParentModel{.id = id, .firstName = first, .lastName = last, .phone = phone};
}

inline StudentModel pupil(const QString& id, const QString& matricule, const QString& first, const QString& last,
                          std::optional<QString> classId = std::nullopt,
                          std::optional<QString> parentId = std::nullopt) {
    // A nullopt class or parent id means the pupil has no class or parent to look up.
    return StudentModel{.id = id,
                        .matricule = matricule,
                        .firstName = first,
                        .lastName = last,
                        .classId = std::move(classId),
                        .parentId = std::move(parentId),
                        .academicYear = QStringLiteral("2024-2025")};
}

inline SubjectModel subject(const QString& id, const QString& name, qint64 coefficient) {
    // Every subject is put in class c1, whatever the pupil's class.
    return SubjectModel{.id = id, .name = name, .classId = QStringLiteral("c1"), .coefficient = coefficient};
}

inline PaymentModel payment(const QString& receipt, const QString& studentId, qint64 amount, const QDateTime& paidAt,
                            PaymentType type = PaymentType::mensualite, std::optional<qint64> month = std::nullopt) {
    // The receipt number doubles as the id; the month stays nullopt unless given.
    return PaymentModel{.id = receipt,
                        .studentId = studentId,
                        .receiptNumber = receipt,
                        .type = type,
                        .amount = amount,
                        .month = month,
                        .paidAt = paidAt,
                        .academicYear = QStringLiteral("2024-2025")};
}

}  // namespace tav::test
