// The roll call of a 120-pupil class, the timetable of a full week and a receipt for a name of
// 100,000 letters, through the page-layout layer. Each document is set beside its floor: the
// same pages written straight with libharu, places computed by hand; the receipt beside the
// same receipt for 1,000 words of 100 letters (text layout must be linear in the text).
#include "core/pdf/receipt_pdf.h"
#include "core/pdf/roll_call_pdf.h"
#include "core/pdf/timetable_pdf.h"
#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <QGuiApplication>
#include <QStringEncoder>

namespace {

using namespace tav;

// The number of pupils on the roll call. With 28 rows on the first page and 30 on each later one,
// they fill five pages, and the last page holds only two rows.
constexpr int kPupils = 120;
constexpr double kKappa = 0.5522847498;

SchoolConfigModel school() {
    SchoolConfigModel c;
    c.name = QStringLiteral("Groupe Scolaire Les Palmiers");
    c.city = QStringLiteral("Thiès");
    c.address = QStringLiteral("Quartier Escale, rue 12");
    c.phone = QStringLiteral("77 123 45 67");
    c.logo = QStringLiteral("#0F6E56");
    c.director = QStringLiteral("Mamadou Ndiaye");
    c.academicYear = QStringLiteral("2024-2025");
    return c;
}

ClassModel schoolClass() {
    ClassModel k;
    k.id = QStringLiteral("cls_1");
    k.name = QStringLiteral("CM2 A");
    k.level = QStringLiteral("CM2");
    k.academicYear = QStringLiteral("2024-2025");
    return k;
}

// The fixed inputs of one roll call. The layer's benchmark and the floor share them, so both draw
// the same school, class, day and pupils.
struct RollCallData {
    SchoolConfigModel config = school();
    ClassModel k = schoolClass();
    QDateTime day{QDate(2024, 2, 5), QTime(0, 0)};
    std::vector<StudentModel> pupils;
};

const RollCallData& rollCall() {
    // Built once, on first use, so neither benchmark times the making of its input. Names cycle
    // through 8 first names and 10 last names, so pupil 0 is Aïssatou Diallo and pupil 9 is
    // Mamadou Fall. Even indices are f and odd ones are m.
    static const RollCallData d = [] {
        RollCallData r;
        const char* first[] = {"Aïssatou", "Mamadou", "Fatou", "Ousmane", "Khadija", "Élodie", "Cheikh", "Awa"};
        const char* last[] = {"Diallo", "Ndiaye", "Sarr", "Ba", "Faye", "Guèye", "Sow", "Diop", "Mbaye", "Fall"};
        for (int i = 0; i < kPupils; ++i) {
            StudentModel s;
            s.id = QStringLiteral("elv_%1").arg(i);
            s.firstName = QString::fromUtf8(first[i % 8]);
            s.lastName = QString::fromUtf8(last[i % 10]);
            s.gender = i % 2 ? Gender::m : Gender::f;
            r.pupils.push_back(s);
        }
        return r;
    }();
    return d;
}

// ---- Writing straight with libharu: the floors. ----

struct Raw {
    // Owns one libharu document from construction to destruction. Every drawing call takes its
    // vertical place as a distance from the top of the page and turns it into libharu's bottom-up
    // coordinate with height, so newPage must run before anything is drawn.
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_Font regular = nullptr, bold = nullptr;
    HPDF_Page page = nullptr;
    double height = 841.89;
    // Turns each string into the single bytes of the Windows-1252 code page, which are the bytes
    // the WinAnsiEncoding fonts below read.
    QStringEncoder encoder{"windows-1252"};

    Raw() {
        // Compresses every stream the document writes. The two fonts are the regular and bold
        // Helvetica of the standard PDF fonts.
        HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
        regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    }
    ~Raw() { HPDF_Free(doc); }

    // Starts a page and records its height, which every later conversion from a top-based place
    // uses until the next page starts.
    void newPage(double w, double h) {
        page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, w);
        HPDF_Page_SetHeight(page, h);
        height = h;
    }
    // Writes one line whose box has its top at yTop, with the baseline size * 0.931 below that
    // top. For example, size 10 at yTop 100 on an A4 page lands at 841.89 - 100 - 9.31 = 732.58.
    void text(double x, double yTop, const QString& s, double size, bool b, double r = 0, double g = 0, double bl = 0) {
        const QByteArray bytes = encoder.encode(s);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, b ? bold : regular, size);
        HPDF_Page_SetRGBFill(page, r, g, bl);
        HPDF_Page_TextOut(page, x, height - yTop - size * 0.931, bytes.constData());
        HPDF_Page_EndText(page);
    }
    void centered(double cx, double yTop, const QString& s, double size, bool b, double r = 0, double g = 0,
                  double bl = 0) {
        const QByteArray bytes = encoder.encode(s);
        // The font must be set before measuring, because HPDF_Page_TextWidth measures with the
        // page's current font and size. The width is taken from the encoded bytes, the same bytes
        // that text() writes.
        HPDF_Page_SetFontAndSize(page, b ? bold : regular, size);
        const double w = HPDF_Page_TextWidth(page, bytes.constData());
        text(cx - w / 2, yTop, s, size, b, r, g, bl);
    }
    // Builds a closed path without painting it: four straight sides and four corner curves. It
    // starts on the bottom edge just right of the bottom-left corner and goes round anticlockwise.
    // Each corner is one cubic whose control points sit k from the curve's ends along the two
    // sides. The callers fill or stroke the path.
    void roundRect(double x, double yTop, double w, double h, double radius) {
        const double k = radius * kKappa, left = x, right = x + w, top = height - yTop, bottom = top - h;
        HPDF_Page_MoveTo(page, left + radius, bottom);
        HPDF_Page_LineTo(page, right - radius, bottom);
        HPDF_Page_CurveTo(page, right - radius + k, bottom, right, bottom + radius - k, right, bottom + radius);
        HPDF_Page_LineTo(page, right, top - radius);
        HPDF_Page_CurveTo(page, right, top - radius + k, right - radius + k, top, right - radius, top);
        HPDF_Page_LineTo(page, left + radius, top);
        HPDF_Page_CurveTo(page, left + radius - k, top, left, top - radius + k, left, top - radius);
        HPDF_Page_LineTo(page, left, bottom + radius);
        HPDF_Page_CurveTo(page, left, bottom + radius - k, left + radius - k, bottom, left + radius, bottom);
        HPDF_Page_ClosePath(page);
    }
    void fill(double x, double yTop, double w, double h, double r, double g, double b, double radius = 0) {
        HPDF_Page_SetRGBFill(page, r, g, b);
        // A radius of zero or less takes the plain rectangle path instead of the rounded one.
        if (radius > 0)
            roundRect(x, yTop, w, h, radius);
        else
            HPDF_Page_Rectangle(page, x, height - yTop - h, w, h);
        HPDF_Page_Fill(page);
    }
    // Outlines a rounded box in one fixed colour with the given line width. The line is centred on
    // the path, so half its width falls outside the box.
    void stroke(double x, double yTop, double w, double h, double lineWidth, double radius) {
        HPDF_Page_SetRGBStroke(page, 0.353, 0.412, 0.51);
        HPDF_Page_SetLineWidth(page, lineWidth);
        roundRect(x, yTop, w, h, radius);
        HPDF_Page_Stroke(page);
    }
    // Draws a straight line in one fixed colour; both ends are given as distances from the top of
    // the page.
    void line(double x1, double y1, double x2, double y2, double lineWidth = 0.6) {
        HPDF_Page_SetRGBStroke(page, 0.867, 0.89, 0.925);
        HPDF_Page_SetLineWidth(page, lineWidth);
        HPDF_Page_MoveTo(page, x1, height - y1);
        HPDF_Page_LineTo(page, x2, height - y2);
        HPDF_Page_Stroke(page);
    }
    // Returns the whole PDF as bytes. The document is written to libharu's memory stream, a buffer
    // is sized to that stream, and the stream is rewound and read into the buffer. The version is
    // set on the document's own field, which needs the struct's definition from hpdf_doc.h.
    QByteArray save() {
        doc->pdf_version = HPDF_VER_15;
        HPDF_SaveToStream(doc);
        QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(doc)), Qt::Uninitialized);
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ResetStream(doc);
        HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        return bytes;
    }
};

QByteArray floorRollCall(const RollCallData& d) {
    Raw raw;
    const double left = 36, right = 595.28 - 36, rowHeight = 21;
    // The column edges from left to right. Edges 2 to 7 are filled in just below, and edge 8 is
    // the right margin at 559.28.
    double cols[] = {36, 62, 0, 0, 0, 0, 0, 0, right};
    {
        // Fixed columns 26, 30, 4 x 32; "Nom" and "Observation" share the rest 4 : 2.2.
        const double free = right - left - 26 - 30 - 4 * 32;
        // With right at 559.28, free is 339.28. Edge 2 lands at 62 + 218.89 = 280.89, and edges 3
        // to 7 follow at 310.89, 342.89, 374.89, 406.89 and 438.89. The last column keeps 120.39,
        // which is 339.28 * 2.2 / 6.2.
        cols[2] = cols[1] + free * 4 / 6.2;
        cols[3] = cols[2] + 30;
        for (int i = 4; i <= 7; ++i) cols[i] = cols[i - 1] + 32;
    }
    const int firstPage = 28, perPage = 30;
    // One first page, then the remaining pupils rounded up to whole pages: (120 - 28 + 29) / 30 is
    // 4 in integer division, so 5 pages in all.
    const int pages = 1 + (kPupils - firstPage + perPage - 1) / perPage;
    const SchoolConfigModel& c = d.config;
    int pupil = 0;
    // Every page repeats the heading, the class band, the signature blocks and the footer. Only
    // the rows, the column headings and the legend change from page to page.
    for (int p = 1; p <= pages; ++p) {
        raw.newPage(595.28, 841.89);
        raw.fill(36, 32, 34, 34, 0.06, 0.43, 0.34, 6.8);
        raw.centered(53, 43, QStringLiteral("GS"), 12.24, true, 1, 1, 1);
        raw.text(81, 35, c.name.toUpper(), 12, true, 0.004, 0.133, 0.349);
        raw.text(81, 50, QStringLiteral("Année scolaire 2024-2025"), 8, false, 0.353, 0.412, 0.51);
        raw.text(460, 33, QStringLiteral("LISTE D'APPEL"), 13, true, 0, 0.41, 0.78);
        raw.text(470, 50, RollCallPdf::dayText(d.day.date()), 9, false, 0.353, 0.412, 0.51);
        raw.fill(36, 75, right - 36, 1.6, 0, 0.41, 0.78);
        const QString info[][2] = {{"Classe : ", "CM2 A"}, {"Niveau : ", "CM2"}, {"Effectif : ", "120 élèves"}};
        for (int i = 0; i < 3; ++i) {
            raw.text(36 + i * 110, 86, info[i][0], 8.5, false, 0.353, 0.412, 0.51);
            raw.text(76 + i * 110, 86, info[i][1], 9, true);
        }
        double y = 100;
        // Only the first page carries the column headings. Its rows start at 133.5, while those of
        // later pages start at 100.
        if (p == 1) {
            y += 14;
            raw.fill(left, y, right - left, 19.5, 0.004, 0.133, 0.349);
            const char* heads[] = {"N°", "Nom et prénom", "Sexe", "P", "A", "R", "E", "Observation"};
            for (int i = 0; i < 8; ++i) raw.text(cols[i] + 5, y + 5, QString::fromUtf8(heads[i]), 8, true, 1, 1, 1);
            y += 19.5;
        }
        // Where this page's rows begin; the grid lines drawn after the rows start here.
        const double top = y;
        const int rows = p == 1 ? firstPage : perPage;
        // Stops at the page's row count or when the pupils run out, so the fifth page draws only
        // pupils 119 and 120.
        for (int r = 0; r < rows && pupil < kPupils; ++r, ++pupil) {
            const StudentModel& s = d.pupils[pupil];
            // Every second row, starting with the second pupil, gets a light band behind it.
            if (pupil % 2 == 1) raw.fill(left, y, right - left, rowHeight, 0.96, 0.97, 0.98);
            raw.centered((cols[0] + cols[1]) / 2, y + 5.5, QString::number(pupil + 1), 8.5, false);
            raw.text(cols[1] + 5, y + 5.5, s.fullName().toUpper(), 8.5, false);
            raw.centered((cols[2] + cols[3]) / 2, y + 5.5, s.gender == Gender::m ? "M" : "F", 8.5, false);
            // The four mark boxes, one centred in each of the P, A, R and E columns. Each is an
            // 11-point white square, outlined 0.35 inside so that the outer edge of the 0.7 line
            // meets the square's edge.
            for (int b = 3; b <= 6; ++b) {
                const double x = (cols[b] + cols[b + 1]) / 2 - 5.5;
                raw.fill(x, y + 5, 11, 11, 1, 1, 1, 2);
                raw.stroke(x + 0.35, y + 5.35, 10.3, 10.3, 0.7, 1.65);
            }
            // A rule above every row except the page's first; the top of the first row is drawn
            // once, after the loop.
            if (r > 0) raw.line(left, y, right, y);
            y += rowHeight;
        }
        // The seven inner column rules. On the first page they start 19.5 higher, so they also
        // cross the heading band.
        for (int i = 1; i < 8; ++i) raw.line(cols[i], p == 1 ? top - 19.5 : top, cols[i], y);
        raw.line(left, top, right, top);
        raw.line(left, y, right, y);
        // Only the last page closes with the legend, placed 16 points below its last row.
        if (p == pages) {
            raw.stroke(left, y + 16, right - left, 28, 0.6, 4);
            raw.text(45, y + 25, QStringLiteral("Légende :  "), 8.5, true);
            raw.text(95, y + 25, QStringLiteral("P = Présent    A = Absent    R = Retard    E = Absence excusée"), 8.5,
                     false, 0.353, 0.412, 0.51);
        }
        // The signature blocks and the footer sit at fixed places near the bottom, whatever the
        // number of rows.
        raw.text(36, 742, QStringLiteral("Signature de l'enseignant"), 7.5, false, 0.353, 0.412, 0.51);
        raw.line(36, 777, 176, 777, 0.7);
        raw.text(480, 735, QStringLiteral("Visa de la Direction"), 7.5, false, 0.353, 0.412, 0.51);
        raw.line(419, 770, 559, 770, 0.7);
        raw.centered(489, 773, c.director, 7.5, false, 0.353, 0.412, 0.51);
        raw.text(36, 794, QStringLiteral("Le Tavelune  •  ") + c.name, 7, false, 0.353, 0.412, 0.51);
        raw.text(525, 794, QStringLiteral("Page %1 / %2").arg(p).arg(pages), 7, false, 0.353, 0.412, 0.51);
    }
    return raw.save();
}

// Times the layout layer building the same roll call. Passing the byte count through DoNotOptimize
// keeps the build from being optimised away.
void BM_RollCall_Layer(benchmark::State& state) {
    const RollCallData& d = rollCall();
    for (auto _ : state)
        benchmark::DoNotOptimize(RollCallPdf::build(d.config, d.day, d.k, {}, d.pupils, std::nullopt).bytes.size());
}

void BM_RollCall_Floor(benchmark::State& state) {
    const RollCallData& d = rollCall();
    for (auto _ : state) benchmark::DoNotOptimize(floorRollCall(d).size());
}

// ---- A full week: six days of eight lessons. ----

struct WeekData {
    // One class with six subjects, six teachers and the week's lessons, all filled in by week().
    SchoolConfigModel config = school();
    std::vector<ClassModel> classes{schoolClass()};
    std::vector<SubjectModel> subjects;
    std::vector<TeacherModel> staff;
    std::vector<TimetableSlot> lessons;
};

const WeekData& week() {
    static const WeekData d = [] {
        WeekData w;
        const char* names[] = {"Français", "Mathématiques", "Histoire-Géographie", "Sciences", "Anglais", "EPS"};
        // Subject i and teacher i share the same index. The lessons below pick both with the same
        // (day + h) % 6, so each subject always comes with the same teacher.
        for (int i = 0; i < 6; ++i) {
            w.subjects.push_back({.id = QStringLiteral("mat_%1").arg(i), .name = QString::fromUtf8(names[i])});
            TeacherModel t;
            t.id = QStringLiteral("ens_%1").arg(i);
            t.lastName = QStringLiteral("Enseignant%1").arg(i);
            w.staff.push_back(t);
        }
        for (int day = 1; day <= 6; ++day) {
            // Ten hourly places from 480 minutes on. Skipping hours 4 and 5 leaves eight lessons a
            // day, 48 over six days. For example, h = 6 runs from 840 to 900 minutes.
            for (int h = 0; h < 10; ++h) {
                if (h == 4 || h == 5) continue;  // the midday break
                TimetableSlot s;
                s.classId = QStringLiteral("cls_1");
                s.weekday = day;
                s.startMinutes = 480 + 60 * h;
                s.endMinutes = s.startMinutes + 60;
                s.subjectId = QStringLiteral("mat_%1").arg((day + h) % 6);
                s.teacherId = QStringLiteral("ens_%1").arg((day + h) % 6);
                s.room = QStringLiteral("%1").arg(10 + h);
                w.lessons.push_back(s);
            }
        }
        return w;
    }();
    return d;
}

// One landscape A4 page. After a 44-point strip for the hours, each of the six days gets (813.89 -
// 28 - 44) / 6, about 123.65 points.
QByteArray floorWeek(const WeekData& d) {
    Raw raw;
    raw.newPage(841.89, 595.28);
    const SchoolConfigModel& c = d.config;
    const double left = 28, right = 841.89 - 28, dayWidth = (right - left - 44) / 6;
    raw.fill(28, 26, 32, 32, 0.06, 0.43, 0.34, 6.4);
    raw.centered(44, 36, QStringLiteral("GS"), 11.52, true, 1, 1, 1);
    raw.text(70, 30, c.name.toUpper(), 12, true, 0.004, 0.133, 0.349);
    raw.text(70, 45, QStringLiteral("Année scolaire ") + c.academicYear, 8, false, 0.353, 0.412, 0.51);
    raw.text(690, 28, QStringLiteral("EMPLOI DU TEMPS"), 13, true, 0, 0.41, 0.78);
    raw.text(660, 45, QStringLiteral("Classe : CM2 A   ·   48.0 h/semaine"), 9, false, 0.353, 0.412, 0.51);
    raw.fill(28, 66, right - left, 1.6, 0, 0.41, 0.78);
    const double top = 81.6;
    raw.fill(left, top, right - left, 22, 0.004, 0.133, 0.349);
    const char* days[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
    for (int i = 0; i < 6; ++i)
        raw.centered(left + 44 + dayWidth * (i + 0.5), top + 6, QString::fromUtf8(days[i]), 8.5, true, 1, 1, 1);
    // Ten hour rows of 40 points each, below the 22-point band of day names. Row 9 starts at 81.6
    // + 22 + 360 = 463.6 and ends at 503.6, which is top + 422, where the grid stops.
    for (int h = 0; h < 10; ++h) {
        const double y = top + 22 + 40 * h;
        raw.text(left + 20, y + 5, TimetableSlot::formatMinutes(480 + 60 * h), 7.5, false, 0.353, 0.412, 0.51);
        raw.line(left, y, right, y);
    }
    // Each lesson goes in its day's column and its hour's row, inset by 2 points. For example,
    // weekday 3 at 600 minutes gives x = 28 + 44 + 2 * 123.65 + 2 = 321.3 and y = 103.6 + 80 + 2 =
    // 185.6. Subject and teacher names are found by a linear search of the six entries, and an id
    // with no match leaves its text empty.
    for (const TimetableSlot& s : d.lessons) {
        const double x = left + 44 + dayWidth * (s.weekday - 1) + 2;
        const double y = top + 22 + 40 * ((s.startMinutes - 480) / 60) + 2;
        raw.fill(x, y, dayWidth - 4, 21.8, 0.89, 0.94, 0.99, 3);
        QString subject, teacher;
        for (const SubjectModel& m : d.subjects)
            if (m.id == s.subjectId) subject = m.name;
        for (const TeacherModel& t : d.staff)
            if (t.id == s.teacherId) teacher = t.displayName();
        raw.text(x + 4, y + 3, subject, 7.5, true, 0, 0.41, 0.78);
        raw.text(x + 4, y + 11.9, s.timeRange() + QStringLiteral(" · ") + teacher + QStringLiteral(" · S. ") + *s.room,
                 6, false, 0.353, 0.412, 0.51);
    }
    // Vertical rules at the left edge, at the edge of the hour strip and at each boundary between
    // days, each running the full height of the grid.
    for (int i = 0; i <= 7; ++i) {
        const double x = i == 0 ? left : left + 44 + dayWidth * (i - 1);
        raw.line(x, top, x, top + 422);
    }
    raw.line(right, top, right, top + 422);
    raw.line(left, top + 422, right, top + 422);
    raw.text(28, 540, QStringLiteral("Le Tavelune  ·  ") + c.name + QStringLiteral("  ·  édité le 14/12/2026"), 7,
             false, 0.353, 0.412, 0.51);
    raw.centered(753, 515, QStringLiteral("Le Directeur"), 8, true);
    raw.line(693, 545, 813, 545, 0.7);
    raw.centered(753, 548, c.director, 7.5, false, 0.353, 0.412, 0.51);
    return raw.save();
}

void BM_Timetable_Layer(benchmark::State& state) {
    const WeekData& d = week();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TimetablePdf::build(d.classes, d.config, false, d.lessons, d.subjects, d.staff, QStringLiteral("CM2 A"))
                .bytes.size());
}

void BM_Timetable_Floor(benchmark::State& state) {
    const WeekData& d = week();
    for (auto _ : state) benchmark::DoNotOptimize(floorWeek(d).size());
}

// ---- Text layout: one word of 100,000 letters against 1,000 words of 100. ----

QByteArray receiptFor(const QString& name) {
    StudentModel s;
    s.firstName = name;
    s.lastName = QStringLiteral("Diallo");
    s.matricule = QStringLiteral("ELV-2024-0007");
    PaymentModel p;
    p.receiptNumber = QStringLiteral("REC-2024-0042");
    p.amount = 25000;
    p.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    return ReceiptPdf::build(std::nullopt, school(), schoolClass(), std::nullopt, p, s).bytes;
}

void BM_LongWord_Receipt(benchmark::State& state) {
    // One word of 100,000 letters, with no space at which a line may break.
    const QString word(100000, QLatin1Char('m'));
    for (auto _ : state) benchmark::DoNotOptimize(receiptFor(word).size());
}

void BM_LongWord_Words(benchmark::State& state) {
    QString words;
    // 1,000 words of 100 letters joined by single spaces, 100,999 characters in all. That is
    // nearly the length of the single word, but it can break at every space.
    for (int i = 0; i < 1000; ++i) words += (i ? QStringLiteral(" ") : QString()) + QString(100, QLatin1Char('m'));
    for (auto _ : state) benchmark::DoNotOptimize(receiptFor(words).size());
}

// Three repetitions of each benchmark; the reporter in main names each layer benchmark together
// with its floor.
BENCHMARK(BM_RollCall_Layer)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_RollCall_Floor)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Timetable_Layer)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Timetable_Floor)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LongWord_Receipt)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LongWord_Words)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

// The offscreen platform is set only when no platform is given, so an explicit QT_QPA_PLATFORM
// still wins. The GUI application object is created before any document is built.
int main(int argc, char** argv) {
    // No display needed: the documents only decode pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Takes Google Benchmark's own flags out of argc and argv before the runs.
    benchmark::Initialize(&argc, argv);
    // Each entry gives a label, the benchmark measured, the benchmark it is set beside, and its
    // target.
    tav::bench::RatioReporter reporter({
        {"Roll call of 120 pupils (5 pages): layout layer", "BM_RollCall_Layer", "BM_RollCall_Floor", "(target <= 2x)"},
        {"Timetable of a full week: layout layer", "BM_Timetable_Layer", "BM_Timetable_Floor", "(target <= 2x)"},
        {"Receipt for one word of 100,000 letters: text layout", "BM_LongWord_Receipt", "BM_LongWord_Words",
         "(target <= 2x)"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
