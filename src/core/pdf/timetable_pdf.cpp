/*
 * Lays out the weekly timetable as one landscape A4 page: a heading, a grid with a row per hour
 * and a column per day, and a foot with the seal and the director's signature block. build packs
 * its arguments and the images it loads into an Inputs value, and every helper reads from that
 * value. grille asks dayCell for each hour and day. dayCell gathers the lessons that start in that
 * hour and sets them through cours, trying the kDensities one after another until the stack fits
 * the fixed cell height. weeklyHours adds up the lesson lengths for the total shown in the
 * heading.
 */
#include "core/pdf/timetable_pdf.h"

#include "core/pdf/pdf_theme.h"
#include "data/models/class_model.h"
#include "data/models/school_config_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"
#include "platform/pdf/document.h"

#include <QDate>
#include <QStringList>

#include <array>

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;

// A day's position here, plus one, is the weekday that grille looks for, so "Lundi" is weekday 1
// and "Samedi" is weekday 6. A lesson whose weekday falls outside 1 to 6 is not drawn anywhere.
constexpr std::array<const char*, 6> kDays = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
constexpr int kFirstHour = 480;  // 08h00
// There are ten rows, starting at minutes 480, 540, … 1020. A lesson that starts before 08h00, or
// at 18h00 or later, falls in no cell.
constexpr int kHours = 10;
// This is the fixed height of every hour row. dayCell measures its stack against this height minus
// the cell's padding.
constexpr double kCellHeight = 40;

// Holds references to the caller's data, plus the seal and logo that build loads once. This lets
// every helper take a single argument.
struct Inputs {
    const std::vector<ClassModel>& classes;
    const SchoolConfigModel& config;
    bool teacherMode;
    const std::vector<TimetableSlot>& lessons;
    const std::vector<SubjectModel>& subjects;
    const std::vector<TeacherModel>& staff;
    const QString& title;
    std::optional<Image> seal, logo;
};

// Does a linear search and returns the first record with a matching id. It returns nullptr when
// there is no id or when nothing matches. The pointer stays valid only while `list` is left
// unchanged.
template <typename Record>
const Record* findById(const std::vector<Record>& list, const std::optional<QString>& id) {
    if (!id) return nullptr;
    for (const Record& r : list)
        if (r.id == *id) return &r;
    return nullptr;
}

WidgetPtr entete(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    // The heading totals the hours of every lesson in in.lessons, for example "Classe : <title>
    // ·   2.3 h/semaine".
    const QString line = (in.teacherMode ? QStringLiteral("Enseignant") : QStringLiteral("Classe")) +
                         QStringLiteral(" : ") + in.title + QStringLiteral("   ·   ") +
                         TimetablePdf::weeklyHours(in.lessons) + QStringLiteral(" h/semaine");
    return column({
        row({T::vignette(c, in.logo, 32), gap(10),
             expanded(
                 column({text(c.name.toUpper(), {.size = 12, .bold = true, .color = T::navy}),
                         text(QStringLiteral("Année scolaire ") + c.academicYear, {.size = 8, .color = T::grey})})),
             column({text(QStringLiteral("EMPLOI DU TEMPS"),
                          {.size = 13, .bold = true, .color = T::accent, .letterSpacing = 0.9}),
                     text(line, {.size = 9, .color = T::grey}, TextAlign::right)},
                    Cross::end)},
            Cross::center),
        gap(8),
        rule(1.6, T::accent),
    });
}

// Sets white bold centred text for the day names and the empty corner. The dark background comes
// from the table's headerFill.
WidgetPtr cellule(const QString& s) {
    return box({.padding = Insets::symmetric(4, 6), .align = Alignment::topCenter()},
               text(s, {.size = 8.5, .bold = true, .color = T::white}, TextAlign::center));
}

// How tightly a cell sets its lessons: the first density is the normal look; the others only
// serve a cell where several lessons start within one hour (two of them keep their detail line).
struct Density {
    double padY;  // inner space above and below a lesson
    bool detail;  // the time, companion and room line under the title
};
constexpr Density kDensities[] = {{3, true}, {1, true}, {0.5, true}, {1, false}, {0, false}};
// Lessons of one cell stand apart, so that two pale boxes never read as one.
constexpr double kLessonGap = 2;

// Draws one lesson as a rounded box. The title is the subject's name, else the slot's label, else
// "Libre". A slot with a subject id that matches no subject still gets the pale fill. The detail
// line is shown only when the density allows it.
WidgetPtr cours(const Inputs& in, const TimetableSlot& slot, const Density& d) {
    const SubjectModel* subject = findById(in.subjects, slot.subjectId);
    const TeacherModel* teacher = findById(in.staff, slot.teacherId);
    const ClassModel* schoolClass = findById(in.classes, std::optional<QString>(slot.classId));
    // A slot without a subject, or with an empty one, is drawn as a free period: white fill and
    // grey title.
    const bool free = !slot.subjectId || slot.subjectId->isEmpty();

    QString companion;
    // The companion is the class in teacher mode and the teacher otherwise. It is left out when
    // the lookup finds nothing.
    if (in.teacherMode && schoolClass) companion = schoolClass->name;
    if (!in.teacherMode && teacher) companion = teacher->displayName();
    const QString title = subject ? subject->name : slot.label.value_or(QStringLiteral("Libre"));
    QStringList detail{slot.timeRange()};
    if (!companion.isEmpty()) detail << companion;
    if (slot.room && !slot.room->isEmpty()) detail << QStringLiteral("S. ") + *slot.room;

    return box(
        {.fill = free ? T::white : T::paleBlue,
         .radius = 3,
         .padding = Insets::symmetric(4, d.padY),
         .fullWidth = true},
        column({oneLine(title, {.size = 7.5, .bold = true, .color = free ? T::grey : T::accent}),
                d.detail ? oneLine(detail.join(QStringLiteral(" · ")), {.size = 6, .color = T::grey}) : nullptr}));
}

// The cell for hour `start` takes every lesson of that weekday that starts in [start, start + 60),
// in input order. With start = 540, lessons at 09h00 and 09h45 share the cell and one at 10h00
// goes to the next row. A lesson lasting several hours appears only in the cell of the hour it
// starts in.
WidgetPtr dayCell(const Inputs& in, int weekday, int start) {
    std::vector<const TimetableSlot*> starting;
    for (const TimetableSlot& slot : in.lessons) {
        if (slot.weekday == weekday && slot.startMinutes >= start && slot.startMinutes < start + 60)
            starting.push_back(&slot);
    }
    // A crowded cell keeps its height: its lessons are set tighter, and what still does not fit
    // is cut at the cell's edge rather than drawn over the next hour.
    constexpr double kPad = 2;
    // With no lesson, stack stays null and fits stays true. The result is an empty cell of the
    // full height.
    WidgetPtr stack;
    bool fits = true;
    // The densities are tried from the loosest to the tightest, stopping at the first that fits.
    // If none fits, the tightest stack is kept and the box clips it.
    for (const Density& d : kDensities) {
        if (starting.empty()) break;
        std::vector<WidgetPtr> items;
        for (const TimetableSlot* slot : starting) {
            if (!items.empty()) items.push_back(gap(kLessonGap));
            items.push_back(cours(in, *slot, d));
        }
        stack = column(std::move(items), Cross::stretch);
        // The stack is laid out without limits to get its natural height. That height is compared
        // with 40 − 2·2 = 36. The 1e-6 keeps a stack of exactly 36 from failing through rounding.
        fits = stack->layout(Constraints::loose(kInfinity, kInfinity)).height <= kCellHeight - 2 * kPad + 1e-6;
        if (fits) break;
    }
    return box({.padding = Insets::all(kPad), .height = kCellHeight, .clip = !fits}, stack);
}

// Builds a table with one fixed 44-wide column for the hour labels, then six equal columns for the
// days. Row 0 is marked as the header.
WidgetPtr grille(const Inputs& in) {
    std::vector<TableRow> rows;
    TableRow heading{{cellule({})}};
    for (const char* day : kDays) heading.cells.push_back(cellule(QString::fromUtf8(day)));
    rows.push_back(std::move(heading));
    for (int index = 0; index < kHours; ++index) {
        // For example, index 3 gives 480 + 180 = 660, which is printed by formatMinutes as the
        // row's label.
        const int start = kFirstHour + 60 * index;
        TableRow r{{box({.padding = {3, 5, 5, 5}, .height = kCellHeight, .align = Alignment::topRight()},
                        text(TimetableSlot::formatMinutes(start), {.size = 7.5, .color = T::grey}))}};
        for (int weekday = 1; weekday <= static_cast<int>(kDays.size()); ++weekday)
            r.cells.push_back(dayCell(in, weekday, start));
        rows.push_back(std::move(r));
    }
    std::vector<TableColumn> columns{TableColumn::fixedWidth(44)};
    for (std::size_t i = 0; i < kDays.size(); ++i) columns.push_back(TableColumn::weighted(1));
    return table(std::move(columns), std::move(rows),
                 {.lineWidth = 0.6, .lineColor = T::ruleGrey, .headerRows = 1, .headerFill = T::navy});
}

// The foot shows the school and the date the PDF was made, not a date from the timetable. Next
// come the seal, when one loaded, and the director's block: a label, space to sign, a 120-wide
// rule and the name. Cross::end lines up their bottoms.
WidgetPtr pied(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    return row(
        {expanded(text(QStringLiteral("Le Tavelune  ·  ") + c.name + QStringLiteral("  ·  édité le ") +
                           PdfTheme::dateCourte(QDate::currentDate()),
                       {.size = 7, .color = T::grey})),
         in.seal ? picture(*in.seal, std::nullopt, 38) : nullptr, gap(16),
         column({text(QStringLiteral("Le Directeur"), {.size = 8, .bold = true}), gap(22), rule(0.7, T::ruleGrey, 120),
                 gap(2), text(c.director, {.size = 7.5, .color = T::grey}, TextAlign::center)},
                Cross::center)},
        Cross::end);
}

}  // namespace

QString TimetablePdf::weeklyHours(const std::vector<TimetableSlot>& lessons) {
    qint64 minutes = 0;
    // A slot whose end comes before its start subtracts from the total.
    for (const TimetableSlot& slot : lessons) minutes += slot.endMinutes - slot.startMinutes;
    // Tenths of an hour counted in whole numbers, a half rounded up: three 45-minute lessons
    // make 2.3, where rounding the binary 2.25 would give 2.2.
    const qint64 size = minutes < 0 ? -minutes : minutes;
    // A tenth of an hour is 6 minutes, and adding 3 rounds a half up. For example, 87 minutes
    // gives 90 / 6 = 15, printed "1.5", and 2 minutes gives 5 / 6 = 0, printed "0.0".
    const qint64 tenths = (size + 3) / 6;
    // The minus sign is written only when the rounded value is not zero, so −2 minutes prints
    // "0.0" and not "-0.0".
    const QString sign = minutes < 0 && tenths > 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

BuiltDocument TimetablePdf::build(const std::vector<ClassModel>& classes, const SchoolConfigModel& config,
                                  bool teacherMode, const std::vector<TimetableSlot>& lessons,
                                  const std::vector<SubjectModel>& subjects, const std::vector<TeacherModel>& staff,
                                  const QString& title) {
    // The two images start empty and are loaded right after. A missing file leaves its optional
    // empty.
    Inputs in{classes, config, teacherMode, lessons, subjects, staff, title, {}, {}};
    in.seal = PdfTheme::image(config.seal);
    in.logo = PdfTheme::logoEcole(config);

    Document doc;
    // The whole timetable is a single page with margins of 28 and 26.
    doc.addPage(PageFormat::a4Landscape({28, 26, 28, 26}),
                column({entete(in), gap(14), grille(in), gap(10), pied(in)}, Cross::start));
    return doc.build();
}

}  // namespace tav
