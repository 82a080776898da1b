// The main road of the report cards: marks stored, a class's cards computed and ranked by the
// grade repository, each card written as a PDF into the class's folder.
#include "core/pdf/pdf_output.h"
#include "core/pdf/report_card_pdf.h"
#include "data/repositories/grade_repository.h"
#include "database/app_database.h"
#include "pdf_fixtures.h"
#include "support/home.h"
#include "support/pdf_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ClassReportCards, RankedCardsOfAClassBecomePdfsInItsFolder) {
    QTemporaryDir dir;
    // HOME and XDG_CONFIG_HOME point into the temporary directory, so the database and the PDF
    // folder are created there; both are put back at the end.
    const QByteArray oldHome = qgetenv("HOME");
    tav::testing::setHome(dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    AppDatabase db(dir.filePath("letavelune.db"));
    GradeRepository grades(db);
    const QString year = QStringLiteral("2024-2025");
    const QDateTime created(QDate(2024, 10, 1), QTime(8, 0));
    // The subjects weigh 3 and 2, so a French mark counts more in the averages.
    grades.saveSubject({.id = "sub_fr",
                        .name = "Français",
                        .classId = "cls_1",
                        .coefficient = 3,
                        .position = 1,
                        .createdAt = created});
    grades.saveSubject({.id = "sub_ma",
                        .name = "Mathématiques",
                        .classId = "cls_1",
                        .coefficient = 2,
                        .position = 2,
                        .createdAt = created});
    // Counter that gives each grade a distinct id.
    int n = 0;
    auto mark = [&](const QString& pupil, const QString& subject, double score) {
        grades.saveGrade({.id = QStringLiteral("grd_%1").arg(++n),
                          .studentId = pupil,
                          .subjectId = subject,
                          .term = 1,
                          .score = score,
                          .academicYear = year,
                          .recordedAt = QDateTime(QDate(2024, 11, 4), QTime(9, 0))});
    };
    mark("elv_a", "sub_fr", 12);
    mark("elv_a", "sub_ma", 9);
    // Weighted by the coefficients, elv_b has (17×3 + 16×2) / 5 = 16.6 against elv_a's (12×3 +
    // 9×2) / 5 = 10.8, matching elv_b ranking above elv_a below.
    mark("elv_b", "sub_fr", 17);
    mark("elv_b", "sub_ma", 16);
    // elv_c has no mathematics mark, yet still gets a card and the last rank.
    mark("elv_c", "sub_fr", 8);

    // The cards come back in rank order, which the expected ranks list below relies on.
    const auto cards = grades.classReportCards(year, "cls_1", {"elv_a", "elv_b", "elv_c"}, 1);
    ASSERT_EQ(cards.size(), 3u);

    const ClassModel k = test::schoolClass();
    const QString folder = PdfOutput::classFolder(k.name, 1);
    QStringList ranks;
    for (const ReportCard& card : cards) {
        StudentModel pupil = test::pupil();
        // Using the student id as the first name gives each card a distinct file name, so three
        // files end up in the folder.
        pupil.firstName = card.studentId;
        const QByteArray bytes = ReportCardPdf::build(card, test::school(), k, pupil, 1).bytes;
        const QString path = PdfOutput::save(bytes, "Bulletin de " + pupil.fullName(), folder);
        test::PdfTools pdf(bytes);
        EXPECT_EQ(pdf.pages(), 1);
        const QString text = pdf.text().simplified();
        ranks << card.studentId + " " + ReportCardPdf::rankLabel(card);
        EXPECT_TRUE(text.contains(ReportCardPdf::rankLabel(card))) << text.toStdString();
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_EQ(ranks, (QStringList{"elv_b 1er / 3", "elv_a 2e / 3", "elv_c 3e / 3"}));
    EXPECT_EQ(QDir(PdfOutput::folder(folder)).entryList(QDir::Files).size(), 3);
    // The folder is named from the class name and the term, here "CM2 A_T1", under the Bulletins
    // folder.
    EXPECT_TRUE(QDir::fromNativeSeparators(PdfOutput::folder(folder)).endsWith("Le Tavelune/Bulletins/CM2 A_T1"));
    tav::testing::setHome(oldHome);
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tav
