#pragma once

#include "database/access_codes_table.h"
#include "database/attendance_table.h"
#include "database/classes_table.h"
#include "database/expenses_table.h"
#include "database/grades_table.h"
#include "database/parents_table.h"
#include "database/payments_table.h"
#include "database/promotions_table.h"
#include "database/school_config_table.h"
#include "database/services_table.h"
#include "database/students_table.h"
#include "database/subjects_table.h"
#include "database/subscriptions_table.h"
#include "database/teachers_table.h"
#include "database/timetable_table.h"
#include "database/users_table.h"
#include "platform/sql/database.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tav {

// The application's database: one SQLite file with 16 tables at schema version 13.
// Nothing touches the disk until the first statement, which opens the file (taking over a legacy
// "orbanel.db" first), then creates the schema or brings an older file up to date.
class AppDatabase : public sql::DatabaseBase {
public:
    static constexpr int kSchemaVersion = 13;
    static constexpr const char* kFileName = "letavelune.db";
    static constexpr const char* kLegacyFileName = "orbanel.db";
    // The index of the pupils' names by identifier, made on opening when missing.
    static constexpr const char* kStudentNamesIndex = "students_names";

    // The file in the current user's Documents folder.
    AppDatabase();
    // The file at an explicit path; the legacy file is looked for in the same folder.
    explicit AppDatabase(const QString& filePath);
    ~AppDatabase() override;

    // "letavelune.db" in the current user's Documents folder; throws when that folder is unknown.
    static QString defaultPath();

    int schemaVersion() const override { return kSchemaVersion; }
    sql::MigrationStrategy migration() override;

    // Moves every committed change of a write-ahead log into the main file (before a backup copies it).
    void checkpoint();

    // The payments' totals per academic year and day (UTC days of the stored seconds), kept by triggers on the
    // payments table, so that a period's receipts are summed over its days rather than over its payments.
    // Made, and filled from the payments, on opening when missing; a file where it cannot be made (read-only,
    // say) has none, and `hasPaymentDayTotals` is then false. A day's total is NULL once one of its payments
    // holds an amount that is not a whole number or is written over (INSERT OR REPLACE), and a real number once
    // it went beyond 64 bits: such a day is summed from its payments.
    static constexpr const char* kPaymentDayTotals = "payment_day_totals";
    bool hasPaymentDayTotals();

    const SchoolConfigTableTable& schoolConfigTable() const;
    const ClassesTableTable& classesTable() const;
    const ParentsTableTable& parentsTable() const;
    const StudentsTableTable& studentsTable() const;
    const PaymentsTableTable& paymentsTable() const;
    const SubjectsTableTable& subjectsTable() const;
    const GradesTableTable& gradesTable() const;
    const UsersTableTable& usersTable() const;
    const AttendanceTableTable& attendanceTable() const;
    const PromotionsTableTable& promotionsTable() const;
    const TeachersTableTable& teachersTable() const;
    const ExpensesTableTable& expensesTable() const;
    const ServicesTableTable& servicesTable() const;
    const SubscriptionsTableTable& subscriptionsTable() const;
    const TimetableTableTable& timetableTable() const;
    const AccessCodesTableTable& accessCodesTable() const;

    // Every table in creation order.
    std::vector<const sql::TableInfo*> allTables() const;
    // The SQL names of the tables a database of that schema version holds, in creation order.
    QStringList tableNamesAt(int version) const;

    // Whether the file at `path` can stand in for the school's database: an intact SQLite file (quick
    // check), of a schema version this program knows (at most 13), holding the tables of that version.
    // Gives the reason in French when it cannot ("le fichier est vide"), nothing when it can. The file is
    // only read, never locked nor changed.
    static std::optional<QString> examineFile(const QString& path);

private:
    template <class T>
    const T& table(std::unique_ptr<T>& slot) const;
    void upgrade(sql::Migrator& m, int from);
    static bool makePaymentDayTotals(sql::Migrator& m, const QStringList& present);

    bool m_paymentDayTotals = false;

    mutable std::unique_ptr<SchoolConfigTableTable> m_schoolConfig;
    mutable std::unique_ptr<ClassesTableTable> m_classes;
    mutable std::unique_ptr<ParentsTableTable> m_parents;
    mutable std::unique_ptr<StudentsTableTable> m_students;
    mutable std::unique_ptr<PaymentsTableTable> m_payments;
    mutable std::unique_ptr<SubjectsTableTable> m_subjects;
    mutable std::unique_ptr<GradesTableTable> m_grades;
    mutable std::unique_ptr<UsersTableTable> m_users;
    mutable std::unique_ptr<AttendanceTableTable> m_attendance;
    mutable std::unique_ptr<PromotionsTableTable> m_promotions;
    mutable std::unique_ptr<TeachersTableTable> m_teachers;
    mutable std::unique_ptr<ExpensesTableTable> m_expenses;
    mutable std::unique_ptr<ServicesTableTable> m_services;
    mutable std::unique_ptr<SubscriptionsTableTable> m_subscriptions;
    mutable std::unique_ptr<TimetableTableTable> m_timetable;
    mutable std::unique_ptr<AccessCodesTableTable> m_accessCodes;
};

}  // namespace tav
