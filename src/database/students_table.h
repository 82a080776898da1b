/*
 * Lists the columns of students_table once, for the declaration below and the definition in
 * students_table.cpp. Only id, matricule, firstName, lastName, gender and academicYear must be
 * supplied. The other required columns carry defaults: nationality "Sénégalaise", status
 * "inscrit", isRepeating false, scholarshipPercent 0, and enrollmentDate and both timestamps
 * through defaultNow(). classId, parentId and parent2Id are all nullable, so a student row can
 * stand with no class and no parent.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of students_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_STUDENTS_TABLE_COLUMNS(X)                                             \
    X(id, "id", Text, NotNull, noDefault())                                       \
    X(matricule, "matricule", Text, NotNull, noDefault())                         \
    X(firstName, "first_name", Text, NotNull, noDefault())                        \
    X(lastName, "last_name", Text, NotNull, noDefault())                          \
    X(gender, "gender", Text, NotNull, noDefault())                               \
    X(birthDate, "birth_date", DateTime, Nullable, noDefault())                   \
    X(birthPlace, "birth_place", Text, Nullable, noDefault())                     \
    X(birthCertificate, "birth_certificate", Text, Nullable, noDefault())         \
    X(nationality, "nationality", Text, NotNull, defaultText("Sénégalaise"))      \
    X(classId, "class_id", Text, Nullable, noDefault())                           \
    X(parentId, "parent_id", Text, Nullable, noDefault())                         \
    X(parent2Id, "parent2_id", Text, Nullable, noDefault())                       \
    X(photo, "photo", Text, Nullable, noDefault())                                \
    X(status, "status", Text, NotNull, defaultText("inscrit"))                    \
    X(enrollmentDate, "enrollment_date", DateTime, NotNull, defaultNow())         \
    X(academicYear, "academic_year", Text, NotNull, noDefault())                  \
    X(previousSchool, "previous_school", Text, Nullable, noDefault())             \
    X(isRepeating, "is_repeating", Boolean, NotNull, defaultBool(false))          \
    X(scholarshipPercent, "scholarship_percent", Integer, NotNull, defaultInt(0)) \
    X(medicalNotes, "medical_notes", Text, Nullable, noDefault())                 \
    X(notes, "notes", Text, Nullable, noDefault())                                \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())                   \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// The same table name and column list reach TAV_SQL_DEFINE_TABLE in students_table.cpp, so a
// column added to the list reaches both the declaration and the definition.
TAV_SQL_DECLARE_TABLE(StudentsTable, "students_table", TAV_STUDENTS_TABLE_COLUMNS)

}  // namespace tav
