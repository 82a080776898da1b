// Every section of the director, and the sign-in to the dashboard, over generated schools of 2,000 and
// 20,000 pupils: from selecting the section (or pressing "Se connecter") to its content painted with no
// loading state left, beside a floor: the same data read by hand-written SQL into a bare QTableView of the
// section's size, shown and painted (for the dashboard, its aggregate queries run by hand). Each line
// gives the median over a few signed-in sessions; the scale lines set the 20,000-pupil figure against the
// 2,000-pupil one of the same run. Offscreen, no display needed.
//
// In a session the director signs in (timed), then opens each section once in the sidebar's order (the
// first opening after signing in, what the "opened" lines report), comes back to the dashboard (its
// "opened again" line), and opens each section a second time (nothing changed meanwhile: the "again"
// figures, printed for the record).
//
// A third school of 20,000 pupils in 12 classes (about 1,670 pupils each, the worst case of a class) has
// sessions of its own that open "Fin d'année" alone after signing in: its line, and the longest the window
// goes without turning its event loop while it opens (the shared gap meter, against one frame at 60 Hz); then
// that pause again with the program on one core (one_core.h).
//
// On one core too, each section's longest pause as it opens, its screen left torn down included ("pause" lines,
// against a tenth of a second): over the schools of 2,000 and 20,000 pupils in classes of 50, and of 20,000 in 40
// classes of 500, a few signed-in sessions each (their median, and the longest for the record).
#include "data/repositories/user_repository.h"
#include "database/app_database.h"
#include "platform/state/state.h"
#include "presentation/providers/background_reads.h"
#include "presentation/providers/database_providers.h"
#include "presentation/screens/auth/login_screen.h"
#include "presentation/screens/shell/app_shell.h"
#include "presentation/screens/shell/nav_items.h"
#include "presentation/screens/startup/app_root.h"
#include "presentation/screens/startup/french_locale.h"
#include "presentation/theme/app_theme.h"
#include "presentation/widgets/buttons/busy_button.h"
#include "presentation/widgets/inputs/input_field.h"
#include "presentation/widgets/messages/spinner.h"
#include "presentation/widgets/messages/state_pane.h"

#include "event_loop_gaps.h"
#include "offscreen.h"
#include "one_core.h"
#include "section_school.h"

#include <sqlite3.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tav;
using tav::bench::SectionSchool;

const QSize kWindow(1280, 720);           // the application's own window
const QSize kSection(1280 - 236, 720);    // a section's room beside the sidebar
constexpr int kSessions = 9;              // signed-in sessions per school, taking turns with the floors
constexpr int kSections = kSectionCount;  // 0 "Tableau de bord" ... 13 "Paramètres"
constexpr int kPromotion = 11;            // "Fin d'année"
constexpr int kLargeClasses = 12;         // the classes of the school of large classes
constexpr int kOneCoreSessions = 5;       // sessions opening "Fin d'année" on one core
constexpr int kPauseSessions = 3;         // sessions opening every section on one core, per school
// The longest a section's opening may hold the window on one core: a slow school PC then answers within a
// tenth of a second.
constexpr double kSectionPauseLimitMs = 100;

double millis(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the event loop until `done`, at most 60 seconds.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Whether anything under `root` still shows a loading state: a turning progress ring, a state pane loading, or a
// read on the workers not yet in.
// Asked once the screen is shown: before that nothing of it is visible, a spinner it is about to show
// included, and a screen that starts loading after its first frame would count as loaded.
bool loading(const QWidget* root) {
    // What the screen reads on the workers has not come yet (a screen may show an empty list meanwhile).
    if (backgroundReadsInFlight() > 0) return true;
    for (const Spinner* s : root->findChildren<Spinner*>())
        if (s->isVisible()) return true;
    for (const StatePane* p : root->findChildren<StatePane*>())
        if (p->isVisible() && p->state() == StatePane::State::Loading) return true;
    return false;
}

// Lets what is pending run, then paints the whole widget once: the content on screen.
void paint(QWidget& widget) {
    QCoreApplication::processEvents();
    widget.repaint();
}

// ---- the application

class Session {
public:
    explicit Session(const SectionSchool& school) : Session(school.path()) {}
    explicit Session(const QString& path) {
        auto container = std::make_unique<state::Container>();
        container->overrideWith(databaseProvider, [path](state::Ref& ref) {
            return keepDatabase(ref, std::make_shared<AppDatabase>(path));
        });
        m_window.resize(kWindow);
        m_window.setCentralWidget(new AppRoot(std::move(container), &m_window));
        m_window.show();
        if (!runUntil([this] { return m_window.findChild<LoginScreen*>() && !loading(&m_window); })) fail("sign-in");
        paint(m_window);
    }

    // With `longestPause`, the longest gap between two turns of the event loop until the dashboard is loaded.
    double signIn(double* longestPause = nullptr) {
        auto* login = m_window.findChild<LoginScreen*>();
        login->usernameField().setText(QString::fromLatin1(SectionSchool::kUsername));
        login->pinField().setText(QString::fromLatin1(SectionSchool::kPin));
        const auto loaded = [this] {
            const AppShell* shell = m_window.findChild<AppShell*>();
            const QWidget* screen = shell ? shell->sectionScreen() : nullptr;
            return screen && screen->isVisible() && !loading(screen);
        };
        QElapsedTimer clock;
        clock.start();
        if (longestPause) {
            bench::EventLoopGaps gaps;
            *longestPause = gaps.measure([&] { login->signInButton().click(); }, loaded, 60000);
            if (*longestPause < 0) fail("the dashboard");
        } else {
            login->signInButton().click();
            if (!runUntil(loaded)) fail("the dashboard");
        }
        paint(m_window);
        m_shell = m_window.findChild<AppShell*>();
        return millis(clock);
    }

    // With `longestPause`, the longest gap between two turns of the event loop until the section is loaded and
    // the screen left is destroyed (its teardown is part of the switch, whenever it comes).
    double open(int section, double* longestPause = nullptr) {
        const QWidget* before = m_shell->sectionScreen();
        const QPointer<QWidget> left(const_cast<QWidget*>(before));
        const auto loaded = [&] {
            const QWidget* screen = m_shell->sectionScreen();
            return screen && screen != before && screen->isVisible() && !loading(screen);
        };
        QElapsedTimer clock;
        clock.start();
        if (longestPause) {
            bench::EventLoopGaps gaps;
            *longestPause =
                gaps.measure([&] { m_shell->selectSection(section); }, [&] { return loaded() && !left; }, 60000);
            if (*longestPause < 0) fail(navItems()[size_t(section)].label.toUtf8().constData());
        } else {
            m_shell->selectSection(section);
            if (!runUntil(loaded)) fail(navItems()[size_t(section)].label.toUtf8().constData());
        }
        // The section's own content, as the floor paints its table: the sidebar and the bars around it are
        // repainted by the event loop only where they change (the entry chosen), as on screen.
        paint(*m_shell->sectionScreen());
        return millis(clock);
    }

    ~Session() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "bench_sections: %s never finished loading\n", what);
        std::exit(1);
    }

    QMainWindow m_window;
    AppShell* m_shell = nullptr;
};

// ---- the floors

class Rows : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto& row = m_rows[size_t(index.row())];
        return size_t(index.column()) < row.size() ? row[size_t(index.column())] : QVariant();
    }

    // Appends the rows of one statement, its ?1, ?2 ... bound in order.
    void read(sqlite3* db, const char* sql, const std::vector<QVariant>& args = {}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n%s\n", sqlite3_errmsg(db), sql);
            std::exit(1);
        }
        for (size_t i = 0; i < args.size(); ++i) {
            const int at = int(i) + 1;
            if (args[i].typeId() == QMetaType::QString) {
                const QByteArray utf8 = args[i].toString().toUtf8();
                sqlite3_bind_text(stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, at, args[i].toLongLong());
            }
        }
        const int columns = sqlite3_column_count(stmt);
        m_columns = std::max(m_columns, columns);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<QVariant> row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        row[size_t(c)] = qint64(sqlite3_column_int64(stmt, c));
                        break;
                    case SQLITE_FLOAT:
                        row[size_t(c)] = sqlite3_column_double(stmt, c);
                        break;
                    case SQLITE_TEXT:
                        row[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                           sqlite3_column_bytes(stmt, c));
                        break;
                    default:
                        break;
                }
            }
            m_rows.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
    }

    QVariant first() const { return m_rows.empty() || m_rows.front().empty() ? QVariant() : m_rows.front().front(); }

private:
    std::vector<std::vector<QVariant>> m_rows;
    int m_columns = 1;
};

// What the floors of one school bind: its year, today, this month, the six months of the chart.
struct Moments {
    QString year;
    qint64 today = 0;  // local midnight
    qint64 monthStart = 0;
    qint64 monthEnd = 0;
    std::vector<std::pair<qint64, qint64>> trend;
};

Moments momentsOf(const SectionSchool& school) {
    Moments m{.year = school.year()};
    const QDate today = QDate::currentDate();
    m.today = today.startOfDay().toSecsSinceEpoch();
    const QDate first(today.year(), today.month(), 1);
    m.monthStart = first.startOfDay().toSecsSinceEpoch();
    m.monthEnd = QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59)).toSecsSinceEpoch();
    for (int back = 5; back >= 0; --back) {
        const QDate start = first.addMonths(-back);
        m.trend.emplace_back(start.startOfDay().toSecsSinceEpoch(),
                             QDateTime(start.addMonths(1).addDays(-1), QTime(23, 59, 59)).toSecsSinceEpoch());
    }
    return m;
}

// The dashboard's figures, cards and lists.
void dashboardFloor(Rows& rows, sqlite3* db, const Moments& m) {
    rows.read(db, "SELECT name, type, city, matricule, logo, academic_year FROM school_config_table;");
    rows.read(db,
              "SELECT SUM(status NOT IN ('parti', 'diplome', 'suspendu')), SUM(upper(gender) <> 'F'), "
              "SUM(upper(gender) = 'F') FROM students_table WHERE academic_year = ?1;",
              {m.year});
    rows.read(db, "SELECT COUNT(*) FROM classes_table WHERE academic_year = ?1;", {m.year});
    rows.read(db, "SELECT TOTAL(amount) FROM payments_table WHERE academic_year = ?1 AND paid_at BETWEEN ?2 AND ?3;",
              {m.year, m.monthStart, m.monthEnd});
    rows.read(db, "SELECT TOTAL(salary) FROM teachers_table WHERE is_active = 1 AND contract = 'permanent';");
    for (const char* table : {"payments_table", "expenses_table"}) {
        const QString sql = QStringLiteral(
                                "SELECT CASE WHEN paid_at <= ?3 THEN 0 WHEN paid_at <= ?4 THEN 1 WHEN paid_at <= ?5 "
                                "THEN 2 WHEN paid_at <= ?6 THEN 3 WHEN paid_at <= ?7 THEN 4 ELSE 5 END AS month, "
                                "TOTAL(amount) FROM %1 WHERE academic_year = ?1 AND paid_at BETWEEN ?2 AND ?8 "
                                "GROUP BY month;")
                                .arg(QLatin1String(table));
        rows.read(db, sql.toUtf8().constData(),
                  {m.year, m.trend[0].first, m.trend[0].second, m.trend[1].second, m.trend[2].second, m.trend[3].second,
                   m.trend[4].second, m.trend[5].second});
    }
    rows.read(db,
              "SELECT s.first_name || ' ' || s.last_name, a.status FROM attendance_table a LEFT JOIN students_table s "
              "ON s.id = a.student_id AND s.academic_year = ?1 WHERE a.date = ?2 AND a.academic_year = ?1 "
              "AND a.status IN ('absent', 'excuse');",
              {m.year, m.today});
    rows.read(db,
              "SELECT s.first_name || ' ' || s.last_name, s.gender, s.matricule, c.name, s.enrollment_date "
              "FROM students_table s LEFT JOIN classes_table c ON c.id = s.class_id WHERE s.academic_year = ?1 "
              "ORDER BY s.enrollment_date DESC LIMIT 6;",
              {m.year});
    rows.read(db,
              "SELECT s.first_name || ' ' || s.last_name, s.matricule, p.type, p.month, p.amount FROM payments_table p "
              "LEFT JOIN students_table s ON s.id = p.student_id AND s.academic_year = ?1 WHERE p.academic_year = ?1 "
              "ORDER BY p.paid_at DESC LIMIT 6;",
              {m.year});
    rows.read(db,
              "SELECT coalesce(payee, label), month, paid_at, amount FROM expenses_table WHERE academic_year = ?1 "
              "AND category = 'salaire' ORDER BY paid_at DESC LIMIT 6;",
              {m.year});
}

QString firstClass(sqlite3* db, const Moments& m) {
    Rows rows;
    rows.read(db, "SELECT id FROM classes_table WHERE academic_year = ?1 ORDER BY name LIMIT 1;", {m.year});
    return rows.first().toString();
}

// A class's enrolled pupils in name order, with `columns` of each.
void classPupilsFloor(Rows& rows, sqlite3* db, const Moments& m, const QString& classId) {
    rows.read(db,
              "SELECT first_name || ' ' || last_name, gender FROM students_table WHERE class_id = ?1 AND "
              "academic_year = ?2 AND status = 'inscrit' ORDER BY last_name, first_name;",
              {classId, m.year});
}

void classListFloor(Rows& rows, sqlite3* db, const Moments& m) {
    rows.read(db, "SELECT id, name FROM classes_table WHERE academic_year = ?1 ORDER BY name;", {m.year});
}

// What section `section` shows, read by hand.
void sectionFloor(int section, Rows& rows, sqlite3* db, const Moments& m) {
    switch (section) {
        case 0:
            dashboardFloor(rows, db, m);
            return;
        case 1:  // the year's pupils with their class
            classListFloor(rows, db, m);
            rows.read(db,
                      "SELECT s.first_name || ' ' || s.last_name, s.birth_date, s.matricule, c.name, s.gender, "
                      "s.status FROM students_table s LEFT JOIN classes_table c ON c.id = s.class_id "
                      "WHERE s.academic_year = ?1 ORDER BY s.last_name, s.first_name;",
                      {m.year});
            return;
        case 2:  // the classes with their head teacher and head count
            rows.read(db,
                      "SELECT c.name, c.cycle, c.level, t.first_name || ' ' || t.last_name, "
                      "(SELECT COUNT(*) FROM students_table s WHERE s.class_id = c.id AND s.status = 'inscrit'), "
                      "c.max_students, c.monthly_fee FROM classes_table c LEFT JOIN teachers_table t "
                      "ON t.id = c.main_teacher WHERE c.academic_year = ?1 ORDER BY c.name;",
                      {m.year});
            return;
        case 3:  // the staff with their load, and the payroll
            rows.read(db, "SELECT TOTAL(salary) FROM teachers_table WHERE is_active = 1 AND contract = 'permanent';");
            rows.read(db,
                      "SELECT t.first_name || ' ' || t.last_name, t.role, t.contract, t.phone, t.salary, "
                      "(SELECT COUNT(*) FROM subjects_table b WHERE b.teacher = t.id), "
                      "(SELECT COUNT(*) FROM students_table s WHERE s.status = 'inscrit' AND s.class_id IN "
                      "(SELECT id FROM classes_table WHERE main_teacher = t.id AND academic_year = ?1 UNION "
                      "SELECT class_id FROM subjects_table WHERE teacher = t.id)) "
                      "FROM teachers_table t WHERE t.is_active = 1 ORDER BY t.last_name;",
                      {m.year});
            return;
        case 4: {  // the first class's first subject: each pupil's devoir and composition
            classListFloor(rows, db, m);
            const QString classId = firstClass(db, m);
            rows.read(db,
                      "SELECT id, name, coefficient FROM subjects_table WHERE class_id = ?1 ORDER BY position, name;",
                      {classId});
            Rows first;
            first.read(db, "SELECT id FROM subjects_table WHERE class_id = ?1 ORDER BY position, name LIMIT 1;",
                       {classId});
            rows.read(db,
                      "SELECT s.first_name || ' ' || s.last_name, d.score, c.score FROM students_table s "
                      "LEFT JOIN grades_table d ON d.student_id = s.id AND d.subject_id = ?3 AND d.term = 1 "
                      "AND d.type = 'devoir' LEFT JOIN grades_table c ON c.student_id = s.id AND c.subject_id = ?3 "
                      "AND c.term = 1 AND c.type = 'composition' WHERE s.class_id = ?1 AND s.academic_year = ?2 "
                      "AND s.status = 'inscrit' ORDER BY s.last_name, s.first_name;",
                      {classId, m.year, first.first()});
            return;
        }
        case 5: {  // the first class's week
            classListFloor(rows, db, m);
            rows.read(db, "SELECT first_name || ' ' || last_name FROM teachers_table WHERE is_active = 1;");
            rows.read(db,
                      "SELECT l.weekday, l.start_minutes, l.end_minutes, b.name, t.last_name, l.room "
                      "FROM timetable_table l LEFT JOIN subjects_table b ON b.id = l.subject_id LEFT JOIN "
                      "teachers_table t ON t.id = l.teacher_id WHERE l.class_id = ?1 AND l.academic_year = ?2 "
                      "ORDER BY l.weekday, l.start_minutes;",
                      {firstClass(db, m), m.year});
            return;
        }
        case 6:  // the month's cash-in, every pupil, and what is left to pay for the first page of them
            rows.read(
                db, "SELECT TOTAL(amount) FROM payments_table WHERE academic_year = ?1 AND paid_at BETWEEN ?2 AND ?3;",
                {m.year, m.monthStart, m.monthEnd});
            rows.read(db,
                      "SELECT s.id, s.first_name || ' ' || s.last_name, s.matricule, c.name, s.scholarship_percent "
                      "FROM students_table s LEFT JOIN classes_table c ON c.id = s.class_id "
                      "WHERE s.academic_year = ?1 ORDER BY s.last_name, s.first_name;",
                      {m.year});
            // The list draws the balances of the rows it shows, a page of 40 at a time.
            rows.read(db, R"(
                WITH page AS (
                    SELECT id FROM students_table WHERE academic_year = ?1 ORDER BY last_name, first_name LIMIT 40),
                paid AS (
                    SELECT student_id,
                           SUM(CASE WHEN type = 'inscription' THEN amount ELSE 0 END) AS registration,
                           SUM(CASE WHEN type = 'mensualite' THEN amount ELSE 0 END) AS monthly,
                           SUM(CASE WHEN type IN ('cantine', 'transport') THEN amount ELSE 0 END) AS services,
                           GROUP_CONCAT(DISTINCT CASE WHEN type = 'mensualite' THEN month END) AS months
                    FROM payments_table WHERE academic_year = ?1 AND student_id IN page GROUP BY student_id),
                fees AS (
                    SELECT b.student_id, SUM((v.monthly_fee * (100 - b.discount_percent) + 50) / 100) AS fee
                    FROM subscriptions_table b JOIN services_table v ON v.id = b.service_id
                    WHERE b.status = 'actif' AND v.academic_year = ?1 AND b.student_id IN page GROUP BY b.student_id)
                SELECT s.id, (c.registration_fee * (100 - s.scholarship_percent) + 50) / 100
                       + 9 * ((c.monthly_fee * (100 - s.scholarship_percent) + 50) / 100) + 9 * IFNULL(f.fee, 0)
                       - IFNULL(p.registration, 0) - IFNULL(p.monthly, 0) - IFNULL(p.services, 0), p.months
                FROM students_table s
                LEFT JOIN classes_table c ON c.id = s.class_id
                LEFT JOIN paid p ON p.student_id = s.id
                LEFT JOIN fees f ON f.student_id = s.id
                WHERE s.id IN page;)",
                      {m.year});
            return;
        case 7:  // the month's and the year's income and expenses, the breakdown, the year's expenses
            for (const auto& [from, to] : {std::pair(m.monthStart, m.monthEnd), std::pair(qint64(0), m.monthEnd)}) {
                rows.read(db,
                          "SELECT TOTAL(amount) FROM payments_table WHERE academic_year = ?1 AND paid_at BETWEEN ?2 "
                          "AND ?3;",
                          {m.year, from, to});
                rows.read(db,
                          "SELECT category, TOTAL(amount) FROM expenses_table WHERE academic_year = ?1 AND paid_at "
                          "BETWEEN ?2 AND ?3 GROUP BY category;",
                          {m.year, from, to});
            }
            rows.read(db,
                      "SELECT paid_at, label, category, payee, method, amount FROM expenses_table "
                      "WHERE academic_year = ?1 ORDER BY paid_at DESC;",
                      {m.year});
            return;
        case 8:  // the canteen formulas with their occupancy, the expected revenue
            rows.read(db,
                      "SELECT TOTAL((v.monthly_fee * (100 - b.discount_percent) + 50) / 100) FROM subscriptions_table "
                      "b JOIN services_table v ON v.id = b.service_id WHERE b.status = 'actif' AND "
                      "v.academic_year = ?1 AND v.is_active = 1;",
                      {m.year});
            rows.read(db,
                      "SELECT v.name, v.monthly_fee, v.registration_fee, v.capacity, t.first_name || ' ' || "
                      "t.last_name, (SELECT COUNT(*) FROM subscriptions_table b WHERE b.service_id = v.id AND "
                      "b.status <> 'termine') FROM services_table v LEFT JOIN teachers_table t ON t.id = "
                      "v.supervisor_id WHERE v.academic_year = ?1 AND v.is_active = 1 AND v.type = 'cantine' "
                      "ORDER BY v.name;",
                      {m.year});
            return;
        case 9: {  // the first class's roll call of today, each pupil's absences of the year
            classListFloor(rows, db, m);
            const QString classId = firstClass(db, m);
            rows.read(db,
                      "SELECT s.first_name || ' ' || s.last_name, s.gender, a.status, (SELECT COUNT(*) FROM "
                      "attendance_table x WHERE x.student_id = s.id AND x.academic_year = ?2 AND x.status = 'absent') "
                      "FROM students_table s LEFT JOIN attendance_table a ON a.student_id = s.id AND a.class_id = ?1 "
                      "AND a.date = ?3 WHERE s.class_id = ?1 AND s.academic_year = ?2 AND s.status = 'inscrit' "
                      "ORDER BY s.last_name, s.first_name;",
                      {classId, m.year, m.today});
            return;
        }
        case 10:  // the first class's pupils (the ranking waits for "Calculer les moyennes")
            classListFloor(rows, db, m);
            classPupilsFloor(rows, db, m, firstClass(db, m));
            return;
        case 11: {  // the first class's pupils with their annual average and stored decisions
            classListFloor(rows, db, m);
            const QString classId = firstClass(db, m);
            rows.read(db, "SELECT * FROM promotions_table WHERE academic_year = ?1 AND from_class_id = ?2;",
                      {m.year, classId});
            rows.read(db, R"(
                WITH marks AS (
                    SELECT g.student_id, g.subject_id, b.coefficient,
                           SUM(g.score / g.out_of * 20 * (CASE g.type WHEN 'composition' THEN 2 ELSE 1 END))
                           / SUM(CASE g.type WHEN 'composition' THEN 2 ELSE 1 END) AS average
                    FROM grades_table g JOIN subjects_table b ON b.id = g.subject_id
                    WHERE b.class_id = ?1 AND g.academic_year = ?2 GROUP BY g.student_id, g.subject_id, g.term)
                SELECT s.first_name || ' ' || s.last_name, SUM(m.average * m.coefficient) / SUM(m.coefficient)
                FROM students_table s LEFT JOIN marks m ON m.student_id = s.id
                WHERE s.class_id = ?1 AND s.academic_year = ?2 AND s.status = 'inscrit'
                GROUP BY s.id ORDER BY s.last_name, s.first_name;)",
                      {classId, m.year});
            return;
        }
        case 12:  // the guardians with their code of the year
            rows.read(db,
                      "SELECT p.first_name || ' ' || p.last_name, p.phone, p.relationship, a.expires_at, a.revoked "
                      "FROM parents_table p LEFT JOIN access_codes_table a ON a.target_id = p.id AND "
                      "a.academic_year = ?1 ORDER BY p.last_name, p.first_name;",
                      {m.year});
            return;
        case 13:  // the director's own account
            rows.read(db,
                      "SELECT first_name, last_name, username, role, phone, last_login_at FROM users_table "
                      "WHERE id = 'usr_directeur';");
            return;
        default:
            return;
    }
}

// Reads `read`'s rows into a bare table of the section's size, shows and paints it.
double floorOf(const std::function<void(Rows&)>& read) {
    QElapsedTimer clock;
    clock.start();
    Rows rows;
    read(rows);
    QTableView view;
    view.setModel(&rows);
    view.resize(kSection);
    view.show();
    paint(view);
    const double taken = millis(clock);
    view.hide();
    return taken;
}

// The sign-in's own work by hand: the account by its name, its PIN checked, the sign-in time written.
void signInFloor(Rows& rows, sqlite3* db) {
    rows.read(db, "SELECT id, pin_hash, role, first_name, last_name FROM users_table WHERE username = ?1;",
              {QString::fromLatin1(SectionSchool::kUsername)});
    if (UserRepository::hashPin(QString::fromLatin1(SectionSchool::kPin)) == QString()) std::exit(1);
    rows.read(db, "UPDATE users_table SET last_login_at = ?1 WHERE id = 'usr_directeur';",
              {QDateTime::currentSecsSinceEpoch()});
}

// ---- the figures

using Samples = std::map<std::string, std::vector<double>>;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

std::string key(const char* what, int pupils, int section = -1) {
    return std::string(what) + "/" + std::to_string(pupils) + "/" + std::to_string(section);
}

std::string thousands(int n) {
    std::string digits = std::to_string(n);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

std::string sectionLabel(int section) {
    return navItems()[size_t(section)].label.toStdString();
}

void oneSession(const SectionSchool& school, Samples& samples) {
    Session session(school);
    const int n = school.pupils();
    samples[key("signin", n)].push_back(session.signIn());
    for (int s = 1; s < kSections; ++s) samples[key("open", n, s)].push_back(session.open(s));
    samples[key("open", n, 0)].push_back(session.open(0));
    for (int s = 1; s < kSections; ++s) samples[key("again", n, s)].push_back(session.open(s));
}

// A session's longest pause while "Fin d'année" opens.
double largeClassPause(const QString& path) {
    Session session(path);
    session.signIn();
    double pause = 0;
    session.open(kPromotion, &pause);
    return pause;
}

// Two sessions: one times the opening as the other lines do, the other measures its pauses (the meter's timer
// wakes the loop every millisecond, and the loop looks for a loading state at every turn, which would weigh
// on the time).
void largeClassSessions(const SectionSchool& school, Samples& samples) {
    {
        Session session(school);
        session.signIn();
        samples[key("large-open", school.pupils(), kPromotion)].push_back(session.open(kPromotion));
    }
    samples[key("large-pause", school.pupils(), kPromotion)].push_back(largeClassPause(school.path()));
}

// On one core: in a signed-in session, the longest pause of the window while the director signs in, then
// while each section opens in the sidebar's order and the dashboard again, the screen left torn down included.
void pauseSession(const QString& path, int pupils, int classes, Samples& samples) {
    Session session(path);
    const std::string school = std::to_string(pupils) + "/" + std::to_string(classes);
    double pause = 0;
    session.signIn(&pause);
    samples["pause-signin/" + school].push_back(pause);
    for (int s = 1; s < kSections; ++s) {
        session.open(s, &pause);
        samples["pause/" + school + "/" + std::to_string(s)].push_back(pause);
    }
    session.open(0, &pause);
    samples["pause/" + school + "/0"].push_back(pause);
}

void pauseLines(int pupils, int classes, Samples& samples) {
    const std::string school = std::to_string(pupils) + "/" + std::to_string(classes);
    const std::string size = thousands(pupils) + " pupils in " + std::to_string(classes) + " classes, on one core";
    const auto line = [&](const std::string& what, const std::vector<double>& pauses) {
        char longest[64];
        std::snprintf(longest, sizeof longest, "; the longest of the %zu sessions %.1f ms", pauses.size(),
                      *std::max_element(pauses.begin(), pauses.end()));
        bench::printPause(what + " pause at " + size, median(pauses), longest, kSectionPauseLimitMs);
    };
    line("Sign-in to the dashboard", samples["pause-signin/" + school]);
    line("\"Tableau de bord\" again", samples["pause/" + school + "/0"]);
    for (int s = 1; s < kSections; ++s)
        line("\"" + sectionLabel(s) + "\"", samples["pause/" + school + "/" + std::to_string(s)]);
}

// Each session's longest pause while "Fin d'année" opens over the school of large classes: their median, as
// the other lines give, and the longest of all for the record.
void largeClassPauseLine(int pupils, const std::vector<double>& pauses, bool oneCore) {
    char longest[64];
    std::snprintf(longest, sizeof longest, "; the longest of the %zu sessions %.1f ms", pauses.size(),
                  *std::max_element(pauses.begin(), pauses.end()));
    bench::printPause("Longest pause of the window while \"" + sectionLabel(kPromotion) + "\" opens, " +
                          thousands(pupils) + " pupils in " + std::to_string(kLargeClasses) + " classes" +
                          bench::onOneCore(oneCore),
                      median(pauses), longest);
}

void largeClassFloor(const SectionSchool& school, sqlite3* db, Samples& samples) {
    const Moments m = momentsOf(school);
    samples[key("large-floor", school.pupils(), kPromotion)].push_back(
        floorOf([&](Rows& rows) { sectionFloor(kPromotion, rows, db, m); }));
}

void floors(const SectionSchool& school, sqlite3* db, Samples& samples) {
    const Moments m = momentsOf(school);
    const int n = school.pupils();
    samples[key("signin-floor", n)].push_back(floorOf([&](Rows& rows) {
        signInFloor(rows, db);
        dashboardFloor(rows, db, m);
    }));
    for (int s = 0; s < kSections; ++s)
        samples[key("floor", n, s)].push_back(floorOf([&](Rows& rows) { sectionFloor(s, rows, db, m); }));
}

void ratioLine(const std::string& what, double measured, double floor, const char* target) {
    std::printf("%s: %.2f ms, floor %.2f ms, ratio %.2fx %s\n", what.c_str(), measured, floor,
                floor > 0 ? measured / floor : 0.0, target);
}

void scaleLine(const std::string& what, double large, double small, const char* target) {
    std::printf("%s, 20,000 against 2,000 pupils: %.2f ms against %.2f ms, ratio %.2fx %s\n", what.c_str(), large,
                small, small > 0 ? large / small : 0.0, target);
}

// The offscreen platform says at every dialog and menu that it cannot place it: noise in the figures.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietPlatform);
    tav::bench::useOffscreenPlatform();
    QStringList given;
    const bool oneCore = bench::isOneCoreRun(argc, argv, &given);
    QApplication app(argc, argv);
    installFrenchLocale();
    AppTheme::apply(app);
    if (oneCore) {
        // "Fin d'année" alone, over the school of large classes of the run that started this one: a first
        // session pays Qt's first-use costs.
        largeClassPause(given.value(0));
        std::vector<double> pauses;
        for (int session = 0; session < kOneCoreSessions; ++session) pauses.push_back(largeClassPause(given.value(0)));
        largeClassPauseLine(given.value(1).toInt(), pauses, true);
        // Every section over the schools that follow (path, pupils, classes), after a first session that pays
        // Qt's first-use costs.
        Samples warm;
        if (given.size() >= 5) pauseSession(given.value(2), given.value(3).toInt(), given.value(4).toInt(), warm);
        for (qsizetype at = 2; at + 2 < given.size(); at += 3) {
            Samples samples;
            const int pupils = given.value(at + 1).toInt();
            const int classes = given.value(at + 2).toInt();
            for (int session = 0; session < kPauseSessions; ++session)
                pauseSession(given.value(at), pupils, classes, samples);
            pauseLines(pupils, classes, samples);
        }
        return 0;
    }

    QElapsedTimer total;
    total.start();
    std::vector<std::unique_ptr<SectionSchool>> schools;
    std::vector<sqlite3*> connections;
    for (const int pupils : {2000, 20000}) {
        schools.push_back(std::make_unique<SectionSchool>(pupils));
        sqlite3* db = nullptr;
        sqlite3_open_v2(schools.back()->path().toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        connections.push_back(db);
    }
    const SectionSchool largeClasses(20000, QString(), kLargeClasses);
    sqlite3* largeClassesDb = nullptr;
    sqlite3_open_v2(largeClasses.path().toUtf8().constData(), &largeClassesDb,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::printf("Schools of 2,000 and 20,000 pupils, and of 20,000 in %d classes, generated in %.1f s\n", kLargeClasses,
                double(total.elapsed()) / 1000);

    // A first session over the small school and a floor per school: the files in the cache, Qt's own
    // first-use costs paid (a session over the large one would only lengthen the run).
    Samples warmUp;
    oneSession(*schools.front(), warmUp);
    for (size_t i = 0; i < schools.size(); ++i) floors(*schools[i], connections[i], warmUp);
    largeClassFloor(largeClasses, largeClassesDb, warmUp);
    // Sessions and floors take turns, so that a machine busy with something else weighs on both alike.
    Samples samples;
    for (int round = 0; round < kSessions; ++round) {
        for (size_t i = 0; i < schools.size(); ++i) {
            oneSession(*schools[i], samples);
            floors(*schools[i], connections[i], samples);
        }
        largeClassSessions(largeClasses, samples);
        largeClassFloor(largeClasses, largeClassesDb, samples);
    }

    for (const auto& school : schools) {
        const int n = school->pupils();
        const std::string size = thousands(n) + " pupils";
        ratioLine("Sign-in to the dashboard painted, " + size, median(samples[key("signin", n)]),
                  median(samples[key("signin-floor", n)]), "(target <= 2x)");
        ratioLine("\"Tableau de bord\" opened again, " + size, median(samples[key("open", n, 0)]),
                  median(samples[key("floor", n, 0)]), "(target <= 2x)");
        for (int s = 1; s < kSections; ++s)
            ratioLine("\"" + sectionLabel(s) + "\" opened, " + size, median(samples[key("open", n, s)]),
                      median(samples[key("floor", n, s)]), "(target <= 2x)");
    }
    {
        const int n = largeClasses.pupils();
        const std::string what = "\"" + sectionLabel(kPromotion) + "\" opened, " + thousands(n) + " pupils in " +
                                 std::to_string(kLargeClasses) + " classes";
        ratioLine(what, median(samples[key("large-open", n, kPromotion)]),
                  median(samples[key("large-floor", n, kPromotion)]), "(target <= 2x)");
        largeClassPauseLine(n, samples[key("large-pause", n, kPromotion)], false);
    }
    scaleLine("Sign-in to the dashboard painted", median(samples[key("signin", 20000)]),
              median(samples[key("signin", 2000)]), "(target <= 1.5x)");
    scaleLine("\"Tableau de bord\" opened again", median(samples[key("open", 20000, 0)]),
              median(samples[key("open", 2000, 0)]), "(target <= 1.5x)");
    for (int s = 1; s < kSections; ++s)
        scaleLine("\"" + sectionLabel(s) + "\" opened", median(samples[key("open", 20000, s)]),
                  median(samples[key("open", 2000, s)]), "(target <= 5x)");
    for (const auto& school : schools) {
        const int n = school->pupils();
        std::printf("For the record, each section opened a second time with nothing changed, %s pupils:",
                    thousands(n).c_str());
        for (int s = 1; s < kSections; ++s)
            std::printf(" %s %.1f ms%s", sectionLabel(s).c_str(), median(samples[key("again", n, s)]),
                        s + 1 < kSections ? "," : "\n");
    }
    for (sqlite3* db : connections) sqlite3_close(db);
    sqlite3_close(largeClassesDb);
    // The seeded school's shape at 20,000: 40 classes of 500, for the pauses on one core.
    const SectionSchool fewClasses(20000, QString(), 40);
    QStringList pauseSchools{largeClasses.path(), QString::number(largeClasses.pupils())};
    for (const SectionSchool* school : {static_cast<const SectionSchool*>(schools.front().get()),
                                        static_cast<const SectionSchool*>(schools.back().get()), &fewClasses})
        pauseSchools << school->path() << QString::number(school->pupils()) << QString::number(school->classes());
    const bool measured = bench::measureOnOneCore(pauseSchools);
    std::printf("bench_sections ran in %.1f s\n", double(total.elapsed()) / 1000);
    return measured ? 0 : 1;
}
