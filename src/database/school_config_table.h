/*
 * Lists the columns of school_config_table in stored order and declares the table type from them;
 * the .cpp file defines it from the same list. Name, type, city, address, matricule, logo, phone,
 * email, director and academic year are required with no default, so a row must supply each of
 * them.
 */
#pragma once

#include "platform/sql/table_macros.h"

// Columns of school_config_table, in their stored order: X(field, "sql_name", kind, nullability, default).
#define TAV_SCHOOL_CONFIG_TABLE_COLUMNS(X)                                               \
    X(id, "id", Text, NotNull, defaultText("default"))                                   \
    X(name, "name", Text, NotNull, noDefault())                                          \
    X(type, "type", Text, NotNull, noDefault())                                          \
    X(city, "city", Text, NotNull, noDefault())                                          \
    X(address, "address", Text, NotNull, noDefault())                                    \
    X(matricule, "matricule", Text, NotNull, noDefault())                                \
    X(logo, "logo", Text, NotNull, noDefault())                                          \
    X(logoImage, "logo_image", Text, Nullable, noDefault())                              \
    X(phone, "phone", Text, NotNull, noDefault())                                        \
    X(email, "email", Text, NotNull, noDefault())                                        \
    X(website, "website", Text, Nullable, noDefault())                                   \
    X(director, "director", Text, NotNull, noDefault())                                  \
    X(academicYear, "academic_year", Text, NotNull, noDefault())                         \
    X(currency, "currency", Text, NotNull, defaultText("FCFA"))                          \
    X(language, "language", Text, NotNull, defaultText("fr"))                            \
    X(directorSignature, "director_signature", Text, Nullable, noDefault())              \
    X(seal, "seal", Text, Nullable, noDefault())                                         \
    X(hideGradesIfUnpaid, "hide_grades_if_unpaid", Boolean, NotNull, defaultBool(false)) \
    X(createdAt, "created_at", DateTime, NotNull, defaultNow())                          \
    X(updatedAt, "updated_at", DateTime, NotNull, defaultNow())

namespace tav {

// A row written without those values gets "default" as its id, "FCFA" as currency and "fr" as
// language; hide_grades_if_unpaid starts false, and logo image, website, director signature and
// seal may stay NULL. Both timestamps default to the current time.
TAV_SQL_DECLARE_TABLE(SchoolConfigTable, "school_config_table", TAV_SCHOOL_CONFIG_TABLE_COLUMNS)

}  // namespace tav
