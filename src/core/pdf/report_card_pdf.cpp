/*
 * Builds a pupil's term report card as one A4 page of widgets. build reads the director's
 * signature, the seal and the logo once into Pictures. It then asks page to stack the header,
 * title, pupil block, marks table, summary and footer, trying each entry of kDensities in turn. It
 * keeps the first tree whose laid-out height fits the content area, or the tightest one if none
 * fits. rankLabel and termName give the texts that the summary and the title show.
 */
#include "core/pdf/report_card_pdf.h"

#include "core/constants/appreciations.h"
#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/class_model.h"
#include "data/models/grade_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "platform/pdf/document.h"

#include <QStringList>

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;

// Filled once in build and passed to header and footer for every density attempt, so a retry never
// reads the picture files again.
struct Pictures {
    std::optional<Image> signature, seal, logo;
};

// How tightly the marks table is set. The first density is the normal look; the others only
// serve classes with so many subjects that the page would overflow.
struct Density {
    double size;      // body text
    double padY;      // inner space above and below a body cell
    double headPadY;  // inner space above and below a heading cell
};
// Tried loosest first; each later entry shrinks body text, body padding and heading padding
// together. Heading text stays at 8.5 and only loses padding; body text is scaled by td. For
// example, the entry {7, 0.5, 2} turns an 8.5-point appreciation into 8.5 × 7 / 9 ≈ 6.6 points.
constexpr Density kDensities[] = {{9, 5, 6}, {8.5, 3, 4}, {8, 1.5, 3}, {7, 0.5, 2}, {6, 0, 1}, {5, 0, 0.5}};

// Always two decimals, so 12.5 prints as "12.50" and 37 as "37.00".
QString decimal(double value) {
    return QString::number(value, 'f', 2);
}

// The label column is a fixed 92 wide so that the values of stacked rows line up, and the value
// takes the rest of the width.
WidgetPtr kv(const QString& label, const QString& value, bool bold = false) {
    return padded({0, 1.5, 0, 1.5},
                  row({sized(92, std::nullopt, text(label + QStringLiteral(" :"), {.size = 9, .color = T::grey})),
                       expanded(text(value, {.size = 9.5, .bold = bold}))},
                      Cross::center));
}

// An empty street is skipped but the city is always added, so a school with no address shows only
// its city. The matricule column is passed as nullptr when the school has none.
WidgetPtr header(const SchoolConfigModel& c, const Pictures& p) {
    QStringList address;
    if (!c.address.isEmpty()) address << c.address;
    address << c.city;
    QStringList contact;
    if (!c.phone.isEmpty()) contact << QStringLiteral("Tél : ") + c.phone;
    if (!c.email.isEmpty()) contact << c.email;
    const TextStyle small{.size = 8.5, .color = T::grey};
    return column({
        row({T::vignette(c, p.logo, 42), gap(12),
             expanded(column({text(c.name.toUpper(), {.size = 15, .bold = true, .color = T::navy}), gap(2),
                              text(address.join(QStringLiteral(", ")), small),
                              text(contact.join(QStringLiteral("   •   ")), small)})),
             c.matricule.isEmpty() ? nullptr
                                   : column({text(QStringLiteral("Matricule"), {.size = 7.5, .color = T::grey}),
                                             text(c.matricule, {.size = 9, .bold = true})},
                                            Cross::end)},
            Cross::start),
        gap(10),
        rule(2, T::accent),
    });
}

WidgetPtr title(const ClassModel& k, int term) {
    return box({.fullWidth = true, .align = Alignment::topCenter()},
               column({text(QStringLiteral("BULLETIN DE NOTES"),
                            {.size = 16, .bold = true, .color = T::accent, .letterSpacing = 1.2}),
                       gap(3),
                       text(ReportCardPdf::termName(term) + QStringLiteral("  —  Année scolaire ") + k.academicYear,
                            {.size = 10, .color = T::grey})},
                      Cross::center));
}

// A missing birth date shows "—". Any gender other than Gender::m is printed as "Féminin".
WidgetPtr studentBlock(const StudentModel& s, const ClassModel& k) {
    const QString birth = s.birthDate ? Formatters::dateLongue(*s.birthDate) : QStringLiteral("—");
    // The two halves keep the box's inner space between them, so that a long name wrapping in
    // the left one never runs up to "Classe :".
    return box({.fill = T::paleBlue, .radius = 6, .padding = Insets::all(10), .fullWidth = true},
               row({expanded(column({kv(QStringLiteral("Élève"), s.fullName().toUpper(), true),
                                     kv(QStringLiteral("Matricule"), s.matricule),
                                     kv(QStringLiteral("Date de naissance"), birth)})),
                    gap(10),
                    expanded(column(
                        {kv(QStringLiteral("Classe"), k.name, true),
                         kv(QStringLiteral("Niveau"),
                            k.level + QStringLiteral("  (") + SchoolCycleX::displayName(k.cycle) + QStringLiteral(")")),
                         kv(QStringLiteral("Sexe"),
                            s.gender == Gender::m ? QStringLiteral("Masculin") : QStringLiteral("Féminin"))}))},
                   Cross::center));
}

// Heading cells keep their 8.5-point bold white text at every density; only their vertical padding
// follows headPadY.
WidgetPtr th(const QString& s, const Density& d, TextAlign align = TextAlign::center) {
    return box({.padding = {6, d.headPadY, 6, d.headPadY},
                .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
               text(s, {.size = 8.5, .bold = true, .color = T::white}, align));
}

WidgetPtr td(const QString& s, const Density& d, TextAlign align = TextAlign::center, bool bold = false,
             double size = 9) {
    // Body sizes are given against a 9-point reference and scaled to the density. For example, the
    // default 9 under density 8 gives 8, and 8.5 under density 8.5 gives about 8.03.
    const double scaled = size * d.size / 9;
    return box({.padding = {6, d.padY, 6, d.padY},
                .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
               text(s, {.size = scaled, .bold = bold}, align));
}

// One heading row, then one row per subject in the order of card.averages, then a pale-blue total
// row. The total row leaves the average and appreciation cells empty.
WidgetPtr gradesTable(const ReportCard& card, const Density& d) {
    std::vector<TableRow> rows;
    rows.push_back({{th(QStringLiteral("Matière"), d, TextAlign::left), th(QStringLiteral("Coef."), d),
                     th(QStringLiteral("Moyenne"), d), th(QStringLiteral("Points"), d),
                     th(QStringLiteral("Appréciation"), d, TextAlign::left)}});
    for (const SubjectAverage& a : card.averages) {
        // Points are coefficient × average, so coefficient 3 with average 12.5 gives "37.50". The
        // totals come from the card itself and are not summed from these rows.
        rows.push_back({{td(a.subjectName, d, TextAlign::left), td(QString::number(a.coefficient), d),
                         td(decimal(a.average), d, TextAlign::center, true),
                         td(decimal(static_cast<double>(a.coefficient) * a.average), d),
                         td(appreciationOf(a.average), d, TextAlign::left, false, 8.5)}});
    }
    rows.push_back({{td(QStringLiteral("TOTAL"), d, TextAlign::left, true),
                     td(QString::number(card.totalCoefficients()), d, TextAlign::center, true), td({}, d),
                     td(decimal(card.totalPoints()), d, TextAlign::center, true), td({}, d)},
                    T::paleBlue});
    // The weights add up to 8.5, so the subject column gets 3.2 / 8.5 ≈ 38% of the width and the
    // appreciation column about 24%.
    return table({TableColumn::weighted(3.2), TableColumn::weighted(1), TableColumn::weighted(1.1),
                  TableColumn::weighted(1.2), TableColumn::weighted(2)},
                 std::move(rows), {.lineWidth = 0.6, .lineColor = T::ruleGrey, .headerRows = 1, .headerFill = T::navy});
}

WidgetPtr framed(const QString& label, const QString& value) {
    return box({.border = Border::all(0.8, T::ruleGrey), .radius = 6, .padding = Insets::all(10)},
               column({text(label, {.size = 8, .color = T::grey}), gap(3), text(value, {.size = 12, .bold = true})}));
}

// Four equal-width boxes. The general average stands out with a thicker accent border and larger
// text, and a card without a class average shows "—".
WidgetPtr summary(const ReportCard& card) {
    const QString classAverage =
        card.classAverage ? decimal(*card.classAverage) + QStringLiteral(" / 20") : QStringLiteral("—");
    auto general = box({.border = Border::all(1.4, T::accent), .radius = 6, .padding = Insets::all(10)},
                       column({text(QStringLiteral("MOYENNE GÉNÉRALE"), {.size = 8, .color = T::grey}), gap(3),
                               text(decimal(card.generalAverage()) + QStringLiteral(" / 20"),
                                    {.size = 19, .bold = true, .color = T::accent})}));
    return row({expanded(general), gap(10), expanded(framed(QStringLiteral("RANG"), ReportCardPdf::rankLabel(card))),
                gap(10), expanded(framed(QStringLiteral("MOYENNE DE CLASSE"), classAverage)), gap(10),
                expanded(framed(QStringLiteral("MENTION"), card.mention()))},
               Cross::center);
}

// The place line is dated with the current date at build time. The seal and its gap are dropped
// when there is no seal. The signature slot keeps its 46-point height even without a picture, so
// the director's rule and name stay in the same place.
WidgetPtr footer(const SchoolConfigModel& c, const Pictures& p) {
    const QString place =
        QStringLiteral("Fait à ") + c.city + QStringLiteral(", le ") + Formatters::dateLongue(QDate::currentDate());
    return column({
        row({column({text(place, {.size = 8.5, .color = T::grey}), p.seal ? gap(6) : nullptr,
                     p.seal ? picture(*p.seal, std::nullopt, 52) : nullptr}),
             spacer(),
             column({text(QStringLiteral("Le Directeur"), {.size = 9, .bold = true}),
                     sized(std::nullopt, 46, p.signature ? picture(*p.signature, std::nullopt, 46) : nullptr,
                           Alignment::center()),
                     box({.border = Border::topOnly(1, T::ruleGrey),
                          .padding = {0, 3, 0, 0},
                          .width = 150,
                          .align = Alignment::topCenter()},
                         text(c.director, {.size = 9}, TextAlign::center))},
                    Cross::center)},
            Cross::end),
        gap(10),
        rule(1, T::ruleGrey),
        gap(5),
        box({.fullWidth = true, .align = Alignment::topCenter()},
            text(QStringLiteral("Document généré par Le Tavelune  •  QUENROD"), {.size = 7, .color = T::grey})),
    });
}

WidgetPtr page(const ReportCard& card, const SchoolConfigModel& c, const ClassModel& k, const StudentModel& s, int term,
               const Pictures& p, const Density& d) {
    // The spacer between the summary and the footer is the only flexible child; every other gap is
    // fixed.
    return column({header(c, p), gap(16), title(k, term), gap(14), studentBlock(s, k), gap(16), gradesTable(card, d),
                   gap(14), summary(card), spacer(), footer(c, p)});
}

}  // namespace

// Only rank 1 takes "er", so rank 3 of 28 gives "3e / 28". An unknown class size gives "2e / —".
QString ReportCardPdf::rankLabel(const ReportCard& card) {
    if (!card.rank) return QStringLiteral("—");
    const QString suffix = *card.rank == 1 ? QStringLiteral("er") : QStringLiteral("e");
    const QString size = card.classSize ? QString::number(*card.classSize) : QStringLiteral("—");
    return QString::number(*card.rank) + suffix + QStringLiteral(" / ") + size;
}

// Any term other than 1 or 2, including 0 or 4, is named the third term.
QString ReportCardPdf::termName(int term) {
    if (term == 1) return QStringLiteral("Premier trimestre");
    if (term == 2) return QStringLiteral("Deuxième trimestre");
    return QStringLiteral("Troisième trimestre");
}

BuiltDocument ReportCardPdf::build(const ReportCard& card, const SchoolConfigModel& config,
                                   const ClassModel& schoolClass, const StudentModel& pupil, int term) {
    Pictures pictures;
    pictures.signature = PdfTheme::image(config.directorSignature);
    pictures.seal = PdfTheme::image(config.seal);
    pictures.logo = PdfTheme::logoEcole(config);

    // The content area is the A4 page less these margins; it is what every density attempt is
    // measured against.
    const PageFormat format = PageFormat::a4Portrait({32, 28, 32, 28});
    const Size area = format.content();
    // The card is one page: a class with very many subjects gets a tighter table, not a second page.
    WidgetPtr content;
    for (const Density& d : kDensities) {
        content = page(card, config, schoolClass, pupil, term, pictures, d);
        // The width is pinned to the content width and the height is left unbounded, so the layout
        // reports the page's natural height. If no density fits, the loop ends with the last,
        // tightest tree in content, and that one is printed.
        if (content->layout({area.width, area.width, 0, kInfinity}).height <= area.height) break;
    }
    Document doc;
    doc.addPage(format, content);
    return doc.build();
}

}  // namespace tav
