#include "presentation/screens/reports/report_batch.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

StudentModel pupil(const QString& id, const QString& first, const QString& last) {
    return StudentModel{.id = id, .matricule = QStringLiteral("ELV-") + id, .firstName = first, .lastName = last};
}

ReportCard card(const QString& id) {
    return ReportCard{.studentId = id, .averages = {SubjectAverage{QStringLiteral("Français"), 4, 12}}};
}

TEST(ReportBatchTest, EveryCardGetsAFileOfItsOwn) {
    const std::vector<StudentModel> pupils{pupil("1", "Awa", "Diop"), pupil("2", "Awa", "Diop"),
                                           pupil("3", "AWA", "diop"), pupil("4", "Noël", "Sow/Ba"),
                                           pupil("5", "Awa", "Diop ")};
    const auto jobs = ReportBatch::plan({card("1"), card("2"), card("3"), card("4"), card("5"), card("x")}, pupils, 2);
    ASSERT_EQ(jobs.size(), 6u);
    EXPECT_EQ(jobs[0].fileName, QStringLiteral("Bulletin_Diop_Awa_T2.pdf"));
    EXPECT_EQ(jobs[1].fileName, QStringLiteral("Bulletin_Diop_Awa_ELV-2_T2.pdf"));
    EXPECT_EQ(jobs[2].fileName, QStringLiteral("Bulletin_diop_AWA_ELV-3_T2.pdf"));
    EXPECT_EQ(jobs[3].fileName, QStringLiteral("Bulletin_Sow_Ba_Noël_T2.pdf"));  // cleaned
    EXPECT_EQ(jobs[4].fileName, QStringLiteral("Bulletin_Diop _Awa_T2.pdf"));
    EXPECT_TRUE(jobs[5].fileName.isEmpty());  // no such pupil: that card fails when run
    EXPECT_EQ(jobs[1].pupil.id, QStringLiteral("2"));
}

TEST(ReportBatchTest, TheSameMatriculeTwiceStillGivesTwoFiles) {
    StudentModel a = pupil("1", "Awa", "Diop");
    StudentModel b = pupil("2", "Awa", "Diop");
    StudentModel c = pupil("3", "Awa", "Diop");
    c.matricule = b.matricule;
    const auto jobs = ReportBatch::plan({card("1"), card("2"), card("3")}, {a, b, c}, 1);
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_NE(jobs[1].fileName, jobs[2].fileName);
}

}  // namespace
}  // namespace tav
