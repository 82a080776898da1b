/*
 * Checks the portal's pure rules, with no widgets or database involved. It covers the wording of
 * code counts, the end-of-October expiry of codes, and validity in whole days with its
 * under-thirty warning. It also covers how a holder's name and detail read and match a search, the
 * children and teacher load lines, sheet file names, pill widths and the age text of the last
 * publication. Every test passes fixed dates, so no result depends on the clock.
 */
#include "presentation/screens/portal/last_publication.h"
#include "presentation/screens/portal/portal_holder.h"
#include "presentation/widgets/labels/pill.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Builds a code with just its text, expiry and revocation flag set.
AccessCode codeExpiring(const QDateTime& expiresAt, bool revoked = false) {
    return AccessCode{.code = QStringLiteral("PAR-AAAA-BBBB"), .expiresAt = expiresAt, .revoked = revoked};
}

TEST(PortalRules, ActiveCodesReadSingularUpToOneAndLeaveOutWithdrawnAndExpiredOnes) {
    EXPECT_EQ(portal::activeCodesLine(0), "0 code actif");
    EXPECT_EQ(portal::activeCodesLine(1), "1 code actif");
    EXPECT_EQ(portal::activeCodesLine(2), "2 codes actifs");
    EXPECT_EQ(portal::activeCodesLine(1411), "1411 codes actifs");

    // Of the four codes, the one 20 days out and the one expiring exactly now count; the revoked
    // one and the one a second past expiry do not, giving 2.
    const QDateTime now(QDate(2026, 10, 10), QTime(9, 0));
    const std::vector<AccessCode> codes{codeExpiring(now.addDays(20)), codeExpiring(now.addDays(20), true),
                                        codeExpiring(now.addSecs(-1)), codeExpiring(now)};
    EXPECT_EQ(portal::countActive(codes, now), 2);  // at the very instant of expiry a code still works
}

TEST(PortalRules, ACodeServesUntilTheEndOfOctoberOfItsSchoolYear) {
    const struct {
        QDate issued;
        QDate expires;
    } cases[] = {
        {QDate(2027, 1, 5), QDate(2027, 10, 31)},   {QDate(2026, 10, 1), QDate(2026, 10, 31)},
        {QDate(2026, 10, 31), QDate(2026, 10, 31)}, {QDate(2026, 11, 1), QDate(2027, 10, 31)},
        {QDate(2026, 12, 31), QDate(2027, 10, 31)}, {QDate(2027, 9, 15), QDate(2027, 10, 31)},
    };
    // The cases show the rule. A code issued January to October ends on 31 October of that year at
    // 23:59 local time. One issued in November or December ends on 31 October of the next year, so
    // 1 November 2026 gives 31/10/2027.
    for (const auto& c : cases) {
        const QDateTime expiry = portal::codeExpiry(c.issued);
        EXPECT_EQ(expiry, QDateTime(c.expires, QTime(23, 59))) << c.issued.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(expiry.timeSpec(), Qt::LocalTime);
    }
}

TEST(PortalRules, ValidityInWholeDaysOrangeUnderThirty) {
    const QDateTime now(QDate(2026, 10, 5), QTime(10, 0));
    const struct {
        QDateTime expires;
        QString text;
        bool soon;
    } cases[] = {
        // Issued in October: the end of that same October, fewer than 30 days away.
        {portal::codeExpiry(now.date()), "26 jours", true},
        {now.addDays(30), "30 jours", false},
        {now.addDays(30).addSecs(-60), "29 jours", true},
        {portal::codeExpiry(QDate(2026, 11, 1)), "391 jours", false},
        {now.addDays(-3), "0 jours", true},
    };
    // Days are floored. From 5 October 10:00 to 31 October 23:59 is 26 days and about 14 hours,
    // shown as 26 and under 30, so soon. 30 days less a minute reads 29. 31 October 2027 is 365 +
    // 26 = 391 days away. A past date reads 0 jours and counts as soon.
    for (const auto& c : cases) {
        const AccessCode code = codeExpiring(c.expires);
        EXPECT_EQ(portal::validityText(code, now), c.text) << c.expires.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(portal::expiresSoon(code, now), c.soon) << c.expires.toString(Qt::ISODate).toStdString();
    }
    // The end date prints day and month without leading zeros, as in 5/3/2027.
    EXPECT_EQ(portal::validUntilText(QDateTime(QDate(2027, 10, 31), QTime(23, 59))), "Valable jusqu'au 31/10/2027");
    EXPECT_EQ(portal::validUntilText(QDateTime(QDate(2027, 3, 5), QTime(23, 59))), "Valable jusqu'au 5/3/2027");
}

TEST(PortalRules, HoldersShowTheirRelationOrSpecialityWithThePhoneAndMatchTheSearchAsTyped) {
    ParentModel mother{.id = "par_1", .firstName = "Aïssatou", .lastName = "Diallo", .phone = "77 123 45 67"};
    mother.relationship = ParentRelationship::mere;
    const PortalHolder guardian = PortalHolder::fromParent(mother);
    EXPECT_EQ(guardian.name(), "Aïssatou Diallo");
    EXPECT_EQ(guardian.detail(), "Mère  ·  77 123 45 67");
    EXPECT_EQ(guardian.role, PortalRole::parent);
    // An empty first name leaves just the last name, and a parent with no relationship set reads
    // Tuteur.
    ParentModel unknown{.id = "par_2", .firstName = "", .lastName = "Sow"};
    EXPECT_EQ(PortalHolder::fromParent(unknown).name(), "Sow");
    EXPECT_EQ(PortalHolder::fromParent(unknown).detail(), "Tuteur");  // no phone: no dangling separator

    TeacherModel teacher{.id = "ens_1", .firstName = "Moussa", .lastName = "Ndiaye", .phone = "70 000 00 01"};
    // A teacher's label is the speciality when one is set and Enseignant otherwise, joined to the
    // phone by the same spaced dot as for parents.
    EXPECT_EQ(PortalHolder::fromTeacher(teacher).detail(), "Enseignant  ·  70 000 00 01");
    teacher.speciality = QStringLiteral("Mathématiques");
    EXPECT_EQ(PortalHolder::fromTeacher(teacher).detail(), "Mathématiques  ·  70 000 00 01");
    EXPECT_EQ(PortalHolder::fromTeacher(teacher).role, PortalRole::enseignant);

    const struct {
        const char* search;
        bool in;
    } cases[] = {
        {"", true},       {"   ", true},    {"aïssatou", true}, {"DIALLO", true}, {"ssatou dia", true},
        {"123 45", true}, {"12345", false}, {"diallo ", false}, {"fall", false},
    };
    // Empty or whitespace-only searches match everyone, but any other search is used untrimmed, so
    // a trailing space fails. Case and the first/last name boundary are ignored, and the phone is
    // compared as written, so 12345 misses 77 123 45 67.
    for (const auto& c : cases) EXPECT_EQ(guardian.matches(QString::fromUtf8(c.search)), c.in) << c.search;
}

TEST(PortalRules, ChildrenLoadAndSheetName) {
    StudentModel awa{.matricule = "ELV-2026-0001", .firstName = "Awa", .lastName = "Ndiaye"};
    StudentModel ali{.matricule = "ELV-2026-0002", .firstName = "Ali", .lastName = "Ndiaye"};
    EXPECT_EQ(portal::childrenLines({awa, ali}), QStringList({"Awa (ELV-2026-0001)", "Ali (ELV-2026-0002)"}));
    EXPECT_TRUE(portal::childrenLines({}).isEmpty());

    EXPECT_EQ(portal::loadText(std::nullopt).count, "Aucune classe");
    EXPECT_EQ(portal::loadText(TeacherWorkload{}).count, "Aucune classe");
    // Four classes are counted, but only the first three names are listed.
    const auto load = portal::loadText(
        TeacherWorkload{.classCount = 4, .subjectCount = 5, .classNames = {"6e A", "6e B", "CM1 A", "CM2 A"}});
    EXPECT_EQ(load.count, "4 classe(s)");
    EXPECT_EQ(load.classes, "6e A, 6e B, CM1 A");

    // Spaces become underscores behind the Acces_ prefix.
    EXPECT_EQ(portal::accessSheetFileName("Awa Fatou Ndiaye"), "Acces_Awa_Fatou_Ndiaye");
}

TEST(PortalRules, EveryStateOfACodeFitsItsColumn) {
    // The pill width of every label the status can show must stay within 134 - 16.
    for (const char* label : {"Jamais utilisé", "Actif", "Expiré", "Retiré"})
        EXPECT_LE(Pill::widthFor(QString::fromUtf8(label), false), 134 - 16) << label;
}

TEST(LastPublication, AgeInWholeDaysOfTwentyFourHours) {
    const QDateTime now(QDate(2026, 3, 10), QTime(8, 0));
    const struct {
        QDateTime last;
        QString text;
    } cases[] = {
        {now.addSecs(-60), "aujourd'hui"},
        {now.addSecs(-23 * 3600), "aujourd'hui"},  // the previous calendar day
        {now.addSecs(-24 * 3600), "hier"},
        {now.addSecs(-47 * 3600), "hier"},
        {now.addSecs(-48 * 3600), "il y a 2 jours"},
        {now.addDays(-5), "il y a 5 jours"},
        {now.addDays(-29), "il y a 29 jours"},
        {now.addDays(-30), "08/02/2026"},
        {now.addDays(-45), "24/01/2026"},
        {now.addSecs(3600), "aujourd'hui"},  // the clock put back
    };
    // Age counts 24-hour spans, not calendar days. At 08:00 on 10 March, 23 hours back is 9 March
    // yet still today, and 24 to 47 hours back is yesterday. From 30 days back the full date
    // prints with leading zeros, so 30 days gives 08/02/2026. A future time also reads today.
    for (const auto& c : cases) EXPECT_EQ(LastPublication::quand(c.last, now), c.text) << c.text.toStdString();
}

}  // namespace
}  // namespace tav
