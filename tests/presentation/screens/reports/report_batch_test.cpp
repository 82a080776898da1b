#include "presentation/screens/reports/report_batch.h"

#include "core/pdf/pdf_output.h"
#include "platform/workers/worker_pool.h"
#include "support/home.h"
#include "support/waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

// The window closed during a batch of a class's cards: what its screen's batch was doing stops with it. No job
// runs once the batch has gone, and every card under its name is whole; the cards made so far are in place,
// and nothing of the batch's own is left beside them.
TEST(ReportBatchTest, AQuitDuringABatchLeavesNoJobRunningAndNoCardHalfWritten) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    tav::testing::setHome(home.path().toUtf8());
    std::vector<StudentModel> pupils;
    std::vector<ReportCard> cards;
    constexpr int kCards = 2000;
    for (int i = 0; i < kCards; ++i) {
        const QString id = QString::number(i);
        pupils.push_back(pupil(id, QStringLiteral("Awa"), QStringLiteral("Diop%1").arg(i)));
        cards.push_back(card(id));
    }
    const ClassModel schoolClass{.id = QStringLiteral("c"), .name = QStringLiteral("6e A")};
    const QString subFolder = PdfOutput::classFolder(schoolClass.name, 1);
    const QString folder = PdfOutput::folder(subFolder);

    auto* batch = new ReportBatch;
    int done = 0;
    QObject::connect(batch, &ReportBatch::progress, [&done](int value, int) { done = value; });
    batch->start(ReportBatch::plan(cards, pupils, 1), SchoolConfigModel{.name = QStringLiteral("École")}, schoolClass,
                 1, subFolder);
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done > 0; }, testing::kWaitMs));
    delete batch;
    const auto inFolder = [&folder] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    const QStringList written = inFolder();
    // The pool counts a thread as busy for a moment after its last job has answered: its threads come to rest,
    // and nothing more has been written meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([] { return batchWorkerPool()->activeThreadCount() == 0; }, testing::kWaitMs));
    EXPECT_EQ(inFolder(), written) << "a card was written after the quit";

    EXPECT_GT(written.size(), 0);
    EXPECT_LT(written.size(), kCards) << "the batch ended before the quit";
    for (const QString& name : written) {
        ASSERT_TRUE(name.startsWith(QStringLiteral("Bulletin_")) && name.endsWith(QStringLiteral(".pdf")))
            << name.toStdString();
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF")) << name.toStdString();
    }
    tav::testing::setHome(oldHome);
}

}  // namespace
}  // namespace tav
