/*
 * Builds a class's roll for one day as a flow that may run over several A4 pages. The flow is a
 * table with one row per pupil, four status boxes and an observation. Below it comes either the
 * count per status, when any record exists, or a legend of the letters for a blank roll.
 * Document::addFlow calls the header and footer lambdas for each page; the footer gets the page
 * number and the page count. build loads the pictures once, finds the main teacher's name and
 * turns the timestamp into a local date first.
 */
#include "core/pdf/roll_call_pdf.h"

#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/attendance_model.h"
#include "data/models/class_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"
#include "platform/pdf/document.h"

#include <array>

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;

// Indexed by QDate::dayOfWeek() − 1, where Monday is 1 and Sunday is 7, so the index runs from 0
// to 6.
constexpr std::array<const char*, 7> kWeekdays = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                                  "Vendredi", "Samedi", "Dimanche"};

// This order fixes both the order of the status boxes in each row and the slots in summary's
// counts. The "P A R E" headings and the stat labels are written by hand in the same order, so all
// three must change together.
constexpr std::array<AttendanceStatus, 4> kStatuses = {AttendanceStatus::present, AttendanceStatus::absent,
                                                       AttendanceStatus::retard, AttendanceStatus::excuse};

struct Pictures {
    std::optional<Image> signature, seal, logo;
};

WidgetPtr info(const QString& label, const QString& value) {
    return row(
        {text(label + QStringLiteral(" : "), {.size = 8.5, .color = T::grey}), text(value, {.size = 9, .bold = true})},
        Cross::center);
}

// Called for every page by the flow. The Titulaire item and its gap only appear when a teacher
// name was found, and the pupil count is the whole class list.
WidgetPtr header(const SchoolConfigModel& c, const QDate& day, const ClassModel& k, qsizetype pupils,
                 const QString& mainTeacher, const Pictures& p) {
    std::vector<WidgetPtr> items{info(QStringLiteral("Classe"), k.name), gap(26),
                                 info(QStringLiteral("Niveau"), k.level), gap(26),
                                 info(QStringLiteral("Effectif"), QString::number(pupils) + QStringLiteral(" élèves"))};
    if (!mainTeacher.isEmpty()) {
        items.push_back(gap(26));
        items.push_back(info(QStringLiteral("Titulaire"), mainTeacher));
    }
    return column({
        row({T::vignette(c, p.logo, 34), gap(11),
             expanded(
                 column({text(c.name.toUpper(), {.size = 12, .bold = true, .color = T::navy}),
                         text(QStringLiteral("Année scolaire ") + k.academicYear, {.size = 8, .color = T::grey})})),
             column({text(QStringLiteral("LISTE D'APPEL"),
                          {.size = 13, .bold = true, .color = T::accent, .letterSpacing = 0.8}),
                     text(RollCallPdf::dayText(day), {.size = 9, .color = T::grey})},
                    Cross::end)},
            Cross::center),
        gap(9),
        rule(1.6, T::accent),
        gap(9),
        row(std::move(items), Cross::center),
        // The gap before the table belongs to every page, not only to the first one.
        gap(14),
    });
}

WidgetPtr th(const QString& s, TextAlign align = TextAlign::center) {
    return box(
        {.padding = Insets::all(5), .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
        text(s, {.size = 8, .bold = true, .color = T::white}, align));
}

WidgetPtr td(const QString& s, TextAlign align = TextAlign::center, double size = 8.5) {
    return box(
        {.padding = Insets::all(5), .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
        text(s, {.size = size}, align));
}

// An 11 × 11 square: accent-filled with a white X when ticked, white and empty otherwise. The
// outer box adds 5 points above and below.
WidgetPtr statusBox(bool ticked) {
    auto square = box({.fill = ticked ? T::accent : T::white,
                       .border = Border::all(0.7, T::grey),
                       .radius = 2,
                       .width = 11,
                       .height = 11,
                       .align = Alignment::center()},
                      ticked ? text(QStringLiteral("X"), {.size = 7.5, .bold = true, .color = T::white}) : nullptr);
    return box({.padding = {0, 5, 0, 5}, .align = Alignment::topCenter()}, square);
}

// No record gives an empty cell. A late pupil shows the minutes followed by " min"; any other
// status shows the reason, or nothing when there is none.
QString observation(const AttendanceModel* record, bool recordsPresent) {
    if (!record) return {};
    if (recordsPresent && record->status == AttendanceStatus::retard) {
        return (record->lateMinutes ? QString::number(*record->lateMinutes) : QString()) + QStringLiteral(" min");
    }
    return record->reason.value_or(QString());
}

// A record holds one status, so at most one of the four boxes is ticked, and a pupil with no
// record gets none ticked.
TableRow studentRow(int number, const StudentModel& s, const AttendanceModel* record, bool recordsPresent) {
    std::vector<WidgetPtr> cells{td(QString::number(number)), td(s.fullName().toUpper(), TextAlign::left),
                                 td(s.gender == Gender::m ? QStringLiteral("M") : QStringLiteral("F"))};
    for (const AttendanceStatus status : kStatuses) cells.push_back(statusBox(record && record->status == status));
    cells.push_back(td(observation(record, recordsPresent), TextAlign::left, 8));
    return {std::move(cells)};
}

// Rows follow the order of pupils and are numbered from 1. Records are matched by pupil id, so
// records whose id is not in the list are never shown.
WidgetPtr rollTable(const QHash<QString, AttendanceModel>& records, const std::vector<StudentModel>& pupils,
                    bool recordsPresent) {
    std::vector<TableRow> rows;
    rows.reserve(pupils.size() + 1);
    rows.push_back(
        {{th(QStringLiteral("N°")), th(QStringLiteral("Nom et prénom"), TextAlign::left), th(QStringLiteral("Sexe")),
          th(QStringLiteral("P")), th(QStringLiteral("A")), th(QStringLiteral("R")), th(QStringLiteral("E")),
          th(QStringLiteral("Observation"), TextAlign::left)}});
    int number = 0;
    for (const StudentModel& s : pupils) {
        const auto it = records.constFind(s.id);
        // The pointer into records stays valid for this call because the hash is const here and is
        // not changed.
        rows.push_back(studentRow(++number, s, it == records.cend() ? nullptr : &*it, recordsPresent));
    }
    // The fixed columns take 26 + 30 + 4 × 32 = 184 points. The name and observation columns split
    // the rest 4 : 2.2.
    return table({TableColumn::fixedWidth(26), TableColumn::weighted(4), TableColumn::fixedWidth(30),
                  TableColumn::fixedWidth(32), TableColumn::fixedWidth(32), TableColumn::fixedWidth(32),
                  TableColumn::fixedWidth(32), TableColumn::weighted(2.2)},
                 std::move(rows),
                 {.lineWidth = 0.6,
                  .lineColor = T::ruleGrey,
                  .headerRows = 1,
                  .headerFill = T::navy,
                  .zebraFill = T::zebra,
                  .cellAlignY = 0.5});
}

WidgetPtr stat(qsizetype value, const QString& label, const Color& color) {
    return box({.border = Border::all(0.9, color), .radius = 4, .padding = Insets::symmetric(12, 7)},
               row({text(QString::number(value), {.size = 13, .bold = true, .color = color}), gap(6),
                    text(label, {.size = 8.5, .color = color})},
                   Cross::center));
}

// Only listed pupils with a record are counted, so the four counts can add up to less than
// Effectif. For example, 30 pupils with 25 records (20, 3, 1, 1) shows a sum of 25 beside Effectif
// 30.
WidgetPtr summary(const QHash<QString, AttendanceModel>& records, const std::vector<StudentModel>& pupils) {
    std::array<qsizetype, 4> counts{};
    for (const StudentModel& s : pupils) {
        const auto it = records.constFind(s.id);
        if (it == records.cend()) continue;
        for (std::size_t i = 0; i < kStatuses.size(); ++i)
            if (it->status == kStatuses[i]) ++counts[i];
    }
    return row({stat(counts[0], QStringLiteral("Présents"), T::accent), gap(10),
                stat(counts[1], QStringLiteral("Absents"), T::red), gap(10),
                stat(counts[2], QStringLiteral("Retards"), T::amber), gap(10),
                stat(counts[3], QStringLiteral("Excusés"), T::blue), spacer(),
                stat(static_cast<qsizetype>(pupils.size()), QStringLiteral("Effectif"), T::navy)},
               Cross::center);
}

// Printed instead of the summary when there are no records at all, explaining the letters of a
// roll left to fill in by hand.
WidgetPtr legend() {
    return box({.border = Border::all(0.6, T::ruleGrey), .radius = 4, .padding = Insets::all(9)},
               row({text(QStringLiteral("Légende :  "), {.size = 8.5, .bold = true}),
                    expanded(text(QStringLiteral("P = Présent    A = Absent    R = Retard    E = Absence excusée"),
                                  {.size = 8.5, .color = T::grey}))},
                   Cross::start));
}

// page and pages come from the flow. The two spacers keep the seal, when there is one, centred
// between the teacher's and the direction's signature columns. Without a signature picture, a
// 26-point gap keeps room to sign.
WidgetPtr footer(const SchoolConfigModel& c, const Pictures& p, int page, int pages) {
    const TextStyle small{.size = 7.5, .color = T::grey};
    const TextStyle tiny{.size = 7, .color = T::grey};
    return column({
        gap(10),
        row({column({text(QStringLiteral("Signature de l'enseignant"), small), gap(26), rule(0.7, T::ruleGrey, 140)}),
             spacer(), p.seal ? column({picture(*p.seal, std::nullopt, 46), gap(4)}, Cross::center) : nullptr, spacer(),
             column({text(QStringLiteral("Visa de la Direction"), small),
                     p.signature ? sized(std::nullopt, 32, picture(*p.signature, std::nullopt, 32), Alignment::center())
                                 : gap(26),
                     rule(0.7, T::ruleGrey, 140), gap(2), text(c.director, small, TextAlign::center)},
                    Cross::center)},
            Cross::end),
        gap(7),
        row({expanded(oneLine(QStringLiteral("Le Tavelune  •  ") + c.name, tiny)), gap(12),
             text(QStringLiteral("Page %1 / %2").arg(page).arg(pages), tiny)},
            Cross::end),
    });
}

}  // namespace

// An invalid date gives an empty string; a valid Wednesday gives "Mercredi " followed by the long
// date.
QString RollCallPdf::dayText(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::fromUtf8(kWeekdays[static_cast<std::size_t>(date.dayOfWeek() - 1)]) + QLatin1Char(' ') +
           Formatters::dateLongue(date);
}

BuiltDocument RollCallPdf::build(const SchoolConfigModel& config, const QDateTime& day, const ClassModel& schoolClass,
                                 const QHash<QString, AttendanceModel>& records,
                                 const std::vector<StudentModel>& pupils,
                                 const std::optional<std::vector<TeacherModel>>& staff) {
    // This one flag decides both whether late minutes appear in observations and whether the
    // summary or the legend closes the flow.
    const bool recordsPresent = !records.isEmpty();
    Pictures pictures;
    pictures.signature = PdfTheme::image(config.directorSignature);
    pictures.seal = PdfTheme::image(config.seal);
    pictures.logo = PdfTheme::logoEcole(config);

    QString mainTeacher;
    // The name is looked up only when staff was given and the class names a non-empty main
    // teacher. The first matching id wins, and with no match the name stays empty and the header
    // leaves Titulaire out.
    if (staff && schoolClass.mainTeacher && !schoolClass.mainTeacher->isEmpty()) {
        for (const TeacherModel& t : *staff) {
            if (t.id == *schoolClass.mainTeacher) {
                mainTeacher = t.displayName();
                break;
            }
        }
    }

    // Converting to local time before taking the date makes a timestamp near midnight fall on the
    // local calendar day.
    const QDate date = day.toLocalTime().date();
    const qsizetype count = static_cast<qsizetype>(pupils.size());
    Document doc;
    // The header and footer lambdas capture locals by reference. That works because doc.build()
    // runs before this function returns.
    doc.addFlow(
        PageFormat::a4Portrait({36, 32, 36, 32}),
        {rollTable(records, pupils, recordsPresent), gap(16), recordsPresent ? summary(records, pupils) : legend()},
        [&](int, int) { return header(config, date, schoolClass, count, mainTeacher, pictures); },
        [&](int page, int pages) { return footer(config, pictures, page, pages); });
    return doc.build();
}

}  // namespace tav
