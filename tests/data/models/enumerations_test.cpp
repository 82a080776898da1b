/*
 * Pins down each model enumeration's helper EnumX<E>: declared value order, index, enumerator
 * name, qualified toString, stored text, parsing stored text back, display labels where the
 * enumeration has them, and the fallback for unknown input. expectTable runs these shared checks
 * from a table of Row entries. Single tests add inputs that fall back, such as labels, other
 * cases, padded text and other spellings, plus the section list per user role and the level list
 * per school cycle. Parsing is exact, with Gender's letters the one case-insensitive exception
 * shown. The fallback is set per enumeration and is not always the first value.
 */
#include "data/models/access_code_model.h"
#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/expense_model.h"
#include "data/models/grade_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/promotion_model.h"
#include "data/models/service_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"
#include "data/models/user_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

template <typename E>
struct Row {
    // The enumerator, matched by position against X::values().
    E value;
    // The enumerator name, as returned by X::name and placed after the type name by X::toString.
    const char* name;
    // Text written to and read from storage. In these tables it differs from name only for Gender,
    // which stores capital letters.
    const char* stored;
    const char* label;  // nullptr: the enumeration has no labels
};

// Checks one enumeration against its expected table: declared order, names, stored forms,
// reading back, labels, and the fallback for texts that name no value.
template <typename E>
void expectTable(const char* typeName, const std::vector<Row<E>>& rows, E fallback) {
    using X = EnumX<E>;
    // values() must list exactly the table's rows. The ASSERT stops on a count mismatch so the
    // indexing below stays in range.
    const QList<E> values = X::values();
    ASSERT_EQ(values.size(), static_cast<qsizetype>(rows.size())) << typeName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row<E>& row = rows[i];
        // Prefixes any failure in this iteration with Type.name, so the row at fault is named.
        SCOPED_TRACE(std::string(typeName) + "." + row.name);
        EXPECT_EQ(values[static_cast<qsizetype>(i)], row.value);
        EXPECT_EQ(X::index(row.value), static_cast<int>(i));
        EXPECT_EQ(X::name(row.value), QString::fromUtf8(row.name));
        // toString qualifies the enumerator name with the type, as in Gender.f.
        EXPECT_EQ(X::toString(row.value), QString::fromUtf8(typeName) + "." + QString::fromUtf8(row.name));
        EXPECT_EQ(X::value(row.value), QString::fromUtf8(row.stored));
        // Round trip: the stored text must parse back to the same value.
        EXPECT_EQ(X::fromValue(QString::fromUtf8(row.stored)), row.value);
        // if constexpr discards the unused branch, so X::displayName is only instantiated for
        // enumerations with labels. A table must give a label exactly for those and nullptr
        // otherwise.
        if constexpr (enumHasLabels<E>()) {
            ASSERT_NE(row.label, nullptr);
            EXPECT_EQ(X::displayName(row.value), QString::fromUtf8(row.label));
        } else {
            EXPECT_EQ(row.label, nullptr);
        }
    }
    SCOPED_TRACE(typeName);
    // A null string, an unknown word and a stray symbol name no value, so each must give the
    // fallback passed in.
    EXPECT_EQ(X::fromValue(QString()), fallback);
    EXPECT_EQ(X::fromValue(QStringLiteral("inconnu")), fallback);
    EXPECT_EQ(X::fromValue(QStringLiteral("%")), fallback);
}

TEST(Enumerations, GenderIsStoredAsUpperCaseLetter) {
    // Stored as capital M and F. Anything unreadable reads as m.
    expectTable<Gender>("Gender", {{Gender::m, "m", "M", "Masculin"}, {Gender::f, "f", "F", "Féminin"}}, Gender::m);
}

// Both cases of each letter parse, but nothing else does.
TEST(Enumerations, GenderReadsEitherCaseWithoutTrimming) {
    EXPECT_EQ(GenderX::fromValue("f"), Gender::f);
    EXPECT_EQ(GenderX::fromValue("F"), Gender::f);
    EXPECT_EQ(GenderX::fromValue("m"), Gender::m);
    EXPECT_EQ(GenderX::fromValue("M"), Gender::m);
    // Any other letter, a padded letter or the label itself reads as m.
    EXPECT_EQ(GenderX::fromValue("X"), Gender::m);
    EXPECT_EQ(GenderX::fromValue(" F"), Gender::m);
    EXPECT_EQ(GenderX::fromValue("Féminin"), Gender::m);
}

TEST(Enumerations, StudentStatus) {
    expectTable<StudentStatus>("StudentStatus",
                               {{StudentStatus::inscrit, "inscrit", "inscrit", "Inscrit"},
                                {StudentStatus::parti, "parti", "parti", "Parti"},
                                {StudentStatus::diplome, "diplome", "diplome", "Diplômé"},
                                {StudentStatus::suspendu, "suspendu", "suspendu", "Suspendu"}},
                               StudentStatus::inscrit);
    // A label or another case is not a stored name.
    EXPECT_EQ(StudentStatusX::fromValue("Parti"), StudentStatus::inscrit);
    // A trailing space is not trimmed either.
    EXPECT_EQ(StudentStatusX::fromValue("parti "), StudentStatus::inscrit);
}

// Unknown cycle text reads as primaire, the second value, not the first.
TEST(Enumerations, SchoolCycle) {
    expectTable<SchoolCycle>("SchoolCycle",
                             {{SchoolCycle::prescolaire, "prescolaire", "prescolaire", "Préscolaire"},
                              {SchoolCycle::primaire, "primaire", "primaire", "Primaire"},
                              {SchoolCycle::college, "college", "college", "Collège"},
                              {SchoolCycle::lycee, "lycee", "lycee", "Lycée"}},
                             SchoolCycle::primaire);
}

// The fallback here is tuteur, the last value.
TEST(Enumerations, ParentRelationship) {
    expectTable<ParentRelationship>("ParentRelationship",
                                    {{ParentRelationship::pere, "pere", "pere", "Père"},
                                     {ParentRelationship::mere, "mere", "mere", "Mère"},
                                     {ParentRelationship::tuteur, "tuteur", "tuteur", "Tuteur"}},
                                    ParentRelationship::tuteur);
}

TEST(Enumerations, StaffRoleAndContractType) {
    // For StaffRole and ContractType the fallback is the first value.
    expectTable<StaffRole>("StaffRole",
                           {{StaffRole::enseignant, "enseignant", "enseignant", "Enseignant"},
                            {StaffRole::surveillant, "surveillant", "surveillant", "Surveillant"},
                            {StaffRole::administratif, "administratif", "administratif", "Administratif"},
                            {StaffRole::technique, "technique", "technique", "Personnel technique"},
                            {StaffRole::direction, "direction", "direction", "Direction"}},
                           StaffRole::enseignant);
    expectTable<ContractType>("ContractType",
                              {{ContractType::permanent, "permanent", "permanent", "Permanent"},
                               {ContractType::vacataire, "vacataire", "vacataire", "Vacataire"},
                               {ContractType::stagiaire, "stagiaire", "stagiaire", "Stagiaire"}},
                              ContractType::permanent);
}

TEST(Enumerations, UserRole) {
    // Unknown roles read as secretaire, so an unreadable role never maps to directeur, the first
    // value.
    expectTable<UserRole>("UserRole",
                          {{UserRole::directeur, "directeur", "directeur", "Directeur"},
                           {UserRole::secretaire, "secretaire", "secretaire", "Secrétaire"},
                           {UserRole::comptable, "comptable", "comptable", "Comptable"},
                           {UserRole::enseignant, "enseignant", "enseignant", "Enseignant"}},
                          UserRole::secretaire);
}

TEST(Enumerations, GradeTypeReadsCompositionOnlyFromItsExactName) {
    // GradeType has no labels, so every row passes nullptr.
    expectTable<GradeType>("GradeType",
                           {{GradeType::devoir, "devoir", "devoir", nullptr},
                            {GradeType::composition, "composition", "composition", nullptr}},
                           GradeType::devoir);
    // Only the exact lower-case stored name gives composition. A capitalised spelling falls back
    // to devoir.
    EXPECT_EQ(GradeTypeX::fromValue("Composition"), GradeType::devoir);
}

TEST(Enumerations, AttendanceStatusWithLetters) {
    expectTable<AttendanceStatus>("AttendanceStatus",
                                  {{AttendanceStatus::present, "present", "present", "Présent"},
                                   {AttendanceStatus::absent, "absent", "absent", "Absent"},
                                   {AttendanceStatus::retard, "retard", "retard", "Retard"},
                                   {AttendanceStatus::excuse, "excuse", "excuse", "Absence excusée"}},
                                  AttendanceStatus::present);
    // letter gives one capital letter per status, the first letter of its name.
    EXPECT_EQ(AttendanceStatusX::letter(AttendanceStatus::present), "P");
    EXPECT_EQ(AttendanceStatusX::letter(AttendanceStatus::absent), "A");
    EXPECT_EQ(AttendanceStatusX::letter(AttendanceStatus::retard), "R");
    EXPECT_EQ(AttendanceStatusX::letter(AttendanceStatus::excuse), "E");
}

TEST(Enumerations, PaymentTypeAndMethod) {
    // The fallback is autre, the last value.
    expectTable<PaymentType>("PaymentType",
                             {{PaymentType::inscription, "inscription", "inscription", "Inscription"},
                              {PaymentType::mensualite, "mensualite", "mensualite", "Mensualité"},
                              {PaymentType::cantine, "cantine", "cantine", "Cantine"},
                              {PaymentType::transport, "transport", "transport", "Transport"},
                              {PaymentType::fourniture, "fourniture", "fourniture", "Fournitures"},
                              {PaymentType::examen, "examen", "examen", "Frais d'examen"},
                              {PaymentType::autre, "autre", "autre", "Autre"}},
                             PaymentType::autre);
    // Stored names keep their camel case, as orangeMoney shows.
    expectTable<PaymentMethod>("PaymentMethod",
                               {{PaymentMethod::especes, "especes", "especes", "Espèces"},
                                {PaymentMethod::wave, "wave", "wave", "Wave"},
                                {PaymentMethod::orangeMoney, "orangeMoney", "orangeMoney", "Orange Money"},
                                {PaymentMethod::virement, "virement", "virement", "Virement"},
                                {PaymentMethod::cheque, "cheque", "cheque", "Chèque"}},
                               PaymentMethod::especes);
    // The all-lower-case spelling is unknown and falls back to especes.
    EXPECT_EQ(PaymentMethodX::fromValue("orangemoney"), PaymentMethod::especes);
}

TEST(Enumerations, ExpenseCategory) {
    // The fallback is autre, the last of ten values.
    expectTable<ExpenseCategory>("ExpenseCategory",
                                 {{ExpenseCategory::salaire, "salaire", "salaire", "Salaires"},
                                  {ExpenseCategory::loyer, "loyer", "loyer", "Loyer"},
                                  {ExpenseCategory::electricite, "electricite", "electricite", "Électricité"},
                                  {ExpenseCategory::eau, "eau", "eau", "Eau"},
                                  {ExpenseCategory::fourniture, "fourniture", "fourniture", "Fournitures"},
                                  {ExpenseCategory::entretien, "entretien", "entretien", "Entretien et réparations"},
                                  {ExpenseCategory::transport, "transport", "transport", "Transport"},
                                  {ExpenseCategory::impot, "impot", "impot", "Impôts et taxes"},
                                  {ExpenseCategory::communication, "communication", "communication", "Communication"},
                                  {ExpenseCategory::autre, "autre", "autre", "Autre"}},
                                 ExpenseCategory::autre);
}

TEST(Enumerations, ServiceTypeAndSubscriptionStatus) {
    expectTable<ServiceType>("ServiceType",
                             {{ServiceType::cantine, "cantine", "cantine", "Cantine"},
                              {ServiceType::transport, "transport", "transport", "Transport"},
                              {ServiceType::internat, "internat", "internat", "Internat"}},
                             ServiceType::cantine);
    // SubscriptionStatus has no labels.
    expectTable<SubscriptionStatus>("SubscriptionStatus",
                                    {{SubscriptionStatus::actif, "actif", "actif", nullptr},
                                     {SubscriptionStatus::suspendu, "suspendu", "suspendu", nullptr},
                                     {SubscriptionStatus::termine, "termine", "termine", nullptr}},
                                    SubscriptionStatus::actif);
}

TEST(Enumerations, PromotionDecision) {
    expectTable<PromotionDecision>(
        "PromotionDecision",
        {{PromotionDecision::admis, "admis", "admis", "Admis"},
         {PromotionDecision::redouble, "redouble", "redouble", "Redouble"},
         {PromotionDecision::admisParDecision, "admisParDecision", "admisParDecision", "Admis (déc.)"},
         {PromotionDecision::oriente, "oriente", "oriente", "Réorienté"},
         {PromotionDecision::exclu, "exclu", "exclu", "Exclu"}},
        PromotionDecision::redouble);
    // A snake_case spelling is not read as admisParDecision and falls back to redouble.
    EXPECT_EQ(PromotionDecisionX::fromValue("admis_par_decision"), PromotionDecision::redouble);
}

TEST(Enumerations, PortalRoleReadsTeacherOnlyFromItsExactName) {
    expectTable<PortalRole>("PortalRole",
                            {{PortalRole::parent, "parent", "parent", nullptr},
                             {PortalRole::enseignant, "enseignant", "enseignant", nullptr}},
                            PortalRole::parent);
    // A capitalised spelling falls back to parent.
    EXPECT_EQ(PortalRoleX::fromValue("Enseignant"), PortalRole::parent);
}

TEST(Enumerations, SectionsByRole) {
    QList<int> all;
    // directeur sees all fourteen sections, 0 to 13. Every other role sees a fixed subset that
    // includes 0, 1, 5 and 13.
    for (int section = 0; section <= 13; ++section) all.append(section);
    EXPECT_EQ(UserRoleX::visibleSections(UserRole::directeur), all);
    EXPECT_EQ(UserRoleX::visibleSections(UserRole::secretaire), (QList<int>{0, 1, 5, 6, 8, 9, 13}));
    EXPECT_EQ(UserRoleX::visibleSections(UserRole::comptable), (QList<int>{0, 1, 5, 6, 7, 8, 13}));
    EXPECT_EQ(UserRoleX::visibleSections(UserRole::enseignant), (QList<int>{0, 1, 2, 4, 5, 9, 10, 13}));
}

TEST(Enumerations, SectionListsAreNewOnEveryCall) {
    // Appending to a returned list must not change what later calls return, so the next call still
    // has 7 entries.
    QList<int> first = UserRoleX::visibleSections(UserRole::secretaire);
    first.append(3);
    EXPECT_EQ(UserRoleX::visibleSections(UserRole::secretaire).size(), 7);
}

TEST(Enumerations, LevelsByCycle) {
    // Each cycle gives its level names in a fixed order, from the youngest class up.
    EXPECT_EQ(SchoolCycleX::levels(SchoolCycle::prescolaire),
              (QStringList{"Petite section", "Moyenne section", "Grande section"}));
    EXPECT_EQ(SchoolCycleX::levels(SchoolCycle::primaire), (QStringList{"CI", "CP", "CE1", "CE2", "CM1", "CM2"}));
    EXPECT_EQ(SchoolCycleX::levels(SchoolCycle::college), (QStringList{"6e", "5e", "4e", "3e"}));
    EXPECT_EQ(SchoolCycleX::levels(SchoolCycle::lycee), (QStringList{"2nde", "1ère", "Terminale"}));
}

}  // namespace
}  // namespace tav
