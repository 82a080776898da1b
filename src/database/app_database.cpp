#include "database/app_database.h"

#include "platform/error/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tav {

namespace {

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
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    strategy.onCreate = [this](sql::Migrator& m) {
        for (const sql::TableInfo* t : allTables()) m.createTable(*t);
    };
    strategy.onUpgrade = [this](sql::Migrator& m, int from, int) { upgrade(m, from); };
    strategy.beforeOpen = [](sql::Migrator& m, const sql::OpeningDetails&) {
        m.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    };
    return strategy;
}

// Each step runs when the stored version is below its number. Tables are created with their present
// column list (IF NOT EXISTS) and columns are added only when missing, so repeating a step is harmless.
void AppDatabase::upgrade(sql::Migrator& m, int from) {
    if (from < 2) {
        m.createTable(classesTable());
        m.createTable(parentsTable());
        m.createTable(studentsTable());
    }
    if (from < 3) {
        m.createTable(paymentsTable());
        m.createTable(subjectsTable());
        m.createTable(gradesTable());
    }
    if (from < 4) m.createTable(usersTable());
    // Below 4, the table just created already holds recovery_hash.
    if (from == 4) m.addColumn(usersTable(), usersTable().recoveryHash);
    if (from < 6) m.createTable(attendanceTable());
    if (from < 8) m.createTable(promotionsTable());
    if (from < 9) {
        m.createTable(teachersTable());
        m.createTable(expensesTable());
    }
    if (from < 10) {
        m.createTable(servicesTable());
        m.createTable(subscriptionsTable());
    }
    if (from < 11) m.createTable(timetableTable());
    if (from < 12) m.addColumn(schoolConfigTable(), schoolConfigTable().logoImage);
    if (from < 13) {
        m.createTable(accessCodesTable());
        m.addColumn(schoolConfigTable(), schoolConfigTable().hideGradesIfUnpaid);
    }
}

void AppDatabase::checkpoint() {
    customSelect(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
}

}  // namespace tav
