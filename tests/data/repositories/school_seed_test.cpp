// The seeded school that screen tests stand on: every kind of record is there and the same seed
// gives the same school.
#include "support/school_seed.h"
#include "data/repositories/fixtures.h"
#include "data/repositories/payment_repository.h"
#include "data/repositories/student_repository.h"

#include <gtest/gtest.h>

namespace tav::testing {
namespace {

class SchoolSeed : public fixtures::RepositoryTest {};

TEST_F(SchoolSeed, WritesAWholeSchoolThatReadsBack) {
    SchoolSeedOptions options;
    options.classes = 2;
    options.pupilsPerClass = 5;
    options.today = QDate(2026, 12, 14);
    const SeededSchool school = seedSchool(m_db, options);

    EXPECT_EQ(school.classIds.size(), 2);
    EXPECT_EQ(school.pupilIds.size(), 10);
    EXPECT_EQ(school.userIds.size(), 4);
    StudentRepository pupils(m_db);
    EXPECT_EQ(pupils.getAll(school.academicYear).size(), 10u);
    EXPECT_FALSE(PaymentRepository(m_db).getAll(school.academicYear).empty());
}

}  // namespace
}  // namespace tav::testing
