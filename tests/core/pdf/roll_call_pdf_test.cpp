/*
 * Tests RollCallPdf::build, which draws a class's attendance list for one day. Its inputs are the
 * school configuration, the date, the class, a hash of attendance records keyed by pupil id, the
 * pupils and an optional staff list. A large blank list is checked page by page for the repeated
 * header and footer and for its row split. A pdf::DrawingLog is used to measure that the table
 * starts at the same distance under the information line on every page. A recorded day must tick
 * one box per pupil in the right column and count each status. Further tests cover an empty class,
 * records that match nobody in the list, and the French day text. The helpers record and staff
 * build the smallest models the tests need.
 */
#include "core/pdf/roll_call_pdf.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/attendance_model.h"
#include "data/models/teacher_model.h"
#include "pdf_fixtures.h"
#include "platform/pdf/drawing_log.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PdfTools;

// The shared day is Monday 5 February 2024 at midnight; every test expects the header to read
// "Lundi 5 février 2024".
const QDateTime kDay(QDate(2024, 2, 5), QTime(0, 0));

// The late minutes and the reason are optional. A late record with no minutes still prints "min"
// with no number, as the check for the fourth pupil expects.
AttendanceModel record(const QString& pupil, AttendanceStatus status, std::optional<qint64> minutes = std::nullopt,
                       std::optional<QString> reason = std::nullopt) {
    AttendanceModel r;
    r.studentId = pupil;
    r.status = status;
    r.lateMinutes = minutes;
    r.reason = std::move(reason);
    return r;
}

// One female teacher, ens_1, with a last name. A class whose main teacher is ens_1 is therefore
// expected to show "Titulaire : Mme Diop".
std::vector<TeacherModel> staff() {
    TeacherModel t;
    t.id = QStringLiteral("ens_1");
    t.firstName = QStringLiteral("Awa");
    t.lastName = QStringLiteral("Diop");
    t.gender = Gender::f;
    return {t};
}

TEST(RollCallPdf, BlankListOfALargeClassRunsOverPagesWithHeaderAndFooterOnEach) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    // A long school name with accents and a dash, used to check the header and footer on every
    // page.
    config.name = QStringLiteral("Groupe Scolaire Privé Cheikh Ahmadou Bamba de Thiès — Cours Élémentaire et Moyen");
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    ClassModel k = test::schoolClass();
    // The main teacher matches the staff list, so the information line carries a Titulaire entry.
    k.mainTeacher = QStringLiteral("ens_1");
    const std::vector<StudentModel> pupils = test::pupils(120);

    // With no records, every box stays empty, and the legend is printed after the last row.
    const QByteArray bytes = RollCallPdf::build(config, kDay, k, {}, pupils, staff()).bytes;
    test::dumpPdf(bytes, "appel_120");
    PdfTools pdf(bytes);
    ASSERT_TRUE(bytes.startsWith("%PDF-1.5"));
    EXPECT_TRUE(pdf.info().contains("595.28 x 841.89 pts (A4)"));
    const int pages = pdf.pages();
    // Rows are 21 points high (an 11-point box with 5 points above and below): 28 fit under
    // the heading row of page 1, 29 under the gap that opens each later page, and 5 are left
    // for page 5.
    ASSERT_EQ(pages, 5);

    QString all;
    QList<int> rowsPerPage;
    for (int p = 1; p <= pages; ++p) {
        // The raw text of page p is kept with its line breaks, because the row count below anchors
        // its pattern at line starts.
        const QString page = pdf.text(true, p);
        const QString flat = page.simplified();
        EXPECT_TRUE(flat.contains("LISTE D'APPEL")) << p;
        EXPECT_TRUE(flat.contains("Lundi 5 février 2024")) << p;
        EXPECT_TRUE(flat.contains("Année scolaire 2024-2025")) << p;
        EXPECT_TRUE(flat.contains("Classe : CM2 A Niveau : CM2 Effectif : 120 élèves Titulaire : Mme Diop")) << p;
        EXPECT_TRUE(flat.contains("Signature de l'enseignant")) << p;
        EXPECT_TRUE(flat.contains("Visa de la Direction")) << p;
        EXPECT_TRUE(flat.contains(QString("Page %1 / %2").arg(p).arg(pages))) << p;
        // The footer is accepted with the school name in either upper case or its given case.
        EXPECT_TRUE(flat.contains("Le Tavelune • GROUPE SCOLAIRE") || flat.contains("Le Tavelune • Groupe Scolaire"))
            << p;
        // The heading row only opens the table, on page 1.
        EXPECT_EQ(flat.contains("N° Nom et prénom Sexe P A R E Observation"), p == 1) << p;
        EXPECT_EQ(flat.contains("Légende : P = Présent A = Absent R = Retard E = Absence excusée"), p == pages) << p;
        // A pupil row is a line that starts with a number followed by a capital letter. Latin-1
        // accented capitals and Ɓ, Ŋ and Ɗ count, so names in Pulaar are counted too.
        rowsPerPage << static_cast<int>(
            page.count(QRegularExpression("^ *\\d+ +[A-ZÀ-ÝƁŊƊ]", QRegularExpression::MultilineOption)));
        all += page;
    }
    // 28 + 29 + 29 + 29 + 5 = 120, one row for every pupil.
    EXPECT_EQ(rowsPerPage, (QList<int>{28, 29, 29, 29, 5}));
    // Every pupil once, numbered in order, names upper-cased and readable in Pulaar too.
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QString("^ *%1 +\\S").arg(i), QRegularExpression::MultilineOption)), 1)
            << i;
    EXPECT_TRUE(all.contains("BUUBU NAARI DIALLO")) << all.toStdString();
    EXPECT_TRUE(all.contains("AÏSSATOU DIALLO"));
    EXPECT_TRUE(all.contains("ÉLODIE"));
}

// Every page leaves the same gap between the information line and what follows it: the
// table's heading row on page 1, its pupil rows on the later pages.
TEST(RollCallPdf, TheTableStartsAsFarUnderTheInformationLineOnEveryPage) {
    ClassModel k = test::schoolClass();
    k.mainTeacher = QStringLiteral("ens_1");
    // The log is created before build and read after it, one page at a time, to get the positions
    // of what was drawn.
    pdf::DrawingLog log;
    const QByteArray bytes = RollCallPdf::build(test::school(), kDay, k, {}, test::pupils(70), staff()).bytes;
    test::dumpPdf(bytes, "appel_70");
    const int pages = PdfTools(bytes).pages();
    ASSERT_GE(pages, 3);
    std::vector<double> gaps;
    for (int p = 1; p <= pages; ++p) {
        const std::vector<pdf::DrawnItem> items = log.page(p);
        // "Effectif : " appears on every page and anchors the information line.
        const auto effectif =
            std::find_if(items.begin(), items.end(), [](const pdf::DrawnItem& i) { return i.text == "Effectif : "; });
        ASSERT_NE(effectif, items.end()) << p;
        // The information line's items are centred on one line: its lowest bottom ends it.
        const double middle = effectif->y + effectif->height / 2;
        double lineBottom = 0, tableTop = 1e9;
        for (const pdf::DrawnItem& i : items) {
            // Text items whose middle lies within 2 points of the anchor's middle belong to the
            // same line. y grows down the page, so the largest bottom ends that line.
            if (i.kind == pdf::DrawnItem::Kind::text && std::abs(i.y + i.height / 2 - middle) < 2)
                lineBottom = std::max(lineBottom, i.bottom());
            // The table's top is the highest grey rule of width 0.6 below the line: the smallest
            // y, since y grows downwards.
            if (i.kind == pdf::DrawnItem::Kind::stroke && i.color == PdfTheme::ruleGrey && i.lineWidth == 0.6 &&
                i.y > middle)
                tableTop = std::min(tableTop, i.y);
        }
        gaps.push_back(tableTop - lineBottom);
    }
    // Page 1 must leave at least 14 points, and each later page must leave the same gap as page 1
    // to within 1e-6.
    EXPECT_GE(gaps[0], 14 - 1e-6);
    for (int p = 2; p <= pages; ++p) EXPECT_NEAR(gaps[p - 1], gaps[0], 1e-6) << "page " << p;
}

TEST(RollCallPdf, RecordedDayTicksTheBoxesAndCountsEachStatus) {
    const std::vector<StudentModel> pupils = test::pupils(6);
    QHash<QString, AttendanceModel> records;
    records.insert("elv_1", record("elv_1", AttendanceStatus::present));
    records.insert("elv_2", record("elv_2", AttendanceStatus::absent, std::nullopt, QStringLiteral("Malade")));
    records.insert("elv_3", record("elv_3", AttendanceStatus::retard, 15));
    records.insert("elv_4", record("elv_4", AttendanceStatus::retard));
    records.insert("elv_5", record("elv_5", AttendanceStatus::excuse, std::nullopt, QStringLiteral("Funérailles")));
    // Only pupils 1 to 5 have records, so five ticks are expected.
    records.insert("inconnu", record("inconnu", AttendanceStatus::absent));  // not in the list: ignored
    // elv_6 has no record: four empty boxes, counted nowhere.

    const QByteArray bytes = RollCallPdf::build(test::school(), kDay, test::schoolClass(), records, pupils, {}).bytes;
    test::dumpPdf(bytes, "appel_saisi");
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    const QString text = pdf.text().simplified();
    for (const char* line :
         {"1 AÏSSATOU DIALLO F X", "2 MAMADOU", "M X Malade", "3 FATOU", "F X 15 min", "4 ƁUUBU", "M X min",
          "5 OUSMANE", "F X Funérailles", "1 Présents 1 Absents 2 Retards 1 Excusés 6 Effectif"}) {
        // Each expected line is accepted as written, or with a plain B in place of Ɓ.
        EXPECT_TRUE(text.contains(QString::fromUtf8(line)) ||
                    text.contains(QString::fromUtf8(line).replace(QString::fromUtf8("Ɓ"), "B")))
            << line << "\n"
            << text.toStdString();
    }
    EXPECT_EQ(text.count(" X"), 5);  // one tick per recorded pupil of the list
    EXPECT_FALSE(text.contains("Légende"));
    EXPECT_FALSE(text.contains("Titulaire"));  // no staff list given

    // Each tick sits in its status column, under its letter of the heading row.
    const std::vector<test::PdfWord> words = pdf.words();
    // The heading row's height is taken from the word "Observation", which appears only there.
    double headingRow = -1;
    for (const test::PdfWord& w : words)
        if (w.text == "Observation") headingRow = w.yMin;
    QHash<QString, double> columnOf;
    for (const test::PdfWord& w : words)
        if (w.text.size() == 1 && QString("PARE").contains(w.text) && std::abs(w.yMin - headingRow) < 1)
            columnOf[w.text] = (w.xMin + w.xMax) / 2;
    ASSERT_EQ(columnOf.size(), 4);
    // A map keyed by y lists the ticks from top to bottom, which is the order of the pupils.
    std::map<double, QString> ticked;  // by height on the page
    for (const test::PdfWord& w : words) {
        if (w.text != "X") continue;
        for (auto it = columnOf.cbegin(); it != columnOf.cend(); ++it)
            if (std::abs((w.xMin + w.xMax) / 2 - it.value()) < 3) ticked[w.yMin] = it.key();
    }
    QStringList columns;
    for (const auto& [y, letter] : ticked) columns << letter;
    // Pupils 1 to 5 were recorded as present, absent, late, late and excused; pupil 6 has no tick.
    EXPECT_EQ(columns, (QStringList{"P", "A", "R", "R", "E"}));
}

TEST(RollCallPdf, EmptyClassAndRecordsOfNobodyInTheList) {
    ClassModel k = test::schoolClass();
    // A main teacher who is not in the staff list leaves the Titulaire entry out.
    k.mainTeacher = QStringLiteral("ens_inconnu");
    // With no pupils and no records, the count reads "0 élèves", and both the heading row and the
    // legend are still printed.
    QString text = PdfTools(RollCallPdf::build(test::school(), kDay, k, {}, {}, staff()).bytes).text().simplified();
    EXPECT_TRUE(text.contains("Effectif : 0 élèves")) << text.toStdString();
    EXPECT_FALSE(text.contains("Titulaire"));
    EXPECT_TRUE(text.contains("N° Nom et prénom Sexe P A R E Observation"));
    EXPECT_TRUE(text.contains("Légende :"));

    QHash<QString, AttendanceModel> strangers{{"autre", record("autre", AttendanceStatus::absent)}};
    // The staff list may also be std::nullopt.
    text = PdfTools(RollCallPdf::build(test::school(), kDay, k, strangers, test::pupils(3), std::nullopt).bytes)
               .text()
               .simplified();
    // The only record belongs to an id that is not in the list, so every status count is 0 while
    // the head count stays 3.
    EXPECT_TRUE(text.contains("0 Présents 0 Absents 0 Retards 0 Excusés 3 Effectif")) << text.toStdString();
    EXPECT_FALSE(text.contains(" X "));
    EXPECT_TRUE(text.contains("Effectif : 3 élèves"));
}

TEST(RollCallPdf, DayText) {
    // The weekday and the month are in French, the weekday capitalised and the month in lower
    // case, with the day number not zero-padded.
    EXPECT_EQ(RollCallPdf::dayText(QDate(2024, 2, 5)), "Lundi 5 février 2024");
    EXPECT_EQ(RollCallPdf::dayText(QDate(2025, 8, 1)), "Vendredi 1 août 2025");
    EXPECT_EQ(RollCallPdf::dayText(QDate(2025, 12, 14)), "Dimanche 14 décembre 2025");
}

}  // namespace
}  // namespace tav
