/*
 * Creates a school's database file for the benchmarks. AppDatabase lays down the schema, then a
 * plain SQLite connection fills it in one transaction. Each table is filled by INSERT ... SELECT
 * statements over a temporary number table, seq, joined with temporary lists of names, months and
 * school days. Every value is derived from row numbers by modular arithmetic, so the same sizes
 * give the same rows apart from the times taken from today's date and clock. Any failing statement
 * ends the process through fail().
 */
#include "section_school.h"

#include "data/repositories/user_repository.h"
#include "database/app_database.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace tav::bench {

// The director's sign-in. The username is stored as it is, and the PIN only as the result of
// UserRepository::hashPin.
const char* const SectionSchool::kUsername = "directeur";
const char* const SectionSchool::kPin = "1234";

namespace {

// Never returns: the process exits after printing SQLite's message, so generate() has no error
// path for callers to handle.
void fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "school generation, %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
}

// Runs one statement with its ?1, ?2 ... bound to whole numbers and texts, in order.
struct Arg {
    enum { Integer, Text } kind;
    qint64 integer = 0;
    QByteArray text;
    // These constructors are implicit so that a braced list such as {pupils, classes} becomes the
    // argument list. Texts are held as UTF-8 bytes.
    Arg(qint64 v) : kind(Integer), integer(v) {}             // NOLINT(google-explicit-constructor)
    Arg(int v) : kind(Integer), integer(v) {}                // NOLINT(google-explicit-constructor)
    Arg(const QString& v) : kind(Text), text(v.toUtf8()) {}  // NOLINT(google-explicit-constructor)
};

void run(sqlite3* db, const char* sql, const std::vector<Arg>& args = {}) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(db, sql);
    // ?1 takes args[0], ?2 takes args[1], and so on. SQLITE_TRANSIENT makes SQLite copy each text
    // before the call returns.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int at = int(i) + 1;
        if (args[i].kind == Arg::Integer)
            sqlite3_bind_int64(stmt, at, args[i].integer);
        else
            sqlite3_bind_text(stmt, at, args[i].text.constData(), int(args[i].text.size()), SQLITE_TRANSIENT);
    }
    int rc;
    // Any rows a statement returns are stepped past and dropped, and only SQLITE_DONE counts as
    // success.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(db, sql);
    sqlite3_finalize(stmt);
}

// A temporary table `name(i, v)` holding the texts at 0, 1, 2 ...
void textList(sqlite3* db, const char* name, const QStringList& values) {
    // generate() reads a list as (SELECT v FROM name WHERE i = n % size), so each modulus there
    // must equal its list's length: 15 boys, 13 girls, 41 last names, 10 levels and 8 subjects. A
    // wrong modulus selects no row and yields NULL.
    run(db, QStringLiteral("CREATE TEMP TABLE %1 (i INTEGER PRIMARY KEY, v TEXT);").arg(QLatin1String(name)).toUtf8());
    const QByteArray insert = QStringLiteral("INSERT INTO %1 VALUES (?1, ?2);").arg(QLatin1String(name)).toUtf8();
    for (int i = 0; i < values.size(); ++i) run(db, insert.constData(), {i, values[i]});
}

// Local date and time as seconds since the epoch, the form every time column here is written in.
qint64 secondsAt(const QDate& day, int hour = 0, int minute = 0) {
    return QDateTime(day, QTime(hour, minute)).toSecsSinceEpoch();
}

const QStringList kBoys = {
    QStringLiteral("Mamadou"),        QStringLiteral("Ousmane"),      QStringLiteral("Cheikh Ahmadou Bamba"),
    QStringLiteral("Ibrahima"),       QStringLiteral("Abdoulaye"),    QStringLiteral("Boubacar"),
    QStringLiteral("Moussa"),         QStringLiteral("Amadou"),       QStringLiteral("Jean-Baptiste"),
    QStringLiteral("Élhadji Malick"), QStringLiteral("Séydina Issa"), QStringLiteral("Jérôme"),
    QStringLiteral("Babacar"),        QStringLiteral("Pape Modou"),   QStringLiteral("Noël"),
};
const QStringList kGirls = {
    QStringLiteral("Aïssatou"),
    QStringLiteral("Fatoumata Binetou"),
    QStringLiteral("Ndèye Khadidiatou"),
    QStringLiteral("Mariama"),
    QStringLiteral("Seynabou"),
    QStringLiteral("Marie-Thérèse"),
    QStringLiteral("Hélène"),
    QStringLiteral("Anaïs"),
    QStringLiteral("Gaëlle"),
    QStringLiteral("Khady"),
    QStringLiteral("Adja Maïmouna"),
    QStringLiteral("Françoise Évelyne"),
    QStringLiteral("Rokhaya"),
};
const QStringList kLastNames = {
    QStringLiteral("Diallo"),   QStringLiteral("Ndiaye"),  QStringLiteral("Sow"),
    QStringLiteral("Fall"),     QStringLiteral("Diop"),    QStringLiteral("Ba"),
    QStringLiteral("Camara"),   QStringLiteral("Cissé"),   QStringLiteral("Sène"),
    QStringLiteral("Guèye"),    QStringLiteral("Mbaye"),   QStringLiteral("Thiam"),
    QStringLiteral("Faye"),     QStringLiteral("Niang"),   QStringLiteral("Kâ"),
    QStringLiteral("Sarr"),     QStringLiteral("Touré"),   QStringLiteral("Mbaye-Diédhiou"),
    QStringLiteral("Badji"),    QStringLiteral("Mendy"),   QStringLiteral("Gomis"),
    QStringLiteral("Sagna"),    QStringLiteral("N'Diaye"), QStringLiteral("Coly"),
    QStringLiteral("Dièye"),    QStringLiteral("Sy"),      QStringLiteral("Wade"),
    QStringLiteral("Lô"),       QStringLiteral("Seck"),    QStringLiteral("Kane"),
    QStringLiteral("Bâ-Thiaw"), QStringLiteral("Dramé"),   QStringLiteral("Konaté"),
    QStringLiteral("Sané"),     QStringLiteral("Tall"),    QStringLiteral("Goudiaby"),
    QStringLiteral("Manga"),    QStringLiteral("Preira"),  QStringLiteral("Da Silva"),
    QStringLiteral("Faty"),     QStringLiteral("Dabo"),
};
const QStringList kLevels = {QStringLiteral("CI"),  QStringLiteral("CP"),  QStringLiteral("CE1"), QStringLiteral("CE2"),
                             QStringLiteral("CM1"), QStringLiteral("CM2"), QStringLiteral("6e"),  QStringLiteral("5e"),
                             QStringLiteral("4e"),  QStringLiteral("3e")};
const QStringList kSubjects = {QStringLiteral("Français"),
                               QStringLiteral("Mathématiques"),
                               QStringLiteral("Histoire-Géographie"),
                               QStringLiteral("Sciences de la Vie et de la Terre"),
                               QStringLiteral("Anglais"),
                               QStringLiteral("Éducation civique"),
                               QStringLiteral("Éducation physique et sportive"),
                               QStringLiteral("Arts plastiques")};
// Index 0 is empty so that a month number from 1 to 12 picks its own name.
const QStringList kMonths = {QString(),
                             QStringLiteral("Janvier"),
                             QStringLiteral("Février"),
                             QStringLiteral("Mars"),
                             QStringLiteral("Avril"),
                             QStringLiteral("Mai"),
                             QStringLiteral("Juin"),
                             QStringLiteral("Juillet"),
                             QStringLiteral("Août"),
                             QStringLiteral("Septembre"),
                             QStringLiteral("Octobre"),
                             QStringLiteral("Novembre"),
                             QStringLiteral("Décembre")};

// Fills every table for the given sizes and academic year. The database must already hold the
// schema.
void generate(sqlite3* db, int pupils, int classes, const QString& year) {
    const QDate today = QDate::currentDate();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The year text's first four characters, read as the starting year.
    const int firstYear = year.left(4).toInt();
    // There is one teacher per class, with ens_n heading cls_n, plus 12 administrative staff.
    // Parents number 70% of pupils, so 60 pupils give 42.
    const int staff = classes + 12;
    const int parents = pupils * 7 / 10;

    // Every insert until COMMIT runs in this one transaction. seq holds rows 0 to pupils - 1 with
    // class_index = n × classes / pupils, so 100 pupils in 4 classes put 0–24 in class 0 and 25–49
    // in class 1. Staff, classes, parents and services also select from seq with n < count, so
    // none of them can have more rows than there are pupils.
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "begin");
    // Each number with the class its pupil goes in: the pupils shared evenly, in order.
    run(db,
        "CREATE TEMP TABLE seq AS WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n + 1 < ?1) "
        "SELECT n, n * ?2 / ?1 AS class_index FROM s;",
        {pupils, classes});
    // Lists are loaded at indices 0 upward, in the order written above.
    textList(db, "boys", kBoys);
    textList(db, "girls", kGirls);
    textList(db, "last_names", kLastNames);
    textList(db, "levels", kLevels);
    textList(db, "subject_names", kSubjects);
    textList(db, "month_names", kMonths);

    // The school months from October up to this one, with a day of each for payments and salaries.
    run(db, "CREATE TEMP TABLE school_months (month INTEGER, first_second INTEGER, pay_second INTEGER);");
    // Months run from 1 October of the starting year up to today. Pay day is the 25th, or today
    // when that is earlier. On a September day October has not come, so the table stays empty and
    // no monthly fee or salary rows are written.
    for (QDate first(firstYear, 10, 1); first <= today; first = first.addMonths(1)) {
        const QDate payDay = qMin(first.addDays(24), today);
        run(db, "INSERT INTO school_months VALUES (?1, ?2, ?3);",
            {first.month(), secondsAt(first, 8), secondsAt(payDay, 10)});
    }
    // Today and the nine school days before it, for the roll calls.
    run(db, "CREATE TEMP TABLE roll_days (d INTEGER, midnight INTEGER);");
    {
        QDate day = today;
        for (int d = 0; d < 10; day = day.addDays(-1)) {
            // Weekend days are skipped except for today (d = 0). The for clause still steps the
            // day back after continue, so when today is a Saturday, d = 1 is the Friday.
            if (d > 0 && day.dayOfWeek() > 5) continue;
            run(db, "INSERT INTO roll_days VALUES (?1, ?2);", {d, secondsAt(day)});
            ++d;
        }
    }

    // One configuration row with id 'default', its academic year set to year and both timestamps
    // to now.
    run(db,
        "INSERT INTO school_config_table (id, name, type, city, address, matricule, logo, phone, email, director, "
        "academic_year, created_at, updated_at) VALUES ('default', 'Groupe Scolaire Privé Cheikh Anta Diop de "
        "Sédhiou', 'francais', 'Sédhiou', 'Quartier Escale, BP 112', 'ETB-2019-0042', '#0069C7', '33 995 12 12', "
        "'contact@gscad.sn', 'Aïssatou Ndiaye', ?1, ?2, ?2);",
        {year, now});
    run(db,
        "INSERT INTO users_table (id, first_name, last_name, username, pin_hash, role, is_active, created_at) "
        "VALUES ('usr_directeur', 'Aïssatou', 'Ndiaye', ?1, ?2, 'directeur', 1, ?3);",
        {QString::fromLatin1(SectionSchool::kUsername),
         UserRepository::hashPin(QString::fromLatin1(SectionSchool::kPin)), now});

    // Staff members with n % 3 = 0 are female. Salary is 150000 + (n % 5) × 25000, so n = 7 earns
    // 200000; the salary expenses repeat this formula and must change with it.
    run(db,
        "INSERT INTO teachers_table (id, first_name, last_name, gender, phone, role, contract, hired_at, salary, "
        "is_active, created_at, updated_at) "
        "SELECT printf('ens_%04d', n), CASE WHEN n % 3 = 0 THEN (SELECT v FROM girls WHERE i = n % 13) "
        "ELSE (SELECT v FROM boys WHERE i = n % 15) END, (SELECT v FROM last_names WHERE i = (n * 7) % 41), "
        "CASE WHEN n % 3 = 0 THEN 'F' ELSE 'M' END, printf('77 %03d %02d %02d', n % 1000, n % 97, n % 89), "
        "CASE WHEN n < ?2 THEN 'enseignant' ELSE 'administratif' END, "
        "CASE WHEN n % 7 = 3 THEN 'vacataire' ELSE 'permanent' END, ?3, 150000 + (n % 5) * 25000, 1, ?4, ?4 "
        "FROM seq WHERE n < ?1;",
        {staff, classes, secondsAt(QDate(2015, 9, 1)), now});

    // A name is the level, a letter, then a number once past 260 classes: n = 13 gives level 3
    // with letter B, and n = 263 gives level 3, letter A and suffix 2. Levels 0–5 are primaire.
    // Both fee formulas reappear in the payments, keyed by class_index % 10, and must stay alike.
    run(db,
        "INSERT INTO classes_table (id, name, level, cycle, academic_year, max_students, registration_fee, "
        "monthly_fee, main_teacher, room, is_active, created_at, updated_at) "
        "SELECT printf('cls_%04d', n), (SELECT v FROM levels WHERE i = n % 10) || ' ' || char(65 + (n / 10) % 26) "
        "|| CASE WHEN n >= 260 THEN CAST(n / 260 + 1 AS TEXT) ELSE '' END, (SELECT v FROM levels WHERE i = n % 10), "
        "CASE WHEN n % 10 < 6 THEN 'primaire' ELSE 'college' END, ?2, 60, 25000 + 5000 * ((n % 10) / 3), "
        "15000 + 2500 * ((n % 10) / 2), printf('ens_%04d', n), printf('Salle %d', n + 1), 1, ?3, ?3 "
        "FROM seq WHERE n < ?1;",
        {classes, year, now});

    // Each class gets all 8 subjects. From 1 + (i < 2) × 2 + (i = 2), the first two weigh 3, the
    // third 2 and the rest 1.
    run(db,
        "INSERT INTO subjects_table (id, name, code, class_id, coefficient, teacher, position, created_at) "
        "SELECT printf('sub_%04d_%d', c.n, s.i), s.v, upper(substr(s.v, 1, 3)), printf('cls_%04d', c.n), "
        "1 + (s.i < 2) * 2 + (s.i = 2), printf('ens_%04d', c.n), s.i, ?2 "
        "FROM seq c JOIN subject_names s WHERE c.n < ?1;",
        {classes, now});

    // Every 29th parent, n = 0 included, has an empty phone. The relationship cycles by n % 3.
    run(db,
        "INSERT INTO parents_table (id, first_name, last_name, relationship, phone, profession, created_at, "
        "updated_at) "
        "SELECT printf('par_%05d', n), CASE WHEN n % 2 = 0 THEN (SELECT v FROM boys WHERE i = n % 15) "
        "ELSE (SELECT v FROM girls WHERE i = n % 13) END, (SELECT v FROM last_names WHERE i = (n * 17) % 41), "
        "CASE n % 3 WHEN 0 THEN 'pere' WHEN 1 THEN 'mere' ELSE 'tuteur' END, "
        "CASE WHEN n % 29 = 0 THEN '' ELSE printf('77 %03d %02d %02d', n % 1000, n % 97, n % 83) END, "
        "'Commerçant', ?2, ?2 FROM seq WHERE n < ?1;",
        {parents, now});

    // Pupils: mostly enrolled, a few gone or suspended; enrolled over the last four months.
    run(db,
        "INSERT INTO students_table (id, matricule, first_name, last_name, gender, birth_date, birth_place, "
        "class_id, parent_id, parent2_id, status, enrollment_date, academic_year, scholarship_percent, created_at, "
        "updated_at) "
        "SELECT printf('elv_%05d', n), printf('ELV-%d-%05d', ?2, n + 1), "
        "CASE WHEN (n * 7) % 13 < 6 THEN (SELECT v FROM girls WHERE i = (n * 31) % 13) "
        "ELSE (SELECT v FROM boys WHERE i = (n * 31) % 15) END, (SELECT v FROM last_names WHERE i = (n * 17) % 41), "
        "CASE WHEN (n * 7) % 13 < 6 THEN 'F' ELSE 'M' END, ?4 + ((n * 7919) % 3650) * 86400, 'Ziguinchor', "
        "printf('cls_%04d', class_index), printf('par_%05d', n % ?3), "
        "CASE WHEN n % 9 = 0 THEN printf('par_%05d', (n / 9) % ?3) END, "
        "CASE WHEN n % 67 = 5 THEN 'parti' WHEN n % 101 = 7 THEN 'suspendu' ELSE 'inscrit' END, "
        "?5 - (n % 120) * 86400 - n, ?6, CASE WHEN n % 23 = 0 THEN 50 WHEN n % 41 = 0 THEN 100 ELSE 0 END, ?5, ?5 "
        "FROM seq WHERE n < ?1;",
        {pupils, firstYear, parents, secondsAt(QDate(2010, 1, 1)), now, year});

    // The first term's devoir and composition of every subject.
    run(db,
        "INSERT INTO grades_table (id, student_id, subject_id, term, type, score, out_of, academic_year, "
        "recorded_at) "
        "SELECT printf('grd_%05d_%d_%s', p.n, s.i, t.type), printf('elv_%05d', p.n), "
        "printf('sub_%04d_%d', p.class_index, s.i), 1, t.type, "
        "CAST((p.n * t.k + s.i * 7 + 3) % 21 AS REAL), 20.0, ?2, ?3 "
        "FROM seq p JOIN subject_names s JOIN (SELECT 'devoir' AS type, 13 AS k UNION ALL "
        "SELECT 'composition', 11) t WHERE p.n < ?1;",
        {pupils, year, now});

    // Roll calls of every class: today's and the nine school days before.
    run(db,
        "INSERT INTO attendance_table (id, student_id, class_id, date, status, academic_year, recorded_by, "
        "created_at) "
        "SELECT printf('att_%d_%05d', d.d, p.n), printf('elv_%05d', p.n), printf('cls_%04d', p.class_index), "
        "d.midnight, "
        "CASE WHEN (p.n * 31 + d.d * 17) % 100 < 3 THEN 'absent' WHEN (p.n * 31 + d.d * 17) % 100 < 5 THEN 'retard' "
        "WHEN (p.n * 31 + d.d * 17) % 100 < 6 THEN 'excuse' ELSE 'present' END, ?2, 'Aïssatou Ndiaye', "
        "d.midnight + 30000 "
        "FROM seq p JOIN roll_days d WHERE p.n < ?1 AND NOT (p.n % 67 = 5 OR p.n % 101 = 7);",
        {pupils, year});

    // Fees: registration at enrolment, then every month so far, a few left unpaid; some supplies.
    run(db,
        "INSERT INTO payments_table (id, student_id, receipt_number, type, amount, month, method, paid_at, "
        "academic_year, received_by, created_at) "
        "SELECT printf('pay_%05d_0', p.n), printf('elv_%05d', p.n), printf('REC-%d-%07d', ?2, p.n * 16), "
        "'inscription', (25000 + 5000 * ((p.class_index % 10) / 3)) * (100 - CASE WHEN p.n % 23 = 0 THEN 50 "
        "WHEN p.n % 41 = 0 THEN 100 ELSE 0 END) / 100, NULL, 'especes', ?3 - (p.n % 120) * 86400 - p.n + 600, ?4, "
        "'Awa Sène', ?3 FROM seq p WHERE p.n < ?1;",
        {pupils, firstYear, now, year});
    // One monthly fee per pupil and school month, skipped when (n + month) % 11 = 0 so that some
    // stay unpaid. The amount is the class's monthly fee less the scholarship share, where a
    // multiple of both 23 and 41 takes the first case, 50; class_index % 10 = 5 gives 20000,
    // halved to 10000. Receipt n × 16 + month lies between registration n × 16 and supplies n × 16
    // + 13, so one pupil's receipts never collide. Payment goes back n % 20 days from pay day and
    // is capped at now.
    run(db,
        "INSERT INTO payments_table (id, student_id, receipt_number, type, amount, month, method, paid_at, "
        "academic_year, received_by, created_at) "
        "SELECT printf('pay_%05d_%d', p.n, m.month), printf('elv_%05d', p.n), "
        "printf('REC-%d-%07d', ?2, p.n * 16 + m.month), 'mensualite', "
        "(15000 + 2500 * ((p.class_index % 10) / 2)) * (100 - CASE WHEN p.n % 23 = 0 THEN 50 "
        "WHEN p.n % 41 = 0 THEN 100 ELSE 0 END) / 100, m.month, "
        "CASE p.n % 4 WHEN 0 THEN 'wave' WHEN 1 THEN 'orangeMoney' ELSE 'especes' END, "
        "min(m.pay_second - 86400 * (p.n % 20) + p.n, ?3), ?4, 'Awa Sène', ?3 "
        "FROM seq p JOIN school_months m WHERE p.n < ?1 AND (p.n + m.month) % 11 <> 0;",
        {pupils, firstYear, now, year});
    // Every fifth pupil buys supplies for 5000, each sale one second after the previous, starting
    // on 3 October of the starting year at 9:00.
    run(db,
        "INSERT INTO payments_table (id, student_id, receipt_number, type, amount, month, method, paid_at, "
        "academic_year, created_at) "
        "SELECT printf('pay_%05d_f', n), printf('elv_%05d', n), printf('REC-%d-%07d', ?2, n * 16 + 13), "
        "'fourniture', 5000, NULL, 'especes', ?3 + n, ?4, ?3 FROM seq WHERE n < ?1 AND n % 5 = 0;",
        {pupils, firstYear, secondsAt(QDate(firstYear, 10, 3), 9), year});

    // Salaries of the active staff every month so far, and running costs.
    run(db,
        "INSERT INTO expenses_table (id, category, label, amount, paid_at, academic_year, payee, teacher_id, month, "
        "recorded_by, created_at) "
        "SELECT printf('dep_sal_%04d_%d', t.n, m.month), 'salaire', 'Salaire ' || "
        "(SELECT v FROM month_names WHERE i = m.month), 150000 + (t.n % 5) * 25000, m.pay_second + t.n, ?2, "
        "printf('Personnel %d', t.n), printf('ens_%04d', t.n), m.month, 'Aïssatou Ndiaye', ?3 "
        "FROM seq t JOIN school_months m WHERE t.n < ?1;",
        {staff, year, now});
    // Twelve running costs per school month, with categories cycling by n % 6. Amounts grow by 100
    // per class through ?4: n = 1 in a 40-class school costs 20000 + 5000 + 4000 = 29000.
    run(db,
        "INSERT INTO expenses_table (id, category, label, amount, paid_at, academic_year, payee, month, created_at) "
        "SELECT printf('dep_%d_%d', c.n, m.month), "
        "CASE c.n % 6 WHEN 0 THEN 'loyer' WHEN 1 THEN 'electricite' WHEN 2 THEN 'eau' WHEN 3 THEN 'fourniture' "
        "WHEN 4 THEN 'entretien' ELSE 'communication' END, printf('Dépense courante %d', c.n), "
        "20000 + c.n * 5000 + ?4 * 100, m.first_second + 86400 * (c.n + 2), ?2, 'Sénélec', m.month, ?3 "
        "FROM seq c JOIN school_months m WHERE c.n < 12;",
        {0, year, now, classes});

    // Services, more of them in a larger school, and their subscribers.
    const int canteens = qMax(2, pupils / 1000);
    // Service counts grow with size: 5000 pupils give 5 canteens, 7 lines and 2 dormitories. Below
    // 700 pupils the minimums of 2, 3 and 1 hold.
    const int lines = qMax(3, pupils / 700);
    const int dorms = qMax(1, pupils / 2000);
    // Canteen n is supervised by staff member ens_n.
    run(db,
        "INSERT INTO services_table (id, type, name, registration_fee, monthly_fee, capacity, details, "
        "supervisor_id, academic_year, is_active, created_at, updated_at) "
        "SELECT printf('srv_c_%03d', n), 'cantine', printf('Formule %d', n + 1), 0, 12500 + 2500 * (n % 3), 0, "
        "'Petit déjeuner et déjeuner, menus de la semaine affichés.', printf('ens_%04d', n), ?2, 1, ?3, ?3 "
        "FROM seq WHERE n < ?1;",
        {canteens, year, now});
    run(db,
        "INSERT INTO services_table (id, type, name, registration_fee, monthly_fee, capacity, details, "
        "supervisor_id, academic_year, is_active, created_at, updated_at) "
        "SELECT printf('srv_t_%03d', n), 'transport', printf('Ligne %d — Sédhiou centre', n + 1), 5000, "
        "10000 + 1000 * (n % 4), 80, 'Départ 6 h 45, arrêts au marché et à la gare routière.', NULL, ?2, 1, ?3, ?3 "
        "FROM seq WHERE n < ?1;",
        {lines, year, now});
    run(db,
        "INSERT INTO services_table (id, type, name, registration_fee, monthly_fee, capacity, details, "
        "academic_year, is_active, created_at, updated_at) "
        "SELECT printf('srv_i_%03d', n), 'internat', printf('Dortoir %d', n + 1), 15000, 45000, 40, "
        "'Bâtiment B, 10 chambres de 4 lits.', ?2, 1, ?3, ?3 FROM seq WHERE n < ?1;",
        {dorms, year, now});
    // Every seventh pupil takes a canteen, spread over them by (n / 7) % canteens. Of these,
    // multiples of 13 are suspended, other multiples of 17 are ended, and multiples of 5 get 25%
    // off.
    run(db,
        "INSERT INTO subscriptions_table (id, student_id, service_id, start_date, status, discount_percent, "
        "recorded_by, created_at) "
        "SELECT printf('sub_c_%05d', n), printf('elv_%05d', n), printf('srv_c_%03d', (n / 7) % ?2), ?3, "
        "CASE WHEN n % 13 = 0 THEN 'suspendu' WHEN n % 17 = 0 THEN 'termine' ELSE 'actif' END, "
        "CASE WHEN n % 5 = 0 THEN 25 ELSE 0 END, 'Aïssatou Ndiaye', ?3 FROM seq WHERE n < ?1 AND n % 7 = 0;",
        {pupils, canteens, secondsAt(QDate(firstYear, 10, 1))});
    // Every eleventh pupil rides a line, chosen by (n / 11) % lines, and is always active with no
    // discount.
    run(db,
        "INSERT INTO subscriptions_table (id, student_id, service_id, start_date, status, discount_percent, "
        "recorded_by, created_at) "
        "SELECT printf('sub_t_%05d', n), printf('elv_%05d', n), printf('srv_t_%03d', (n / 11) % ?2), ?3, 'actif', "
        "0, 'Aïssatou Ndiaye', ?3 FROM seq WHERE n < ?1 AND n % 11 = 0;",
        {pupils, lines, secondsAt(QDate(firstYear, 10, 1))});
    // Every 53rd pupil, n = 0 included, boards at 10% off in dormitory (n / 53) % dorms.
    run(db,
        "INSERT INTO subscriptions_table (id, student_id, service_id, start_date, status, discount_percent, "
        "recorded_by, created_at) "
        "SELECT printf('sub_i_%05d', n), printf('elv_%05d', n), printf('srv_i_%03d', (n / 53) % ?2), ?3, 'actif', "
        "10, 'Aïssatou Ndiaye', ?3 FROM seq WHERE n < ?1 AND n % 53 = 0;",
        {pupils, dorms, secondsAt(QDate(firstYear, 10, 1))});

    // A week of lessons for every class: four a day, Monday to Friday.
    run(db,
        "INSERT INTO timetable_table (id, class_id, subject_id, teacher_id, weekday, start_minutes, end_minutes, "
        "room, academic_year, created_at) "
        "SELECT printf('edt_%04d_%d_%d', c.n, w.n, h.n), printf('cls_%04d', c.n), "
        "printf('sub_%04d_%d', c.n, (w.n * 4 + h.n) % 8), printf('ens_%04d', c.n), w.n + 1, 480 + h.n * 60, "
        "540 + h.n * 60, printf('Salle %d', c.n + 1), ?2, ?3 "
        "FROM seq c JOIN seq w JOIN seq h WHERE c.n < ?1 AND w.n < 5 AND h.n < 4;",
        {classes, year, now});

    // Portal codes for one guardian in ten.
    run(db,
        "INSERT INTO access_codes_table (id, code, role, target_id, academic_year, created_at, expires_at, revoked) "
        "SELECT printf('acc_%05d', n), printf('%064d', n), 'parent', printf('par_%05d', n), ?2, ?3, ?4, 0 "
        "FROM seq WHERE n < ?1 AND n % 10 = 0;",
        {parents, year, now, secondsAt(QDate(firstYear + 1, 10, 31), 23, 59)});

    // No row is committed until here. A failure before this point exits without committing.
    if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, "commit");
}

}  // namespace

// Academic years start in September: a day in month 9 or later of year Y gives "Y-(Y+1)", and an
// earlier day gives "(Y-1)-Y".
QString SectionSchool::yearOf(const QDate& today) {
    const int first = today.month() >= 9 ? today.year() : today.year() - 1;
    return QStringLiteral("%1-%2").arg(first).arg(first + 1);
}

// Classes default to pupils / kPupilsPerClass when classes is zero or less.
SectionSchool::SectionSchool(int pupils, const QString& file, int classes)
    : m_pupils(pupils),
      m_classes(classes > 0 ? classes : pupils / kPupilsPerClass),
      m_year(yearOf(QDate::currentDate())) {
    // With no file given, the database goes in a temporary directory held by m_dir, which is
    // removed along with the object. A given file is used in place.
    if (file.isEmpty()) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("letavelune.db"));
    } else {
        m_path = file;
    }
    { AppDatabase(m_path).ensureOpen(); }  // the schema, then a plain connection fills it
    // The AppDatabase above is destroyed at its closing brace, before this second connection
    // opens.
    sqlite3* db = nullptr;
    if (sqlite3_open(m_path.toUtf8().constData(), &db) != SQLITE_OK) fail(db, "open");
    // SQLite does not wait on writes during generation; the fsync below flushes them all at the
    // end.
    sqlite3_exec(db, "PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
    // Takes m_classes, so a defaulted class count reaches the SQL.
    generate(db, pupils, m_classes, m_year);
    sqlite3_close(db);
    // Written through to the disk now: the first write of a session timed later would otherwise wait for the
    // hundred megabytes the generation left in the cache, which no school's file has after a day's work.
    QFile written(m_path);
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) {
        std::fprintf(stderr, "school generation: the file could not be written through\n");
        std::exit(1);
    }
}

}  // namespace tav::bench
