/*
 * Checks the PublicationService row builders, which turn local school records (pupils, subject
 * averages, report cards, attendance, balances, access codes and class assignments) into JSON
 * rows. Each test feeds plain model values to one builder and compares the compact dumps of the
 * returned rows. A change in row order, key order, a null, a number's printed form or a dropped
 * record therefore shows up as a failing string. The builders are static and take only their
 * arguments, so no setup or call order is needed. twoDecimals and hacherCode are also checked on
 * their own, since the rows carry their results.
 */
#include "core/sync/publication_service.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

// Rows are compared as the compact JSON the server receives: key order, nulls and number forms at once.
std::vector<std::string> texts(const PublicationRows& rows) {
    std::vector<std::string> out;
    // The vector keeps the builder's row order, so a reordered, extra or missing row fails the
    // whole comparison.
    for (const auto& row : rows) out.push_back(row.dump());
    return out;
}

// Builds a QDateTime with the constructor's default local time spec. Hour and minute default to
// midnight, so day-only records need only three numbers.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Each case pairs an input with the text nlohmann prints for the rounded double. Whole results
// keep a trailing .0 because the value stays floating: 15.996 rounds to 16 and prints 16.0, while
// 10.0 / 3 = 3.333... prints 3.33.
TEST(PublicationNumbers, TwoDecimalsAsThePortalReadsThem) {
    const struct {
        double value;
        const char* json;
    } cases[] = {
        {14, "14.0"},          {12.5, "12.5"},   {13.3333, "13.33"}, {10.0 / 3, "3.33"},
        {15.996, "16.0"},      {19.999, "20.0"}, {0, "0.0"},         {0.125, "0.13"},  // an exact tie goes up
        {2.675, "2.67"},       {1.005, "1.0"},   {14.565, "14.56"},  // really 2.67499..., 1.00499..., 14.56499...
        {9.995000001, "10.0"}, {17.25, "17.25"}, {8.994999, "8.99"},
    };
    for (const auto& c : cases) {
        // Streaming c.value names the failing input, since the tie and binary-representation cases
        // differ only far past the second decimal.
        EXPECT_EQ(nlohmann::ordered_json(PublicationService::twoDecimals(c.value)).dump(), c.json) << c.value;
    }
}

// The parti and suspendu pupils are expected to be dropped, while pupils with the default status
// or inscrit keep a row. A pupil whose class id matches no class still gets a row.
TEST(PublicationRows, PupilsEnrolledOnlyWithTheirClass) {
    const std::vector<ClassModel> classes{
        {.id = "cls_1", .name = "CM2 A", .level = "CM2"},
        {.id = "cls_2", .name = "6e B", .level = "6e"},
    };
    const std::vector<StudentModel> pupils{
        {.id = "elv_1",
         .matricule = "ELV-2024-0001",
         .firstName = "Aïssatou",
         .lastName = "Ndiaye-Sène",
         .gender = Gender::f,
         .classId = "cls_1",
         .parentId = "par_1"},
        {.id = "elv_2",
         .matricule = "ELV-2024-0002",
         .firstName = "Moussa",
         .lastName = "Diop",
         .gender = Gender::m,
         .classId = "cls_gone"},
        {.id = "elv_3",
         .matricule = "ELV-2024-0003",
         .firstName = "Parti",
         .lastName = "Ailleurs",
         .classId = "cls_1",
         .status = StudentStatus::parti},
        {.id = "elv_4",
         .matricule = "ELV-2024-0004",
         .firstName = "Ibrahima",
         .lastName = "Fall",
         .parentId = "par_2",
         .status = StudentStatus::inscrit},
        {.id = "elv_5",
         .matricule = "ELV-2024-0005",
         .firstName = "Awa",
         .lastName = "Ba",
         .gender = Gender::f,
         .classId = "cls_2",
         .status = StudentStatus::suspendu},
    };
    // Rows follow input order. For elv_2 the unknown class gives null classe and niveau, and the
    // missing parentId gives null. elv_4 has neither class nor gender, so its sexe prints M, the
    // default Gender's stored letter.
    EXPECT_EQ(
        texts(PublicationService::construireEleves(classes, pupils)),
        (std::vector<std::string>{
            R"({"ref":"elv_1","matricule":"ELV-2024-0001","prenom":"Aïssatou","nom":"Ndiaye-Sène","sexe":"F","classe":"CM2 A","niveau":"CM2","parent_ref":"par_1"})",
            R"({"ref":"elv_2","matricule":"ELV-2024-0002","prenom":"Moussa","nom":"Diop","sexe":"M","classe":null,"niveau":null,"parent_ref":null})",
            R"({"ref":"elv_4","matricule":"ELV-2024-0004","prenom":"Ibrahima","nom":"Fall","sexe":"M","classe":null,"niveau":null,"parent_ref":"par_2"})",
        }));
}

// Rows come out pupil by pupil and, within a pupil, subject by subject as given. Since elv_b comes
// before elv_a, the builder follows the container's iteration order instead of sorting by id.
// elv_c has no averages and adds no row.
TEST(PublicationRows, SubjectAveragesInMapOrderWithTheirTerm) {
    const PublicationService::AveragesByPupil averages{
        {"elv_b",
         {{.subjectName = "Français", .coefficient = 4, .average = 15.996},
          {.subjectName = "Mathématiques", .coefficient = 3, .average = 14}}},
        {"elv_a",
         {{.subjectName = "Français", .coefficient = 4, .average = 40.0 / 3},
          {.subjectName = "EPS", .coefficient = 1, .average = 7.999}}},
        {"elv_c", {}},
    };
    // The term argument 2 is copied into every row, and the coefficients print as integers.
    // Averages are rounded to two decimals: 15.996 becomes 16.0, 40 / 3 becomes 13.33 and 7.999
    // becomes 8.0. The expected appreciations are Bien for 16.0 and 14.0, Assez bien for 13.33 and
    // Très insuffisant for 8.0.
    EXPECT_EQ(
        texts(PublicationService::construireNotes(averages, 2)),
        (std::vector<std::string>{
            R"({"eleve_ref":"elv_b","trimestre":2,"matiere":"Français","coefficient":4,"moyenne":16.0,"appreciation":"Bien"})",
            R"({"eleve_ref":"elv_b","trimestre":2,"matiere":"Mathématiques","coefficient":3,"moyenne":14.0,"appreciation":"Bien"})",
            R"({"eleve_ref":"elv_a","trimestre":2,"matiere":"Français","coefficient":4,"moyenne":13.33,"appreciation":"Assez bien"})",
            R"({"eleve_ref":"elv_a","trimestre":2,"matiere":"EPS","coefficient":1,"moyenne":8.0,"appreciation":"Très insuffisant"})",
        }));
}

// A card yields a row only when it has at least one subject average. elv_2's empty list drops it
// even though it carries a rank and a class size.
TEST(PublicationRows, ReportCardsWithAtLeastOneAverage) {
    const std::vector<ReportCard> cards{
        {.studentId = "elv_1",
         .term = 1,  // the term given to the builder is the one published
         .averages = {{.subjectName = "Français", .coefficient = 2, .average = 16},
                      {.subjectName = "Calcul", .coefficient = 1, .average = 12}},
         .rank = 1,
         .classSize = 32,
         .classAverage = 11.0 / 3},
        {.studentId = "elv_2", .averages = {}, .rank = 2, .classSize = 32},
        {.studentId = "elv_3", .averages = {{.subjectName = "Français", .coefficient = 2, .average = 9.5}}},
    };
    // The moyenne is weighted by coefficient: elv_1 gives (16 x 2 + 12 x 1) / 3 = 44 / 3 =
    // 14.666..., printed 14.67, against 14 for a plain mean. classAverage 11 / 3 prints 3.67.
    // elv_3 leaves rank, classSize and classAverage unset, so they print null, and its 9.5 earns
    // Travail insuffisant.
    EXPECT_EQ(
        texts(PublicationService::construireBulletins(cards, 3)),
        (std::vector<std::string>{
            R"({"eleve_ref":"elv_1","trimestre":3,"moyenne":14.67,"rang":1,"effectif":32,"moyenne_classe":3.67,"mention":"Tableau d'honneur"})",
            R"({"eleve_ref":"elv_3","trimestre":3,"moyenne":9.5,"rang":null,"effectif":null,"moyenne_classe":null,"mention":"Travail insuffisant"})",
        }));
}

// Only records that are not present become rows. jour is the date part alone, so the late arrival
// at 23:30 still reports its own day. minutes is filled only for retard, and motif is null when no
// reason is given.
TEST(PublicationRows, AbsencesLeaveThePresentOut) {
    const std::vector<AttendanceModel> records{
        {.studentId = "elv_1", .date = local(2024, 11, 5), .status = AttendanceStatus::absent, .reason = "Malade"},
        {.studentId = "elv_1", .date = local(2024, 11, 6), .status = AttendanceStatus::present},
        {.studentId = "elv_2",
         .date = local(2025, 1, 9, 23, 30),
         .status = AttendanceStatus::retard,
         .lateMinutes = 15},
        {.studentId = "elv_3", .date = local(2025, 3, 1), .status = AttendanceStatus::excuse, .reason = "Décès"},
    };
    EXPECT_EQ(texts(PublicationService::construireAbsences(records)),
              (std::vector<std::string>{
                  R"({"eleve_ref":"elv_1","jour":"2024-11-05","statut":"absent","minutes":null,"motif":"Malade"})",
                  R"({"eleve_ref":"elv_2","jour":"2025-01-09","statut":"retard","minutes":15,"motif":null})",
                  R"({"eleve_ref":"elv_3","jour":"2025-03-01","statut":"excuse","minutes":null,"motif":"Décès"})",
              }));
}

// total_du adds the registration fee to nine school months of the monthly fee and monthly
// services. mois_impayes lists each of those months missing from paidMonths, in school-year order
// from October to June, whatever was paid in amounts.
TEST(PublicationRows, BalancesWithTheirUnpaidSchoolMonths) {
    const PublicationService::BalancesByPupil balances{
        {"elv_2",
         {.registrationDue = 25000,
          .monthlyDue = 15000,
          .registrationPaid = 25000,
          .monthlyPaid = 30000,
          .otherPaid = 5000,
          .paidMonths = {10, 11},
          .monthlyServicesDue = 2000,
          .servicesPaid = 4000}},
        {"elv_1",
         {.registrationDue = 10000,
          .monthlyDue = 1000,
          .registrationPaid = 10000,
          .monthlyPaid = 9000,
          .paidMonths = {10, 11, 12, 1, 2, 3, 4, 5, 6}}},
        {"elv_3", {.monthlyDue = 1000, .paidMonths = {10, 12, 6, 7}}},
    };
    // elv_1 owes 10000 + 9 x 1000 = 19000 and pays exactly that, which leaves 0 and an empty month
    // list. elv_3 owes 9 x 1000 = 9000 and has paid nothing. Its paid June drops out of the list
    // and its July lies outside the school months, leaving November and January to May. For elv_2,
    // reste is 178000 - 59000 = 119000, the paid total without the 5000 of other payments.
    EXPECT_EQ(
        texts(PublicationService::construireSoldes(balances)),
        (std::vector<std::string>{
            // due 25000 + 9 x 15000 + 9 x 2000; paid 25000 + 30000 + 4000 + 5000; other payments lower nothing
            R"({"eleve_ref":"elv_2","total_du":178000,"total_paye":64000,"reste":119000,"mois_impayes":"Décembre,Janvier,Février,Mars,Avril,Mai,Juin"})",
            R"({"eleve_ref":"elv_1","total_du":19000,"total_paye":19000,"reste":0,"mois_impayes":""})",
            R"({"eleve_ref":"elv_3","total_du":9000,"total_paye":0,"reste":9000,"mois_impayes":"Novembre,Janvier,Février,Mars,Avril,Mai"})",
        }));
}

// Each code that is not revoked becomes an account row. The row carries only the code's digest,
// the expiry as a date without time and the revoque flag, and looks up name and phone by targetId.
TEST(PublicationRows, AccountsLeaveOnlyAsDigests) {
    const std::vector<AccessCode> codes{
        {.code = "PAR-AB2C-D3EF",
         .role = PortalRole::parent,
         .targetId = "par_1",
         .expiresAt = local(2025, 10, 31, 23, 59)},
        {.code = "PAR-ZZZZ-ZZZZ", .role = PortalRole::parent, .targetId = "par_1", .revoked = true},
        {.code = "ENS-2345-6789",
         .role = PortalRole::enseignant,
         .targetId = "ens_9",
         .expiresAt = local(2023, 10, 31, 23, 59)},
    };
    const QHash<QString, QString> names{{"par_1", "Ousmane Diallo"}};
    const QHash<QString, QString> phones{{"par_1", "77 123 45 67"}};
    const auto rows = PublicationService::construireComptes(codes, names, phones);
    ASSERT_EQ(rows.size(), 2u);  // the withdrawn code is left out, the expired one stays
    // This digest is the one hacherCode gives for the same code in the next test, which ties the
    // account rows to that function.
    EXPECT_EQ(
        rows[0].dump(),
        R"({"role":"parent","ref":"par_1","nom":"Ousmane Diallo","telephone":"77 123 45 67","code_hash":"6bc2f7971d9822dc65c5bb1feba0f0dded288e7b75d9b787a135d92e5a6b1589","expire_le":"2025-10-31","revoque":false})");
    // ens_9 has no entry in either map. A missing name prints an empty string, while a missing
    // phone prints null.
    EXPECT_EQ(rows[1]["role"], "enseignant");
    EXPECT_EQ(rows[1]["nom"], "");
    EXPECT_TRUE(rows[1]["telephone"].is_null());
    EXPECT_EQ(rows[1]["expire_le"], "2023-10-31");
    // Scans every dumped row for the start of the plain code, so no field may carry the raw code.
    for (const auto& row : rows) EXPECT_EQ(row.dump().find("PAR-AB2C"), std::string::npos);
}

// Upper- and lower-case spellings of a code give the same digest. A leading space is not trimmed
// and yields a different digest.
TEST(PublicationRows, CodeDigestIgnoresCaseButNotSpaces) {
    const QString digest = QStringLiteral("6bc2f7971d9822dc65c5bb1feba0f0dded288e7b75d9b787a135d92e5a6b1589");
    EXPECT_EQ(PublicationService::hacherCode("PAR-AB2C-D3EF"), digest);
    EXPECT_EQ(PublicationService::hacherCode("par-ab2c-d3ef"), digest);
    EXPECT_EQ(PublicationService::hacherCode(" PAR-AB2C-D3EF"),
              QStringLiteral("896a6e9c105bd7afb1610abd3fc1b4b1f174d3df168a907d632de980fa368c4a"));
}

// For each class whose main teacher is in staff, the builder expects a titulaire row with null
// matiere and titulaire 1. Then comes one row per subject whose teacher is in staff. Subjects with
// no teacher or an unknown one, such as Dessin and Anglais, are dropped.
TEST(PublicationRows, AssignmentsOfKnownStaffOnly) {
    const std::vector<ClassModel> classes{
        {.id = "cls_1", .name = "CM2 A", .mainTeacher = "ens_1"},
        {.id = "cls_2", .name = "CM1 B", .mainTeacher = "ens_gone"},
        {.id = "cls_3", .name = "CP", .mainTeacher = "ens_2"},
        {.id = "cls_4", .name = "CE1"},
    };
    const std::vector<TeacherModel> staff{{.id = "ens_1"}, {.id = "ens_2"}};
    const QHash<QString, std::vector<SubjectModel>> subjects{
        {"cls_1",
         {{.name = "Français", .teacher = "ens_1"},
          {.name = "Calcul", .teacher = "ens_2"},
          {.name = "Éveil", .teacher = "ens_2"},
          {.name = "Dessin"},
          {.name = "Anglais", .teacher = "ens_gone"}}},
        {"cls_2", {{.name = "Lecture", .teacher = "ens_1"}}},
        {"cls_4", {}},
    };
    // cls_2 keeps its Lecture row though its main teacher is unknown. cls_3 has no subjects entry
    // and yields only its titulaire row, and cls_4 has neither and yields nothing. Rows follow
    // class order, with the titulaire row first.
    EXPECT_EQ(texts(PublicationService::construireAffectations(classes, staff, subjects)),
              (std::vector<std::string>{
                  R"({"enseignant_ref":"ens_1","classe":"CM2 A","matiere":null,"titulaire":1})",
                  R"({"enseignant_ref":"ens_1","classe":"CM2 A","matiere":"Français","titulaire":0})",
                  R"({"enseignant_ref":"ens_2","classe":"CM2 A","matiere":"Calcul","titulaire":0})",
                  R"({"enseignant_ref":"ens_2","classe":"CM2 A","matiere":"Éveil","titulaire":0})",
                  R"({"enseignant_ref":"ens_1","classe":"CM1 B","matiere":"Lecture","titulaire":0})",
                  R"({"enseignant_ref":"ens_2","classe":"CP","matiere":null,"titulaire":1})",
              }));
}

}  // namespace
}  // namespace tav
