/*
 * Checks copyWith on StudentModel, UserModel and SchoolConfigModel, plus the defaults of
 * SchoolConfigModel::empty and the hasLogoImage test. copyWith takes a patch written with
 * designated initializers, and a field left out of the patch keeps the original value. The models
 * have no equality operator, so whole records are compared as std::tie tuples of every field. The
 * models read a patch entry given as std::nullopt differently: a student's classId keeps its
 * value, while the school's optional texts are cleared.
 */
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tav {
namespace {

// Records define no equality of their own; the tests compare every field.
auto fields(const StudentModel& s) {
    // Lists every StudentModel field so that tuple == compares them all. A field added to the
    // model but not here would escape the copy tests.
    return std::tie(s.id, s.matricule, s.firstName, s.lastName, s.gender, s.birthDate, s.birthPlace, s.birthCertificate,
                    s.nationality, s.classId, s.parentId, s.parent2Id, s.photo, s.status, s.enrollmentDate,
                    s.academicYear, s.previousSchool, s.isRepeating, s.scholarshipPercent, s.medicalNotes, s.notes,
                    s.createdAt);
}

// Same for SchoolConfigModel, including the four optional texts and both timestamps.
auto fields(const SchoolConfigModel& c) {
    return std::tie(c.id, c.name, c.city, c.address, c.matricule, c.logo, c.phone, c.email, c.director, c.academicYear,
                    c.currency, c.language, c.type, c.website, c.directorSignature, c.seal, c.logoImage,
                    c.hideGradesIfUnpaid, c.createdAt, c.updatedAt);
}

// Many fields get non-default values, such as isRepeating true and scholarshipPercent 25, so a
// copy that fell back to defaults would differ.
StudentModel samplePupil() {
    const QDateTime created(QDate(2025, 9, 1), QTime(10, 0));
    return StudentModel{.id = "elv_1",
                        .matricule = "ELV-2025-0001",
                        .firstName = "Awa",
                        .lastName = "Diop",
                        .gender = Gender::f,
                        .birthDate = QDateTime(QDate(2014, 3, 2), QTime(0, 0)),
                        .birthPlace = "Dakar",
                        .nationality = "Sénégalaise",
                        .classId = "cls_1",
                        .parentId = "par_1",
                        .status = StudentStatus::inscrit,
                        .enrollmentDate = created,
                        .academicYear = "2025-2026",
                        .isRepeating = true,
                        .scholarshipPercent = 25,
                        .notes = "RAS",
                        .createdAt = created};
}

SchoolConfigModel sampleConfig() {
    // Starting from empty() supplies the id "default" and the other defaults that later tests
    // compare against. The three image fields and the website are then set, so clearing any of
    // them is visible.
    SchoolConfigModel config = SchoolConfigModel::empty();
    config.name = "École Les Baobabs";
    config.website = "https://baobabs.sn";
    config.directorSignature = "/img/signature.png";
    config.seal = "/img/cachet.png";
    config.logoImage = "/img/logo.png";
    config.createdAt = QDateTime(QDate(2024, 1, 1), QTime(9, 0));
    config.updatedAt = config.createdAt;
    return config;
}

TEST(StudentCopy, NothingGivenCopiesEveryField) {
    const StudentModel pupil = samplePupil();
    // An empty patch reproduces every field, the timestamps included.
    EXPECT_TRUE(fields(pupil.copyWith({})) == fields(pupil));
}

TEST(StudentCopy, ReplacesOnlyTheGivenFields) {
    const StudentModel pupil = samplePupil();
    // Designated initializers must follow the patch type's declaration order, which puts
    // academicYear before classId, unlike the field order used in samplePupil.
    const StudentModel moved = pupil.copyWith({.academicYear = "2026-2027", .classId = "cls_2", .isRepeating = false});
    EXPECT_EQ(moved.academicYear, "2026-2027");
    EXPECT_EQ(moved.classId, QString("cls_2"));
    EXPECT_FALSE(moved.isRepeating);
    EXPECT_EQ(moved.status, StudentStatus::inscrit);
    EXPECT_EQ(moved.createdAt, pupil.createdAt);

    // Changing only the status leaves class, year and the repeating flag as they were.
    const StudentModel departed = pupil.copyWith({.status = StudentStatus::parti});
    EXPECT_EQ(departed.status, StudentStatus::parti);
    EXPECT_EQ(departed.classId, pupil.classId);
    EXPECT_EQ(departed.academicYear, pupil.academicYear);
    EXPECT_TRUE(departed.isRepeating);
}

TEST(StudentCopy, ClassGivenAsNothingIsKept) {
    const StudentModel pupil = samplePupil();
    // In a student patch std::nullopt means "not given", so classId stays cls_1 instead of being
    // cleared.
    const StudentModel copy = pupil.copyWith({.classId = std::nullopt});
    EXPECT_EQ(copy.classId, QString("cls_1"));
}

TEST(UserCopy, ReplacesThePinDigestOnly) {
    const UserModel user{.id = "usr_1",
                         .firstName = "Moussa",
                         .lastName = "Ba",
                         .username = "mba",
                         .pinHash = "old",
                         .role = UserRole::comptable,
                         .recoveryHash = "rec"};
    // Only pinHash is replaced, and the recovery digest, username and role carry over. An empty
    // patch keeps the old digest.
    const UserModel copy = user.copyWith({.pinHash = "new"});
    EXPECT_EQ(copy.pinHash, "new");
    EXPECT_EQ(copy.recoveryHash, user.recoveryHash);
    EXPECT_EQ(copy.username, user.username);
    EXPECT_EQ(copy.role, user.role);
    EXPECT_EQ(user.copyWith({}).pinHash, "old");
}

TEST(SchoolConfigCopy, NothingGivenCopiesEveryField) {
    const SchoolConfigModel config = sampleConfig();
    EXPECT_TRUE(fields(config.copyWith({})) == fields(config));
}

TEST(SchoolConfigCopy, OptionalFieldsGivenAsNothingAreCleared) {
    const SchoolConfigModel config = sampleConfig();
    // Here std::nullopt clears logoImage, and hasLogoImage follows. The other optional fields are
    // untouched.
    const SchoolConfigModel cleared = config.copyWith({.logoImage = std::nullopt});
    EXPECT_FALSE(cleared.logoImage.has_value());
    EXPECT_FALSE(cleared.hasLogoImage());
    EXPECT_EQ(cleared.website, config.website);
    EXPECT_EQ(cleared.directorSignature, config.directorSignature);
    EXPECT_EQ(cleared.seal, config.seal);

    // The school form passes each optional field as an std::optional.
    const std::optional<QString> emptied;
    const std::optional<QString> typed = QStringLiteral("https://nouveau.sn");
    const SchoolConfigModel fromForm =
        config.copyWith({.website = typed, .directorSignature = emptied, .seal = emptied, .logoImage = emptied});
    EXPECT_EQ(fromForm.website, typed);
    EXPECT_FALSE(fromForm.directorSignature.has_value());
    EXPECT_FALSE(fromForm.seal.has_value());
    EXPECT_FALSE(fromForm.logoImage.has_value());
}

TEST(SchoolConfigCopy, NeverChangesIdYearLanguageOrCreation) {
    const SchoolConfigModel config = sampleConfig();
    const QDateTime later(QDate(2025, 5, 5), QTime(12, 0));
    // Every field given here is replaced. id, academicYear, language and createdAt are not in the
    // patch and stay as in config; id stays "default" from empty().
    const SchoolConfigModel copy = config.copyWith({.name = "Autre",
                                                    .type = SchoolType::internat,
                                                    .city = "Thiès",
                                                    .address = "Rue 1",
                                                    .matricule = "AGR-1",
                                                    .logo = "#112233",
                                                    .phone = "77",
                                                    .email = "a@b.sn",
                                                    .website = "w",
                                                    .director = "D",
                                                    .currency = "XOF",
                                                    .directorSignature = "s",
                                                    .seal = "c",
                                                    .logoImage = "l",
                                                    .hideGradesIfUnpaid = true,
                                                    .updatedAt = later});
    EXPECT_EQ(copy.id, "default");
    EXPECT_EQ(copy.academicYear, config.academicYear);
    EXPECT_EQ(copy.language, config.language);
    EXPECT_EQ(copy.createdAt, config.createdAt);
    EXPECT_EQ(copy.name, "Autre");
    EXPECT_EQ(copy.type, SchoolType::internat);
    EXPECT_EQ(copy.city, QString::fromUtf8("Thiès"));
    EXPECT_EQ(copy.currency, "XOF");
    EXPECT_EQ(copy.logoImage, QString("l"));
    EXPECT_TRUE(copy.hideGradesIfUnpaid);
    EXPECT_EQ(copy.updatedAt, later);
}

TEST(SchoolConfig, EmptySettings) {
    // Taken before empty(), so the createdAt it stamps can be checked as not earlier.
    const QDateTime before = QDateTime::currentDateTime();
    const SchoolConfigModel config = SchoolConfigModel::empty();
    EXPECT_EQ(config.id, "default");
    EXPECT_EQ(config.type, SchoolType::francais);
    EXPECT_EQ(config.logo, "#0F6E56");
    EXPECT_EQ(config.academicYear, "2026-2027");
    EXPECT_EQ(config.currency, "FCFA");
    EXPECT_EQ(config.language, "fr");
    EXPECT_FALSE(config.hideGradesIfUnpaid);
    for (const QString* text : {&config.name, &config.city, &config.address, &config.matricule, &config.phone,
                                &config.email, &config.director}) {
        EXPECT_TRUE(text->isEmpty());
    }
    // Each optional converts to false when unset, so this checks that all four start empty.
    EXPECT_FALSE(config.website || config.directorSignature || config.seal || config.logoImage);
    EXPECT_GE(config.createdAt, before);
    EXPECT_EQ(config.createdAt, config.updatedAt);
    // The stamp is in local time rather than UTC.
    EXPECT_EQ(config.createdAt.timeSpec(), Qt::LocalTime);
}

TEST(SchoolConfig, LogoImageNeedsAText) {
    SchoolConfigModel config;
    EXPECT_FALSE(config.hasLogoImage());
    // A logoImage holding a null QString still counts as no image, so having a value is not enough
    // for hasLogoImage.
    config.logoImage = QString();
    EXPECT_FALSE(config.hasLogoImage());
    config.logoImage = QStringLiteral("/img/logo.png");
    EXPECT_TRUE(config.hasLogoImage());
}

}  // namespace
}  // namespace tav
