#include "database/app_database.h"

#include "platform/error/error.h"
#include "platform/files/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tav {

namespace {

// The version whose upgrade step creates each table, in creation order; 1: the table every stored
// database holds.
constexpr int kTableSince[] = {1, 2, 2, 2, 3, 3, 3, 4, 6, 8, 9, 9, 10, 10, 11, 13};

// What the screens look rows up by: a year's pupils in name order, a class's pupils, a day's roll call, a
// subject's marks, a month's payments... Without them each of these reads the whole table, and a school of
// 20,000 pupils holds hundreds of thousands of marks, roll-call lines and payments.
constexpr const char* kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS students_by_year ON students_table (academic_year, last_name, first_name);",
    // The dashboard's head counts and latest enrolments, read from the index alone.
    "CREATE INDEX IF NOT EXISTS students_by_status ON students_table (academic_year, status, gender);",
    ("CREATE INDEX IF NOT EXISTS students_by_enrolment ON students_table (academic_year, enrollment_date DESC, "
     "last_name, first_name);"),
    "CREATE INDEX IF NOT EXISTS students_by_class ON students_table (class_id, status);",
    // A class's pupils of a year in name order (marks, roll call): without it the name order of the whole
    // year's index wins, and a class of 50 reads the 20,000 pupils of the year.
    ("CREATE INDEX IF NOT EXISTS students_of_class ON students_table (class_id, academic_year, last_name, "
     "first_name);"),
    // The day's absentees' names by identifier, from the index alone (see StudentRepository::namesAmong).
    ("CREATE INDEX IF NOT EXISTS students_names ON students_table (id, academic_year, first_name, last_name);"),
    "CREATE INDEX IF NOT EXISTS students_by_parent ON students_table (parent_id);",
    "CREATE INDEX IF NOT EXISTS students_by_parent2 ON students_table (parent2_id);",
    // With the amount: a month's or a period's total is summed from the index alone.
    "CREATE INDEX IF NOT EXISTS payments_by_period ON payments_table (academic_year, paid_at, amount);",
    "CREATE INDEX IF NOT EXISTS payments_by_student ON payments_table (student_id);",
    "CREATE INDEX IF NOT EXISTS grades_by_subject ON grades_table (subject_id, term);",
    // A day's absences of the whole school without reading its roll calls.
    "CREATE INDEX IF NOT EXISTS attendance_by_day ON attendance_table (date, status);",
    // The dashboard's absences of the day (whose, which) from a small index of the absences alone: the day's
    // absent pupils of a large school lie among its 20,000 roll-call lines.
    ("CREATE INDEX IF NOT EXISTS attendance_absences ON attendance_table (date, academic_year, status, student_id, "
     "id) WHERE status IN ('absent', 'excuse');"),
    "CREATE INDEX IF NOT EXISTS attendance_by_class ON attendance_table (class_id, date);",
    "CREATE INDEX IF NOT EXISTS attendance_by_student ON attendance_table (student_id);",
    "CREATE INDEX IF NOT EXISTS subjects_by_class ON subjects_table (class_id);",
    "CREATE INDEX IF NOT EXISTS subjects_by_teacher ON subjects_table (teacher);",
    "CREATE INDEX IF NOT EXISTS subscriptions_by_service ON subscriptions_table (service_id);",
    "CREATE INDEX IF NOT EXISTS subscriptions_by_student ON subscriptions_table (student_id);",
    "CREATE INDEX IF NOT EXISTS expenses_by_period ON expenses_table (academic_year, paid_at, amount);",
    "CREATE INDEX IF NOT EXISTS timetable_by_class ON timetable_table (class_id);",
    "CREATE INDEX IF NOT EXISTS timetable_by_teacher ON timetable_table (teacher_id);",
};

// Prepares the file for its first opening: makes its folder and takes over the legacy file.
QString prepareFile(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Impossible de créer le dossier de la base de données : %1")
                        .arg(QDir::toNativeSeparators(folder)));
    const QString legacy = QDir(folder).filePath(QString::fromLatin1(AppDatabase::kLegacyFileName));
    if (!QFileInfo::exists(path) && QFileInfo::exists(legacy)) {
        if (!QFile::rename(legacy, path))
            throw Error(QStringLiteral("Impossible de renommer l'ancienne base « %1 » en « %2 ».")
                            .arg(QDir::toNativeSeparators(legacy), QDir::toNativeSeparators(path)));
    }
    return path;
}

}  // namespace

AppDatabase::AppDatabase() : sql::DatabaseBase([] { return prepareFile(defaultPath()); }) {}

AppDatabase::AppDatabase(const QString& filePath) : sql::DatabaseBase([filePath] { return prepareFile(filePath); }) {}

AppDatabase::~AppDatabase() {
    close();
}

QString AppDatabase::defaultPath() {
    const QString documents = files::documentsFolder();
    if (documents.isEmpty()) throw Error(QStringLiteral("Le dossier Documents de l'utilisateur est introuvable."));
    return QDir(documents).filePath(QString::fromLatin1(kFileName));
}

template <class T>
const T& AppDatabase::table(std::unique_ptr<T>& slot) const {
    if (!slot) slot = std::make_unique<T>(this);
    return *slot;
}

const SchoolConfigTableTable& AppDatabase::schoolConfigTable() const {
    return table(m_schoolConfig);
}
const ClassesTableTable& AppDatabase::classesTable() const {
    return table(m_classes);
}
const ParentsTableTable& AppDatabase::parentsTable() const {
    return table(m_parents);
}
const StudentsTableTable& AppDatabase::studentsTable() const {
    return table(m_students);
}
const PaymentsTableTable& AppDatabase::paymentsTable() const {
    return table(m_payments);
}
const SubjectsTableTable& AppDatabase::subjectsTable() const {
    return table(m_subjects);
}
const GradesTableTable& AppDatabase::gradesTable() const {
    return table(m_grades);
}
const UsersTableTable& AppDatabase::usersTable() const {
    return table(m_users);
}
const AttendanceTableTable& AppDatabase::attendanceTable() const {
    return table(m_attendance);
}
const PromotionsTableTable& AppDatabase::promotionsTable() const {
    return table(m_promotions);
}
const TeachersTableTable& AppDatabase::teachersTable() const {
    return table(m_teachers);
}
const ExpensesTableTable& AppDatabase::expensesTable() const {
    return table(m_expenses);
}
const ServicesTableTable& AppDatabase::servicesTable() const {
    return table(m_services);
}
const SubscriptionsTableTable& AppDatabase::subscriptionsTable() const {
    return table(m_subscriptions);
}
const TimetableTableTable& AppDatabase::timetableTable() const {
    return table(m_timetable);
}
const AccessCodesTableTable& AppDatabase::accessCodesTable() const {
    return table(m_accessCodes);
}

std::vector<const sql::TableInfo*> AppDatabase::allTables() const {
    return {&schoolConfigTable(), &classesTable(),       &parentsTable(),   &studentsTable(),
            &paymentsTable(),     &subjectsTable(),      &gradesTable(),    &usersTable(),
            &attendanceTable(),   &promotionsTable(),    &teachersTable(),  &expensesTable(),
            &servicesTable(),     &subscriptionsTable(), &timetableTable(), &accessCodesTable()};
}

sql::MigrationStrategy AppDatabase::migration() {
    sql::MigrationStrategy strategy;
    strategy.onConfigure = [](sql::Migrator& m) { m.execute(QStringLiteral("PRAGMA foreign_keys = ON;")); };
    strategy.onCreate = [this](sql::Migrator& m) {
        for (const sql::TableInfo* t : allTables()) m.createTable(*t);
    };
    strategy.onUpgrade = [this](sql::Migrator& m, int from, int) { upgrade(m, from); };
    strategy.beforeOpen = [this](sql::Migrator& m, const sql::OpeningDetails&) {
        // They only make reads faster: a file where one cannot be made (read-only, say) still opens. Only the
        // missing ones are made: having SQLite read each statement to find its index there took a millisecond
        // or two of every start.
        QStringList present;
        try {
            present = m.schemaNames();
        } catch (const sql::SqlError&) {
        }
        m_paymentDayTotals = makePaymentDayTotals(m, present);
        for (const char* index : kIndexes) {
            const QString statement = QString::fromLatin1(index);
            // "CREATE INDEX IF NOT EXISTS <name> ON ..."
            if (present.contains(statement.section(QLatin1Char(' '), 5, 5))) continue;
            try {
                m.execute(statement);
            } catch (const sql::SqlError&) {
            }
        }
    };
    return strategy;
}

namespace {

// The day a payment falls on: its stored seconds divided by a day's, rounded down (before 1970 too).
QString dayOf(const QString& row) {
    const QString seconds = QStringLiteral("CAST(%1.paid_at AS INTEGER)").arg(row);
    return QStringLiteral("((%1 - ((%1 % 86400) + 86400) % 86400) / 86400)").arg(seconds);
}

// What a payment adds to its day: its amount when it and its date are whole numbers, else NULL, which marks the
// day as one to sum from its payments.
QString shareOf(const QString& row) {
    return QStringLiteral("(CASE WHEN typeof(%1.amount) = 'integer' AND typeof(%1.paid_at) = 'integer' THEN "
                          "%1.amount END)")
        .arg(row);
}

// A day's total summed anew from its payments (`payments` names the table's rows), NULL when one of them is not
// a whole number, or when the sum could reach 2^53, beyond which its exact value is not sure to be kept.
QString daySum(const QString& payments) {
    return QStringLiteral("CASE WHEN COUNT(*) = 0 THEN 0 WHEN MIN(typeof(%1.amount) = 'integer' AND "
                          "typeof(%1.paid_at) = 'integer') AND TOTAL(CASE WHEN %1.amount < 0 THEN -CAST(%1.amount AS "
                          "REAL) ELSE CAST(%1.amount AS REAL) END) < 9007199254740992.0 THEN CAST(TOTAL(%1.amount) AS "
                          "INTEGER) END")
        .arg(payments);
}

// The day of `row` (OLD or NEW) summed anew.
QString recount(const QString& row) {
    return QStringLiteral("INSERT INTO payment_day_totals (academic_year, day, total) SELECT %1.academic_year, %2, %3 "
                          "FROM payments_table AS p WHERE p.academic_year = %1.academic_year AND p.paid_at >= %2 * "
                          "86400 AND p.paid_at < (%2 + 1) * 86400 ON CONFLICT (academic_year, day) DO UPDATE SET "
                          "total = excluded.total;")
        .arg(row, dayOf(row), daySum(QStringLiteral("p")));
}

const QStringList kPaymentDayTriggers = {
    QStringLiteral("payment_day_totals_insert"), QStringLiteral("payment_day_totals_delete"),
    QStringLiteral("payment_day_totals_update"), QStringLiteral("payment_day_totals_replace")};

}  // namespace

bool AppDatabase::makePaymentDayTotals(sql::Migrator& m, const QStringList& present) {
    bool whole = present.contains(QString::fromLatin1(kPaymentDayTotals));
    for (const QString& trigger : kPaymentDayTriggers) whole = whole && present.contains(trigger);
    if (whole) return true;

    // Made anew in one piece: a table whose triggers went (the payments table made again) no longer follows the
    // payments. A payment added or taken back changes its day's total; a payment changed has both its days
    // summed anew. A payment about to be written over (INSERT OR REPLACE, whose removal fires no trigger) marks
    // its day as one to sum from its payments until that day is next summed anew; so does a payment whose
    // writing resolves into an update, which then sums its day anew at once.
    const QString dated = QStringLiteral("typeof(%1.paid_at) IN ('integer', 'real')");
    const QString add = QStringLiteral(
                            "INSERT INTO payment_day_totals (academic_year, day, total) VALUES (NEW.academic_year, "
                            "%1, %2) ON CONFLICT (academic_year, day) DO UPDATE SET total = total + excluded.total;")
                            .arg(dayOf(QStringLiteral("NEW")), shareOf(QStringLiteral("NEW")));
    const QString remove =
        QStringLiteral(
            "UPDATE payment_day_totals SET total = total - %1 WHERE academic_year = OLD.academic_year AND day = %2;")
            .arg(shareOf(QStringLiteral("OLD")), dayOf(QStringLiteral("OLD")));
    const QString mark = QStringLiteral(
                             "UPDATE payment_day_totals SET total = NULL WHERE (academic_year, day) IN (SELECT "
                             "p.academic_year, %1 FROM payments_table AS p WHERE p.id = NEW.id);")
                             .arg(dayOf(QStringLiteral("p")));
    try {
        m.execute(QStringLiteral("SAVEPOINT payment_day_totals;"));
        try {
            for (const QString& trigger : kPaymentDayTriggers)
                m.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(trigger));
            m.execute(QStringLiteral("DROP TABLE IF EXISTS payment_day_totals;"));
            // The total has no type of its own: a total that went beyond 64 bits stays a real number, never
            // turned back into a whole one that would look right.
            m.execute(QStringLiteral("CREATE TABLE payment_day_totals (academic_year TEXT NOT NULL, day INTEGER NOT "
                                     "NULL, total, PRIMARY KEY (academic_year, day)) WITHOUT ROWID;"));
            m.execute(QStringLiteral("INSERT INTO payment_day_totals (academic_year, day, total) SELECT "
                                     "p.academic_year, %1, %2 FROM payments_table AS p WHERE %3 GROUP BY 1, 2;")
                          .arg(dayOf(QStringLiteral("p")), daySum(QStringLiteral("p")),
                               dated.arg(QStringLiteral("p"))));
            m.execute(QStringLiteral("CREATE TRIGGER payment_day_totals_insert AFTER INSERT ON payments_table WHEN %1 "
                                     "BEGIN %2 END;")
                          .arg(dated.arg(QStringLiteral("NEW")), add));
            m.execute(QStringLiteral("CREATE TRIGGER payment_day_totals_delete AFTER DELETE ON payments_table WHEN %1 "
                                     "BEGIN %2 END;")
                          .arg(dated.arg(QStringLiteral("OLD")), remove));
            m.execute(QStringLiteral("CREATE TRIGGER payment_day_totals_update AFTER UPDATE OF academic_year, paid_at, "
                                     "amount ON payments_table BEGIN %1 %2 END;")
                          .arg(recount(QStringLiteral("OLD")), recount(QStringLiteral("NEW"))));
            m.execute(QStringLiteral("CREATE TRIGGER payment_day_totals_replace BEFORE INSERT ON payments_table "
                                     "BEGIN %1 END;")
                          .arg(mark));
            m.execute(QStringLiteral("RELEASE payment_day_totals;"));
            return true;
        } catch (const sql::SqlError&) {
            m.execute(QStringLiteral("ROLLBACK TO payment_day_totals;"));
            m.execute(QStringLiteral("RELEASE payment_day_totals;"));
            return false;
        }
    } catch (const sql::SqlError&) {
        return false;
    }
}

bool AppDatabase::hasPaymentDayTotals() {
    ensureOpen();
    return m_paymentDayTotals;
}

// Each step runs when the stored version is below its number. Tables are created with their present
// column list (IF NOT EXISTS) and columns are added only when missing, so repeating a step is harmless.
void AppDatabase::upgrade(sql::Migrator& m, int from) {
    const std::vector<const sql::TableInfo*> tables = allTables();
    for (int step = 2; step <= kSchemaVersion; ++step) {
        if (from >= step) continue;
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (kTableSince[i] == step) m.createTable(*tables[i]);
        // Below 4, the users table just created already holds recovery_hash.
        if (step == 5 && from == 4) m.addColumn(usersTable(), usersTable().recoveryHash);
        if (step == 12) m.addColumn(schoolConfigTable(), schoolConfigTable().logoImage);
        if (step == 13) m.addColumn(schoolConfigTable(), schoolConfigTable().hideGradesIfUnpaid);
    }
}

QStringList AppDatabase::tableNamesAt(int version) const {
    QStringList names;
    const std::vector<const sql::TableInfo*> tables = allTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (kTableSince[i] <= version) names << tables[i]->tableName();
    return names;
}

std::optional<QString> AppDatabase::examineFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return QStringLiteral("le fichier est introuvable");
    if (info.size() == 0) return QStringLiteral("le fichier est vide");
    try {
        const std::unique_ptr<sql::Connection> c = sql::Connection::openSnapshot(path);
        QStringList problems;
        c->query(
            QStringLiteral("PRAGMA quick_check;"), {}, [](const std::vector<QString>&) {},
            [&](const sql::SqlValue* values) {
                if (const auto* text = std::get_if<QString>(&values[0])) problems << *text;
            });
        if (problems != QStringList{QStringLiteral("ok")})
            return QStringLiteral("le fichier est endommagé (%1)").arg(problems.value(0));

        qint64 version = 0;
        c->query(
            QStringLiteral("PRAGMA user_version;"), {}, [](const std::vector<QString>&) {},
            [&](const sql::SqlValue* values) {
                if (const auto* v = std::get_if<qint64>(&values[0])) version = *v;
            });
        if (version > kSchemaVersion)
            return QStringLiteral("elle vient d'une version plus récente du programme (schéma %1)").arg(version);

        QStringList present;
        c->query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table';"), {},
            [](const std::vector<QString>&) {},
            [&](const sql::SqlValue* values) {
                if (const auto* name = std::get_if<QString>(&values[0])) present << *name;
            });
        if (version < 1) {
            return present.contains(QStringLiteral("school_config_table"))
                       ? QStringLiteral("sa version de schéma est inconnue (%1)").arg(version)
                       : QStringLiteral("ce n'est pas une base de données du Tavelune");
        }
        const QStringList expected = AppDatabase(path).tableNamesAt(int(version));
        QStringList missing;
        for (const QString& name : expected)
            if (!present.contains(name)) missing << name;
        if (missing.size() == expected.size()) return QStringLiteral("ce n'est pas une base de données du Tavelune");
        if (!missing.isEmpty())
            return QStringLiteral("des tables du Tavelune y manquent (%1)").arg(missing.join(QStringLiteral(", ")));
    } catch (const sql::SqlError& e) {
        switch (e.primaryCode()) {
            case SQLITE_NOTADB:
                return QStringLiteral("ce n'est pas une base de données SQLite");
            case SQLITE_CORRUPT:
                return QStringLiteral("le fichier est endommagé (%1)").arg(e.sqliteMessage());
            default:
                return QStringLiteral("lecture impossible (%1)").arg(e.message());
        }
    }
    return std::nullopt;
}

void AppDatabase::checkpoint() {
    customSelect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
}

}  // namespace tav
