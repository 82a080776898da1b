/*
 * Builds a whole school inside one database transaction, driven by a seeded random engine:
 * settings, staff, four accounts, classes with their subjects, and pupils grouped into families.
 * Then, as the options ask, it adds marks, attendance, a timetable, payments, expenses and
 * services. Every random choice goes through one Draw, so the order of the steps and of the draws
 * inside them decides which school a seed gives, and moving one draw changes everything after it.
 * Later steps reuse what earlier ones built: the class ids, subjectsByClass and the enrolled
 * pupils. planOf is called again to recover a class's fees, and the ids written are gathered into
 * the returned SeededSchool.
 */
#include "support/school_seed.h"

#include "core/constants/subjects_by_type.h"
#include "data/repositories/attendance_repository.h"
#include "data/repositories/class_repository.h"
#include "data/repositories/expense_repository.h"
#include "data/repositories/grade_repository.h"
#include "data/repositories/identifiers.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/school_config_repository.h"
#include "data/repositories/service_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/teacher_repository.h"
#include "data/repositories/timetable_repository.h"
#include "data/repositories/user_repository.h"
#include "database/app_database.h"

#include <QDateTime>
#include <QTime>

#include <array>
#include <random>

namespace tav::testing {

namespace {

// Given names for males: male staff, fathers and tutors, and boys. Several are compound or
// accented.
const QStringList kBoys = {
    QStringLiteral("Mamadou"),        QStringLiteral("Ousmane"),      QStringLiteral("Cheikh Ahmadou Bamba"),
    QStringLiteral("Ibrahima"),       QStringLiteral("Abdoulaye"),    QStringLiteral("Boubacar"),
    QStringLiteral("Moussa"),         QStringLiteral("Amadou"),       QStringLiteral("Jean-Baptiste"),
    QStringLiteral("Élhadji Malick"), QStringLiteral("Séydina Issa"), QStringLiteral("Jérôme"),
    QStringLiteral("Babacar"),        QStringLiteral("Pape Modou"),   QStringLiteral("Noël"),
    QStringLiteral("Aliou"),          QStringLiteral("Saïdou"),       QStringLiteral("Lamine"),
};
// Given names for females: female staff, mothers, girls, and every account user whatever the role.
const QStringList kGirls = {
    QStringLiteral("Aïssatou"),
    QStringLiteral("Fatoumata Binetou"),
    QStringLiteral("Ndèye Khadidiatou"),
    QStringLiteral("Mariama"),
    QStringLiteral("Seynabou"),
    QStringLiteral("Awa"),
    QStringLiteral("Coumba"),
    QStringLiteral("Aminata"),
    QStringLiteral("Marie-Thérèse"),
    QStringLiteral("Hélène"),
    QStringLiteral("Anaïs"),
    QStringLiteral("Gaëlle"),
    QStringLiteral("Khady"),
    QStringLiteral("Adja Maïmouna"),
    QStringLiteral("Rokhaya"),
    QStringLiteral("Françoise Évelyne"),
    QStringLiteral("Sokhna Diarra"),
    QStringLiteral("Ramatoulaye"),
};
// Family names; a pupil takes the one of their guardian, so brothers and sisters share it.
const QStringList kLastNames = {
    QStringLiteral("Diallo"),
    QStringLiteral("Ndiaye"),
    QStringLiteral("Sow"),
    QStringLiteral("Fall"),
    QStringLiteral("Diop"),
    QStringLiteral("Ba"),
    QStringLiteral("Camara"),
    QStringLiteral("Cissé"),
    QStringLiteral("Sène"),
    QStringLiteral("Guèye"),
    QStringLiteral("Mbaye"),
    QStringLiteral("Thiam"),
    QStringLiteral("Faye"),
    QStringLiteral("Niang"),
    QStringLiteral("Kâ"),
    QStringLiteral("Sarr"),
    QStringLiteral("Touré"),
    QStringLiteral("Kouyaté"),
    QStringLiteral("Diédhiou"),
    QStringLiteral("Badji"),
    QStringLiteral("Mendy"),
    QStringLiteral("Gomis"),
    QStringLiteral("Sagna"),
    QStringLiteral("Dieng"),
    QStringLiteral("Mbacké-Thiombane"),
    QStringLiteral("Ndoye"),
    QStringLiteral("Seck"),
    QStringLiteral("Wade"),
    QStringLiteral("Tall"),
    QStringLiteral("Ngom"),
    QStringLiteral("N'Diaye-Ménétrier de la Boissière"),
    QStringLiteral("Baldé"),
};
const QStringList kCities = {QStringLiteral("Dakar"),       QStringLiteral("Thiès"),   QStringLiteral("Ziguinchor"),
                             QStringLiteral("Saint-Louis"), QStringLiteral("Kaolack"), QStringLiteral("Sédhiou")};
const QStringList kProfessions = {QStringLiteral("Commerçante"), QStringLiteral("Enseignant"),
                                  QStringLiteral("Chauffeur"),   QStringLiteral("Infirmière"),
                                  QStringLiteral("Mécanicien"),  QStringLiteral("Fonctionnaire")};
// Classes get a room by their index modulo five, so classes 0 and 5 share a room, and their
// timetable slots name it too.
const QStringList kRooms = {QStringLiteral("Salle 1"), QStringLiteral("Salle 2"), QStringLiteral("Salle 3"),
                            QStringLiteral("Labo"), QStringLiteral("Salle polyvalente")};

// Wraps one Mersenne Twister seeded once; each call advances it, so the same seed with the same
// sequence of calls gives the same values.
class Draw {
public:
    explicit Draw(unsigned seed) : m_engine(seed) {}
    // Uniform in [0, n-1], so below(4) gives 0 to 3; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_engine); }
    // pick goes through below, so the list must not be empty.
    template <class List>
    const auto& pick(const List& list) {
        return list[below(int(list.size()))];
    }
    // A mark out of 20 in quarter points, around 11.
    double mark() {
        // Normal draw with mean 11.5 and deviation 3.6, rounded to the nearest quarter and
        // clamped: 11.63 times 4 is 46.52, which rounds to 47 and gives 11.75; a draw of -0.8
        // becomes 0.
        const double raw = std::normal_distribution<double>(11.5, 3.6)(m_engine);
        return std::clamp(std::round(raw * 4) / 4, 0.0, 20.0);
    }

private:
    std::mt19937 m_engine;
};

// Reads the four leading characters: "2026-2027" gives 2026; if they are not a number, the current
// year is used.
int firstYearOf(const QString& academicYear) {
    bool ok = false;
    const int year = academicYear.left(4).toInt(&ok);
    return ok ? year : QDate::currentDate().year();
}

// The first day of a school month (10, 11, 12 in the first year, 1 to 6 in the second).
QDate monthStart(int firstYear, qint64 month) {
    // Months from 9 on fall in the first calendar year, the others in the next: with firstYear
    // 2026, month 10 gives 2026-10-01 and month 3 gives 2027-03-01.
    return QDate(month >= 9 ? firstYear : firstYear + 1, int(month), 1);
}

QDateTime at(const QDate& day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// Four groups: a two-digit prefix from the table, then 100 to 999, then two groups of 10 to 99, so
// no group after the prefix starts with 0. Each number costs four draws.
QString phone(Draw& draw) {
    static const std::array<const char*, 4> prefixes{"77", "78", "76", "70"};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromLatin1(prefixes[size_t(draw.below(4))]))
        .arg(100 + draw.below(900))
        .arg(10 + draw.below(90))
        .arg(10 + draw.below(90));
}

// What a class index fixes: its name, level, cycle and the two fees in whole currency units.
struct ClassPlan {
    QString name;
    QString level;
    SchoolCycle cycle;
    qint64 registration;
    qint64 monthly;
};

// Walks the thirteen levels in order and wraps round, adding one letter per turn, so index 14
// gives "CP B". Fees rise with the position: registration by 2500 every three levels and monthly
// by 1500 every two, so index 12, "Terminale A", costs 30000 and 21500. The payment step calls it
// again with the class index, so it depends on the index alone.
ClassPlan planOf(int index) {
    static const std::array<std::pair<const char*, SchoolCycle>, 13> levels{{
        {"CI", SchoolCycle::primaire},
        {"CP", SchoolCycle::primaire},
        {"CE1", SchoolCycle::primaire},
        {"CE2", SchoolCycle::primaire},
        {"CM1", SchoolCycle::primaire},
        {"CM2", SchoolCycle::primaire},
        {"6ème", SchoolCycle::college},
        {"5ème", SchoolCycle::college},
        {"4ème", SchoolCycle::college},
        {"3ème", SchoolCycle::college},
        {"Seconde", SchoolCycle::lycee},
        {"Première", SchoolCycle::lycee},
        {"Terminale", SchoolCycle::lycee},
    }};
    const auto& [level, cycle] = levels[size_t(index % int(levels.size()))];
    const int group = index / int(levels.size());
    const QString name = QString::fromUtf8(level) + QLatin1Char(' ') + QChar(u'A' + group);
    const qint64 step = index % int(levels.size());
    return {name, QString::fromUtf8(level), cycle, 20000 + 2500 * (step / 3), 12500 + 1500 * (step / 2)};
}

}  // namespace

SeededSchool seedSchool(AppDatabase& db, const SchoolSeedOptions& options) {
    Draw draw(options.seed);
    SeededSchool school;
    school.academicYear = options.academicYear;
    const QString& year = options.academicYear;
    const int firstYear = firstYearOf(year);
    const QDateTime now = QDateTime::currentDateTime();
    // The school year is taken to start on 1 October of its first year. Enrolments are dated
    // before it, attendance skips days before it and subscriptions start on it.
    const QDate yearStart(firstYear, 10, 1);

    SchoolConfigRepository configs(db);
    UserRepository users(db);
    TeacherRepository staff(db);
    ClassRepository classes(db);
    ParentRepository parents(db);
    StudentRepository pupils(db);
    GradeRepository grades(db);
    AttendanceRepository attendance(db);
    TimetableRepository timetable(db);
    PaymentRepository payments(db);
    ExpenseRepository expenses(db);
    ServiceRepository services(db);

    // Every write runs inside this one closure; subjectsByClass, enrolled and the other working
    // lists exist only within it.
    db.transaction([&] {
        SchoolConfigModel config = SchoolConfigModel::empty();
        config.name = options.schoolName;
        config.city = QStringLiteral("Sédhiou");
        config.address = QStringLiteral("Quartier Santassou, route de Kolda, BP 214");
        config.matricule = QStringLiteral("IEF-SED-2019-0457");
        config.logo = QStringLiteral("#0069C7");
        config.phone = QStringLiteral("+221 33 995 12 40");
        config.email = QStringLiteral("contact@cheikhantadiop-sedhiou.sn");
        config.director = QStringLiteral("Mme Aïssatou Diédhiou-Sagna");
        config.academicYear = year;
        config.currency = QStringLiteral("FCFA");
        config.language = QStringLiteral("fr");
        config.createdAt = now;
        config.updatedAt = now;
        configs.saveConfig(config);

        // Staff: teachers first (one per subject and cycle at most), then the other roles.
        const int teacherCount = std::max(6, std::min(30, options.classes * 3 / 2));
        for (int t = 0; t < teacherCount + 4; ++t) {
            TeacherModel member;
            member.id = newId(u"ens_");
            // Members 1, 4, 7 and so on are women, and their given names come from kGirls.
            member.gender = t % 3 == 1 ? Gender::f : Gender::m;
            member.firstName = member.gender == Gender::f ? draw.pick(kGirls) : draw.pick(kBoys);
            member.lastName = draw.pick(kLastNames);
            member.phone = phone(draw);
            member.role = t < teacherCount        ? StaffRole::enseignant
                          : t == teacherCount     ? StaffRole::direction
                          : t == teacherCount + 1 ? StaffRole::administratif
                          : t == teacherCount + 2 ? StaffRole::surveillant
                                                  : StaffRole::technique;
            // Members 4, 9, 14 and so on are vacataire and paid 3500. The others are permanent at
            // 150000 plus 5000 times t modulo 9, so t = 3 earns 165000. Only permanent members get
            // monthly salaries in the expense step.
            member.contract = t % 5 == 4 ? ContractType::vacataire : ContractType::permanent;
            member.salary = member.contract == ContractType::vacataire ? 3500 : 150000 + 5000 * (t % 9);
            member.diploma = QStringLiteral("Licence");
            member.speciality = t < teacherCount ? QStringLiteral("Lettres modernes") : QString();
            member.hiredAt = at(QDate(2015 + t % 10, 10, 1), 8);
            member.createdAt = now;
            staff.save(member);
            // teacherIds keeps the save order, so its first teacherCount entries are the teachers
            // that classes and subjects index into.
            school.teacherIds << member.id;
        }

        // The four accounts, PIN 1234; the teacher is the first staff member.
        const std::array<std::pair<const char*, UserRole>, 4> accounts{{{"directeur", UserRole::directeur},
                                                                        {"secretaire", UserRole::secretaire},
                                                                        {"comptable", UserRole::comptable},
                                                                        {"enseignant", UserRole::enseignant}}};
        // Each account gets a random female name and the hash of PIN 1234.
        for (const auto& [username, role] : accounts) {
            UserModel user;
            user.id = newId(u"usr_");
            user.username = QString::fromLatin1(username);
            user.firstName = draw.pick(kGirls);
            user.lastName = draw.pick(kLastNames);
            user.pinHash = UserRepository::hashPin(QStringLiteral("1234"));
            user.role = role;
            user.createdAt = now;
            users.save(user);
            school.userIds << user.id;
        }
        // The enseignant account is last in accounts, so userIds.last() is linked to the first
        // staff member. That member is always a teacher, since teacherCount is at least 6.
        if (auto teacher = staff.getById(school.teacherIds.first())) {
            teacher->userId = school.userIds.last();
            staff.save(*teacher);
        }

        // Classes with their subjects.
        const QList<Subject>& programme = getSubjectsForType(config.type);
        std::vector<std::vector<SubjectModel>> subjectsByClass;
        for (int c = 0; c < options.classes; ++c) {
            const ClassPlan plan = planOf(c);
            ClassModel schoolClass;
            schoolClass.id = newId(u"cls_");
            schoolClass.name = plan.name;
            schoolClass.level = plan.level;
            schoolClass.cycle = plan.cycle;
            schoolClass.academicYear = year;
            // Capacity is at least 40 and at least five above the pupils written per class.
            schoolClass.maxStudents = std::max(options.pupilsPerClass + 5, 40);
            schoolClass.registrationFee = plan.registration;
            schoolClass.monthlyFee = plan.monthly;
            // Taking indices modulo teacherCount keeps main teachers and subject teachers among
            // the teachers, never the other staff.
            schoolClass.mainTeacher = school.teacherIds[c % teacherCount];
            schoolClass.room = kRooms[c % kRooms.size()];
            schoolClass.createdAt = now;
            classes.save(schoolClass);
            school.classIds << schoolClass.id;

            std::vector<SubjectModel> subjects;
            if (options.subjects) {
                for (int s = 0; s < programme.size(); ++s) {
                    SubjectModel subject;
                    subject.id = newId(u"sub_");
                    subject.name = programme[s].name;
                    subject.code = programme[s].code;
                    subject.classId = schoolClass.id;
                    subject.coefficient = programme[s].coefficient;
                    // (c * 3 + s) spreads the subjects: in class 0, subject s goes to teacher s;
                    // in class 1, to teacher s + 3; both wrap at teacherCount.
                    subject.teacher = school.teacherIds[(c * 3 + s) % teacherCount];
                    subject.position = s;
                    subject.createdAt = now;
                    grades.saveSubject(subject);
                    subjects.push_back(subject);
                }
            }
            // A vector is pushed for every class, empty when subjects are off, so
            // subjectsByClass[c] is valid for any class index later on.
            subjectsByClass.push_back(std::move(subjects));
        }

        // Pupils; about one family in four has two or three children at the school.
        std::vector<StudentModel> enrolled;
        QString family;
        // familyLeft counts the children still to give to the current guardian. It carries over
        // from one class to the next, so brothers and sisters can sit in different classes.
        int familyLeft = 0;
        QString familyName;
        for (int c = 0; c < options.classes; ++c) {
            for (int p = 0; p < options.pupilsPerClass; ++p) {
                if (familyLeft == 0) {
                    ParentModel parent;
                    parent.id = newId(u"par_");
                    // Half the guardians are fathers; 70% of the rest are mothers (35% overall),
                    // and the remaining 15% are tutors.
                    parent.relationship = draw.chance(0.5)   ? ParentRelationship::pere
                                          : draw.chance(0.7) ? ParentRelationship::mere
                                                             : ParentRelationship::tuteur;
                    parent.firstName =
                        parent.relationship == ParentRelationship::mere ? draw.pick(kGirls) : draw.pick(kBoys);
                    parent.lastName = draw.pick(kLastNames);
                    parent.phone = phone(draw);
                    parent.profession = draw.pick(kProfessions);
                    parent.address = draw.pick(kCities);
                    parent.createdAt = now;
                    parents.save(parent);
                    school.parentIds << parent.id;
                    family = parent.id;
                    familyName = parent.lastName;
                    // One family in four gets 2 or 3 children and the others get 1. The last
                    // family may get fewer when the pupils run out.
                    familyLeft = draw.chance(0.25) ? 2 + draw.below(2) : 1;
                }
                --familyLeft;
                StudentModel pupil;
                pupil.id = newId(u"elv_");
                pupil.matricule = pupils.nextMatricule(year);
                pupil.gender = draw.chance(0.5) ? Gender::f : Gender::m;
                pupil.firstName = pupil.gender == Gender::f ? draw.pick(kGirls) : draw.pick(kBoys);
                pupil.lastName = familyName;
                // Age follows the level: class c is born 6 plus c modulo 13 years before the first
                // year, so CI pupils are about six and Terminale pupils about eighteen. Days stop
                // at 28, so every month gives a valid date.
                pupil.birthDate = at(QDate(firstYear - 6 - c % 13, 1 + draw.below(12), 1 + draw.below(28)), 0);
                pupil.birthPlace = draw.pick(kCities);
                pupil.nationality = QStringLiteral("Sénégalaise");
                pupil.classId = school.classIds[c];
                pupil.parentId = family;
                // Pupils 28, 57 and so on in each class have left, so with fewer than 29 pupils
                // per class nobody has. Only pupils still inscrit go into enrolled and get marks,
                // attendance, payments and services.
                pupil.status = p % 29 == 28 ? StudentStatus::parti : StudentStatus::inscrit;
                // Each pupil is enrolled at 9:00 on one of the 60 days before 1 October.
                pupil.enrollmentDate = at(yearStart.addDays(-draw.below(60)), 9);
                pupil.academicYear = year;
                pupil.isRepeating = draw.chance(0.08);
                // About 6% of pupils hold a scholarship, half of them at 50% and half at 100%.
                pupil.scholarshipPercent = draw.chance(0.06) ? (draw.chance(0.5) ? 50 : 100) : 0;
                pupil.createdAt = now;
                pupils.save(pupil);
                school.pupilIds << pupil.id;
                if (pupil.status == StudentStatus::inscrit) enrolled.push_back(pupil);
            }
        }

        if (options.marks) {
            for (const auto& pupil : enrolled) {
                // The class index is found again from the class id to reach that class's subjects.
                const int c = int(school.classIds.indexOf(*pupil.classId));
                for (const auto& subject : subjectsByClass[size_t(c)]) {
                    // Each subject gets a devoir and a composition for every term from 1 to
                    // marksUpToTerm: 10 subjects over 2 terms give 40 marks per pupil.
                    for (int term = 1; term <= options.marksUpToTerm; ++term) {
                        for (const GradeType type : {GradeType::devoir, GradeType::composition}) {
                            GradeModel grade;
                            grade.id = newId(u"grd_");
                            grade.studentId = pupil.id;
                            grade.subjectId = subject.id;
                            grade.term = term;
                            grade.type = type;
                            grade.score = draw.mark();
                            grade.academicYear = year;
                            grade.recordedAt = now;
                            grades.saveGrade(grade);
                        }
                    }
                }
            }
        }

        if (options.attendance) {
            std::vector<AttendanceModel> records;
            // Covers the 21 days before today, today excluded, and skips Sundays and days before
            // the school year starts. The records are collected and written in one saveAll.
            for (QDate day = options.today.addDays(-21); day < options.today; day = day.addDays(1)) {
                if (day.dayOfWeek() == Qt::Sunday || day < yearStart) continue;
                for (const auto& pupil : enrolled) {
                    AttendanceModel record;
                    // The id joins identifierMicros() with the pupil id, so records made for
                    // different pupils differ even when the first part is the same.
                    record.id = QStringLiteral("att_%1_%2").arg(identifierMicros()).arg(pupil.id);
                    record.studentId = pupil.id;
                    record.classId = *pupil.classId;
                    record.date = at(day, 0);
                    // A roll from 0 to 99: 90 in 100 present, 5 absent, 3 late by 5 to 44 minutes,
                    // and 2 excused for illness.
                    const int roll = draw.below(100);
                    record.status = roll < 90   ? AttendanceStatus::present
                                    : roll < 95 ? AttendanceStatus::absent
                                    : roll < 98 ? AttendanceStatus::retard
                                                : AttendanceStatus::excuse;
                    if (record.status == AttendanceStatus::retard) record.lateMinutes = 5 + draw.below(40);
                    if (record.status == AttendanceStatus::excuse) record.reason = QStringLiteral("Maladie");
                    record.academicYear = year;
                    record.recordedBy = QStringLiteral("Secrétariat");
                    record.createdAt = now;
                    records.push_back(std::move(record));
                }
            }
            attendance.saveAll(records);
        }

        if (options.timetable) {
            for (int c = 0; c < options.classes; ++c) {
                const auto& subjects = subjectsByClass[size_t(c)];
                // Classes without subjects get no timetable.
                if (subjects.empty()) continue;
                int k = 0;
                for (int weekday = 1; weekday <= 6; ++weekday) {
                    // Days 3 and 6 end at noon, with four lessons from 8 to 12. The other days run
                    // 8 to 12 and 14 to 17, which makes seven lessons, so each class gets 36
                    // one-hour slots a week.
                    const int lastHour = weekday == 3 || weekday == 6 ? 12 : 17;
                    for (int hour = 8; hour < lastHour; ++hour) {
                        if (hour == 12 || hour == 13) continue;  // lunch
                        // k counts the slots written so far for this class, and adding c shifts
                        // the rotation, so classes start the week on different subjects.
                        const auto& subject = subjects[size_t((k + c) % int(subjects.size()))];
                        TimetableSlot slot;
                        slot.id = newId(u"edt_");
                        slot.classId = school.classIds[c];
                        slot.subjectId = subject.id;
                        slot.teacherId = subject.teacher;
                        slot.weekday = weekday;
                        slot.startMinutes = hour * 60;
                        slot.endMinutes = hour * 60 + 60;
                        slot.room = kRooms[c % kRooms.size()];
                        slot.academicYear = year;
                        slot.createdAt = now;
                        timetable.save(slot);
                        ++k;
                    }
                }
            }
        }

        // One counter serves the whole school, raised before use and padded to four digits:
        // REC-2026-0001, REC-2026-0002 and so on.
        int receipt = 0;
        const auto nextReceipt = [&] {
            return QStringLiteral("REC-%1-%2").arg(firstYear).arg(++receipt, 4, 10, QLatin1Char('0'));
        };
        if (options.payments) {
            const QList<qint64> months = StudentBalance::schoolMonths();
            for (const auto& pupil : enrolled) {
                const ClassPlan plan = planOf(int(school.classIds.indexOf(*pupil.classId)));
                // factor is the share the pupil pays, in percent; a full scholarship gives 0 and
                // no payment at all. Amounts round down: 12500 at 50% gives 6250.
                const qint64 factor = 100 - pupil.scholarshipPercent;
                if (factor == 0) continue;
                // One pupil in five is behind and leaves the current month unpaid.
                const bool behind = draw.chance(0.2);
                const auto pay = [&](PaymentType type, qint64 amount, std::optional<qint64> month, QDate day) {
                    PaymentModel payment;
                    payment.id = newId(u"pay_");
                    payment.studentId = pupil.id;
                    payment.receiptNumber = nextReceipt();
                    payment.type = type;
                    payment.amount = amount;
                    payment.month = month;
                    // Six payments in ten are cash, three go through the two mobile wallets, and
                    // one is a transfer. Every non-cash payment gets a TX reference of six digits.
                    const int method = draw.below(10);
                    payment.method = method < 6   ? PaymentMethod::especes
                                     : method < 8 ? PaymentMethod::wave
                                     : method < 9 ? PaymentMethod::orangeMoney
                                                  : PaymentMethod::virement;
                    if (payment.method != PaymentMethod::especes)
                        payment.reference = QStringLiteral("TX%1").arg(100000 + draw.below(900000));
                    // Paid between 8:00 and 16:59.
                    payment.paidAt = at(day, 8 + draw.below(9), draw.below(60));
                    payment.academicYear = year;
                    payment.receivedBy = QStringLiteral("Secrétariat");
                    payment.createdAt = now;
                    payments.save(payment);
                };
                // Registration is paid on the enrolment day and has no month.
                pay(PaymentType::inscription, plan.registration * factor / 100, std::nullopt,
                    pupil.enrollmentDate.date());
                // Months are paid in the order schoolMonths() gives them, up to the first one
                // starting after today. With firstYear 2026 and today on 15 November 2026, October
                // and November are paid. A pupil who is behind stops at November, since 1 December
                // is after today, and pays only October.
                for (const qint64 month : months) {
                    const QDate start = monthStart(firstYear, month);
                    if (start > options.today) break;
                    if (behind && start.addMonths(1) > options.today) break;
                    // Each month is paid within its first twelve days, and never after today.
                    pay(PaymentType::mensualite, plan.monthly * factor / 100, month,
                        std::min(options.today, start.addDays(draw.below(12))));
                }
            }
        }

        if (options.expenses) {
            // Expenses run month by month from 1 July of the first year up to today, so the months
            // before the October start also get salaries and running costs.
            for (QDate month(firstYear, 7, 1); month <= options.today; month = month.addMonths(1)) {
                // Payday is the 28th, or today if that comes first.
                const QDate payday = std::min(options.today, month.addDays(27));
                for (int t = 0; t < school.teacherIds.size(); ++t) {
                    // The member is read back to learn the contract and salary saved earlier; only
                    // permanent members are paid.
                    const auto member = staff.getById(school.teacherIds[t]);
                    if (!member || member->contract != ContractType::permanent) continue;
                    ExpenseModel salary;
                    salary.id = newId(u"dep_");
                    salary.category = ExpenseCategory::salaire;
                    salary.label = QStringLiteral("Salaire %1").arg(member->fullName());
                    salary.amount = member->salary;
                    salary.paidAt = at(payday, 10);
                    salary.academicYear = year;
                    salary.method = PaymentMethod::virement;
                    salary.payee = member->fullName();
                    salary.teacherId = member->id;
                    salary.month = month.month();
                    salary.createdAt = now;
                    expenses.save(salary);
                }
                // Rent and supplies are fixed amounts, while the two utility bills are drawn anew
                // each month.
                const std::array<std::tuple<ExpenseCategory, const char*, qint64>, 4> running{{
                    {ExpenseCategory::loyer, "Loyer du bâtiment principal", 350000},
                    {ExpenseCategory::electricite, "Facture Senelec", 85000 + draw.below(30000)},
                    {ExpenseCategory::eau, "Facture SDE", 22000 + draw.below(8000)},
                    {ExpenseCategory::fourniture, "Craies, cahiers et fournitures de bureau", 45000},
                }};
                for (const auto& [category, label, amount] : running) {
                    ExpenseModel expense;
                    expense.id = newId(u"dep_");
                    expense.category = category;
                    expense.label = QString::fromUtf8(label);
                    expense.amount = amount;
                    // Running costs are paid between the 5th and the 14th, never after today.
                    expense.paidAt = at(std::min(options.today, month.addDays(4 + draw.below(10))), 11);
                    expense.academicYear = year;
                    expense.createdAt = now;
                    expenses.save(expense);
                }
            }
        }

        if (options.services) {
            const std::array<std::tuple<ServiceType, const char*, qint64, qint64>, 4> offered{{
                {ServiceType::cantine, "Cantine du midi", 5000, 15000},
                {ServiceType::transport, "Car de ramassage — ligne Santassou / Escale", 5000, 12500},
                {ServiceType::transport, "Car de ramassage — ligne Moricounda", 5000, 10000},
                {ServiceType::internat, "Internat des filles", 25000, 45000},
            }};
            for (size_t v = 0; v < offered.size(); ++v) {
                const auto& [type, name, registration, monthly] = offered[v];
                ServiceModel service;
                service.id = newId(u"srv_");
                service.type = type;
                service.name = QString::fromUtf8(name);
                service.registrationFee = registration;
                service.monthlyFee = monthly;
                // Only boarding has a capacity, 24; the other services get 0.
                service.capacity = type == ServiceType::internat ? 24 : 0;
                service.academicYear = year;
                service.createdAt = now;
                services.saveService(service);
                // These are attempts, not a count: boarding tries 24 pupils and each other service
                // one eighth of enrolled, so 48 pupils give 6 tries. A pupil drawn twice is
                // skipped, so there can be fewer subscribers. The empty check keeps below from
                // receiving 0.
                const int wanted = type == ServiceType::internat ? 24 : int(enrolled.size()) / 8;
                for (int s = 0; s < wanted && !enrolled.empty(); ++s) {
                    const auto& pupil = enrolled[size_t(draw.below(int(enrolled.size())))];
                    if (services.isSubscribed(service.id, pupil.id)) continue;
                    SubscriptionModel subscription;
                    subscription.id = QStringLiteral("sub_%1_%2").arg(identifierMicros()).arg(pupil.id);
                    subscription.studentId = pupil.id;
                    subscription.serviceId = service.id;
                    subscription.startDate = at(yearStart, 8);
                    // One subscriber in ten gets a 25% discount.
                    subscription.discountPercent = draw.chance(0.1) ? 25 : 0;
                    subscription.createdAt = now;
                    services.saveSubscription(subscription);
                }
            }
        }
    });
    return school;
}

}  // namespace tav::testing
