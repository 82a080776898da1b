/*
 * Tests TimetablePdf::build, which renders a week on a landscape A4 page. Its inputs are the
 * classes, the school configuration, a flag that selects the teacher's view, the slots, the
 * subjects, the teachers and the title text. The grid has hour rows from 08h to 17h and day
 * columns from Monday to Saturday. Word positions read back through PdfTools are mapped to hour
 * rows by Grid. Lesson boxes are read from a pdf::DrawingLog to check how lessons that share a
 * cell are spaced. weeklyHours is checked on its own: it must add the slots' lengths and show
 * hours to the tenth.
 */
#include "core/pdf/timetable_pdf.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"
#include "pdf_fixtures.h"
#include "platform/pdf/drawing_log.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tav {
namespace {

using test::PdfTools;
using test::PdfWord;

// Times are minutes since midnight, so 510 is 08h30; weekday 1 is Monday. The teacher defaults to
// ens_1, and a slot with no subject is a free period, shown by its label or as "Libre".
TimetableSlot lesson(int weekday, int start, int end, std::optional<QString> subject,
                     std::optional<QString> teacher = QStringLiteral("ens_1"),
                     std::optional<QString> room = std::nullopt, std::optional<QString> label = std::nullopt) {
    TimetableSlot s;
    s.classId = QStringLiteral("cls_1");
    s.weekday = weekday;
    s.startMinutes = start;
    s.endMinutes = end;
    s.subjectId = std::move(subject);
    s.teacherId = std::move(teacher);
    s.room = std::move(room);
    s.label = std::move(label);
    return s;
}

// The subject ids are the ones the slots refer to; "mat_inconnue" in the first test deliberately
// matches none of them.
std::vector<SubjectModel> subjects() {
    return {{.id = "mat_fr", .name = "Français"},
            {.id = "mat_ma", .name = "Mathématiques"},
            {.id = "mat_sc", .name = "Sciences d'observation"}};
}

// With only a last name and the female gender, the teacher is expected to appear as "Mme Diop".
std::vector<TeacherModel> staff() {
    TeacherModel t;
    t.id = QStringLiteral("ens_1");
    t.lastName = QStringLiteral("Diop");
    t.gender = Gender::f;
    return {t};
}

// The grid's rows by their hour label, as pdftotext places them.
struct Grid {
    std::vector<PdfWord> words;
    // Only words left of x = 80 count. That is inside the hour column, whose right edge is 28 + 44
    // = 72 by the widths the tests use. The function returns -1 when the label is absent.
    double rowTop(const QString& hour) const {
        for (const PdfWord& w : words)
            if (w.text == hour && w.xMin < 80) return w.yMin;
        return -1;
    }
    // The hour row a word stands in: the last label above it (a label sits 5 points under the
    // top of its row, a lesson 3).
    QString rowOf(const PdfWord& word) const {
        // The labels "08h" to "17h" are taken in order, and the last one whose top lies no lower
        // than the word's top plus 3 wins. For example, with the 09h label at 150 and the 10h
        // label at 190, a word at 188 passes 190 ≤ 191 and lands in "10h". A word above every
        // label gives an empty string.
        QString row;
        for (int h = 8; h <= 17; ++h) {
            const QString label = QString("%1h").arg(h, 2, 10, QChar('0'));
            if (rowTop(label) >= 0 && rowTop(label) <= word.yMin + 3) row = label;
        }
        return row;
    }
    std::vector<PdfWord> find(const QString& text) const {
        std::vector<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.text == text) found.push_back(w);
        return found;
    }
};

TEST(TimetablePdf, ClassWeekOnOneLandscapePage) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    // The expected total of 10 hours counts every slot, including those that fall outside the
    // grid.
    const std::vector<TimetableSlot> lessons{
        lesson(1, 510, 630, "mat_fr", "ens_1", "12"),  // Monday 08h30 - 10h30: the 08h row only
        lesson(2, 600, 660, "mat_ma"),                 // Tuesday 10h00 and 10h45 share the 10h cell
        lesson(2, 645, 705, "mat_sc", std::nullopt),
        lesson(3, 840, 900, std::nullopt, std::nullopt, std::nullopt, "Étude"),     // free, with a label
        lesson(4, 900, 960, std::nullopt, std::nullopt),                            // free: "Libre"
        lesson(5, 480, 540, "mat_inconnue", std::nullopt, std::nullopt, "Dictée"),  // unknown subject
        lesson(1, 450, 510, "mat_fr"),  // 07h30, 18h00 and a Sunday count in the total but show nowhere
        lesson(1, 1080, 1140, "mat_fr"),
        lesson(7, 600, 660, "mat_fr"),
    };
    // false selects the class view; "CM2 A" is the title text.
    const QByteArray bytes =
        TimetablePdf::build({test::schoolClass()}, config, false, lessons, subjects(), staff(), QStringLiteral("CM2 A"))
            .bytes;
    test::dumpPdf(bytes, "emploi_du_temps");
    PdfTools pdf(bytes);
    ASSERT_TRUE(bytes.startsWith("%PDF-1.5"));
    EXPECT_EQ(pdf.pages(), 1);
    // Landscape swaps the A4 dimensions: 841.89 points wide by 595.28 points high.
    EXPECT_TRUE(pdf.info().contains("841.89 x 595.28 pts (A4)")) << pdf.info().toStdString();
    const QStringList fonts = pdf.fonts().split('\n', Qt::SkipEmptyParts).mid(2);
    for (const QString& line : fonts)
        EXPECT_TRUE(line.contains(QRegularExpression("^Helvetica(-Bold)? +Type 1 +WinAnsi +no"))) << line.toStdString();

    const QString text = pdf.text().simplified();
    // 120 + 60 + 60 + 60 + 60 + 60 + 60 + 60 + 60 minutes = 10 hours.
    for (const char* line : {"GROUPE SCOLAIRE LES PALMIERS", "Année scolaire 2024-2025", "EMPLOI DU TEMPS",
                             "Classe : CM2 A · 10.0 h/semaine", "Lundi Mardi Mercredi Jeudi Vendredi Samedi",
                             "08h30 — 10h30 · Mme Diop · S. 12", "Le Directeur", "Mamadou Ndiaye"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    // The footer ends with today's date in its short form, formatted with the same helper, so the
    // check holds on any day.
    EXPECT_TRUE(text.contains("Le Tavelune · Groupe Scolaire Les Palmiers · édité le " +
                              PdfTheme::dateCourte(QDate::currentDate())));
    // The 07h30 slot, the 18h00 slot and the Sunday slot must not show anywhere.
    EXPECT_FALSE(text.contains("07h30"));
    EXPECT_FALSE(text.contains("18h"));

    const Grid grid{pdf.words()};
    // A word must be found exactly once. If it is missing, an empty word is returned, so the later
    // checks fail instead of the test crashing.
    auto only = [&](const QString& word) {
        const auto found = grid.find(word);
        EXPECT_EQ(found.size(), 1u) << word.toStdString();
        return found.empty() ? PdfWord{} : found.front();
    };
    const PdfWord monday = only("08h30");
    EXPECT_EQ(grid.rowOf(monday), "08h");
    // (841.89 − 56 − 44) / 6 ≈ 123.65 points per day, so Monday spans x from 72 to about 195.65.
    const double dayWidth = (841.89 - 2 * 28 - 44) / 6;  // the six days share what the hours leave
    EXPECT_GT(monday.xMin, 28 + 44);
    EXPECT_LT(monday.xMax, 28 + 44 + dayWidth);
    // Both Tuesday lessons in the 10h cell, in the given order.
    const PdfWord maths = only("Mathématiques"), sciences = grid.find("Sciences").at(0);
    EXPECT_EQ(grid.rowOf(maths), "10h");
    EXPECT_EQ(grid.rowOf(sciences), "10h");
    EXPECT_LT(maths.yMin, sciences.yMin);
    EXPECT_EQ(grid.rowOf(only("Étude")), "14h");
    EXPECT_EQ(grid.rowOf(only("Libre")), "15h");
    // A subject id that matches nothing still shows the slot's own label, here in Friday's 08h
    // row.
    EXPECT_EQ(grid.rowOf(only("Dictée")), "08h");
    // Nothing of the grid falls below the page or into the footer.
    for (const PdfWord& w : grid.words) EXPECT_LT(w.yMax, 595.28 - 26) << w.text.toStdString();
}

// Lessons that share a cell are boxes apart, each whole inside its 40-point cell, and two of
// them still show their detail lines.
TEST(TimetablePdf, LessonsSharingACellDoNotTouch) {
    const std::vector<TimetableSlot> lessons{
        lesson(2, 600, 645, "mat_ma", "ens_1", "12"),  // Tuesday 10h: two lessons
        lesson(2, 645, 705, "mat_sc", "ens_1", "Labo"),
        lesson(4, 840, 860, "mat_fr"),  // Thursday 14h: three
        lesson(4, 860, 880, "mat_ma"),
        lesson(4, 880, 900, std::nullopt, std::nullopt, std::nullopt, "Étude surveillée"),
        lesson(5, 480, 510, std::nullopt, std::nullopt),  // Friday 08h: a free lesson over a lesson
        lesson(5, 510, 540, "mat_sc"),
    };
    pdf::DrawingLog log;
    const QByteArray bytes = TimetablePdf::build({test::schoolClass()}, test::school(), false, lessons, subjects(),
                                                 staff(), QStringLiteral("CM2 A"))
                                 .bytes;
    test::dumpPdf(bytes, "emploi_du_temps_cellules");
    const double dayWidth = (841.89 - 2 * 28 - 44) / 6;
    // Boxes are grouped by their rounded left edge. Each day used here has only one filled cell,
    // so each group is one cell.
    std::map<long, std::vector<pdf::DrawnItem>> byColumn;
    for (const pdf::DrawnItem& i : log.page(1)) {
        const bool lessonFill = i.color == PdfTheme::paleBlue || i.color == PdfTheme::white;
        // Lesson boxes are told apart from the grid by their pale blue or white fill, being
        // narrower than a day column and lower than a 40-point cell.
        if (i.kind == pdf::DrawnItem::Kind::fill && lessonFill && i.width < dayWidth && i.height < 40)
            byColumn[std::lround(i.x)].push_back(i);
    }
    std::vector<std::size_t> perCell;
    for (auto& [x, boxes] : byColumn) {
        perCell.push_back(boxes.size());
        std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        // The stack must fit within 40 − 2 × 2 = 36 points, leaving 2 points of padding at the top
        // and bottom of the cell.
        EXPECT_LE(boxes.back().bottom() - boxes.front().y, 40 - 2 * 2 + 1e-6) << x;
        for (std::size_t k = 1; k < boxes.size(); ++k)
            EXPECT_GE(boxes[k].y - boxes[k - 1].bottom(), 2 - 1e-6) << "column " << x << ", box " << k;
    }
    // The map is ordered by x, so the counts read Tuesday 2, Thursday 3, Friday 2.
    EXPECT_EQ(perCell, (std::vector<std::size_t>{2, 3, 2}));
    // Detail lines are checked only in the two-lesson cells. A whole hour drops its minutes
    // ("10h"), and other times keep them ("10h45").
    for (const char* detail : {"10h — 10h45 · Mme Diop · S. 12", "10h45 — 11h45 · Mme Diop · S. Labo", "08h — 08h30",
                               "08h30 — 09h · Mme Diop"}) {
        EXPECT_TRUE(std::any_of(log.items().begin(), log.items().end(), [&](const pdf::DrawnItem& i) {
            return i.text == QString::fromUtf8(detail);
        })) << detail;
    }
}

TEST(TimetablePdf, TeacherWeekNamesTheClasses) {
    ClassModel other = test::schoolClass();
    other.id = QStringLiteral("cls_2");
    other.name = QStringLiteral("6e B");
    TimetableSlot second = lesson(3, 600, 660, "mat_ma");
    second.classId = QStringLiteral("cls_2");
    // true selects the teacher's view: each lesson's detail names its class instead of the
    // teacher, and the two one-hour slots give 2.0 h.
    const QByteArray bytes =
        TimetablePdf::build({test::schoolClass(), other}, test::school(), true, {lesson(1, 480, 540, "mat_fr"), second},
                            subjects(), staff(), QStringLiteral("Mme Diop"))
            .bytes;
    const QString text = PdfTools(bytes).text().simplified();
    EXPECT_TRUE(text.contains("Enseignant : Mme Diop · 2.0 h/semaine")) << text.toStdString();
    EXPECT_TRUE(text.contains("08h — 09h · CM2 A")) << text.toStdString();
    EXPECT_TRUE(text.contains("10h — 11h · 6e B"));
}

TEST(TimetablePdf, EmptyWeek) {
    // With no classes and no slots, the grid is still drawn with all ten hour labels, and the
    // total reads 0.0.
    const QString text =
        PdfTools(TimetablePdf::build({}, test::school(), false, {}, {}, {}, QStringLiteral("CE1")).bytes)
            .text()
            .simplified();
    EXPECT_TRUE(text.contains("Classe : CE1 · 0.0 h/semaine")) << text.toStdString();
    EXPECT_TRUE(text.contains("08h 09h 10h 11h 12h 13h 14h 15h 16h 17h"));
}

TEST(TimetablePdf, WeeklyHoursToTheTenth) {
    const struct {
        std::vector<int> minutes;
        const char* hours;
    } cases[] = {{{}, "0.0"},
                 {{90}, "1.5"},
                 {{100}, "1.7"},
                 {{45}, "0.8"},
                 {{15}, "0.3"},
                 {{45, 45, 45}, "2.3"},
                 {{55}, "0.9"},
                 {{60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                   60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60},
                  "30.0"}};
    // Each case puts its lessons on Monday from 480. The minutes are added up before rounding: 45
    // + 45 + 45 = 135 minutes is 2.25 h, shown as "2.3", not 3 × 0.8. Halves round up, as 15 →
    // 0.25 → "0.3" shows, and 100 minutes ≈ 1.67 h gives "1.7".
    for (const auto& c : cases) {
        std::vector<TimetableSlot> lessons;
        for (int m : c.minutes) lessons.push_back(lesson(1, 480, 480 + m, "mat_fr"));
        EXPECT_EQ(TimetablePdf::weeklyHours(lessons), c.hours) << c.hours;
    }
}

}  // namespace
}  // namespace tav
