/*
 * Renders the school's official documents on one A4 page, choosing one of two layouts by kind.
 * build loads the signature, seal and logo into Inputs once. It then either stacks two copies of
 * smallSlip for the absence and late slips, or frames one demiPage for the certificates, the
 * payment statement and the summons; both layouts end with a cut line. demiPage asks corpsCompact
 * for the kind's body, which dispatches to one builder per kind, and those builders take gender
 * agreement from Inputs::e. Missing optional data mostly drops a line; the class shows a dash and
 * the slip's date falls back to today.
 */
#include "core/pdf/documents_pdf.h"

#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/class_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "platform/pdf/document.h"

#include <QStringList>

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;
using K = OfficialDocument;

// Half of the A4 height less 46: the framed half page, whatever its body holds.
constexpr double kHalfPage = 374.94;

// References to build's arguments plus the three images build loads; valid only during build.
struct Inputs {
    const std::optional<StudentBalance>& balance;
    const SchoolConfigModel& config;
    const std::optional<ClassModel>& schoolClass;
    const DocumentParams& params;
    const StudentModel& pupil;
    OfficialDocument kind;
    std::optional<Image> signature, seal, logo;

    bool girl() const { return pupil.gender == Gender::f; }
    // The feminine ending for agreement: "inscrit" becomes "inscrite" when the pupil is Gender::f,
    // and any other gender gets the bare word.
    QString e() const { return girl() ? QStringLiteral("e") : QString(); }
    // An em dash stands in for a pupil without a class, so the sentence still reads "en classe de
    // —".
    QString classText() const { return schoolClass ? schoolClass->name : QStringLiteral("—"); }
};

// Shared by every body paragraph. The wide line spacing largely decides how much text the half
// page holds before its body is clipped.
const TextStyle kBody{.size = 9, .lineSpacing = 1.9};

QString amount(qint64 value) {
    return Formatters::montant(value) + QStringLiteral(" FCFA");
}

// Returns " née le <date> à <place>" for a girl with both known, and the date part alone when the
// place is missing or empty. Without a birth date it returns nothing, so callers can append it
// directly.
QString birthPhrase(const Inputs& in) {
    const StudentModel& s = in.pupil;
    if (!s.birthDate) return {};
    QString phrase = QStringLiteral(" né") + in.e() + QStringLiteral(" le ") + PdfTheme::dateCourte(*s.birthDate);
    if (s.birthPlace && !s.birthPlace->isEmpty()) phrase += QStringLiteral(" à ") + *s.birthPlace;
    return phrase;
}

QString opening(const SchoolConfigModel& c) {
    return QStringLiteral("Je soussigné ") + c.director + QStringLiteral(", Directeur de ") + c.name;
}

// An empty list gives a null child, so the shaded box is still placed but holds no content.
WidgetPtr infoBox(std::vector<WidgetPtr> lines) {
    return box({.fill = T::paleBlue, .radius = 3, .padding = Insets::all(8), .fullWidth = true},
               lines.empty() ? nullptr : column(std::move(lines), Cross::stretch));
}

std::vector<WidgetPtr> certificatScolarite(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    return {paragraph(opening(c) + QStringLiteral(", certifie que l'élève ") + in.pupil.fullName() + birthPhrase(in) +
                          QStringLiteral(", matricule ") + in.pupil.matricule +
                          QStringLiteral(", est régulièrement inscrit") + in.e() +
                          QStringLiteral(" dans notre établissement en classe de ") + in.classText() +
                          QStringLiteral(" au titre de l'année scolaire ") + c.academicYear + QStringLiteral("."),
                      kBody),
            gap(8),
            paragraph(QStringLiteral("En foi de quoi le présent certificat lui est délivré pour servir et valoir ce "
                                     "que de droit."),
                      kBody)};
}

std::vector<WidgetPtr> attestationPaiement(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    // Without a balance, the three amounts come from a default-constructed StudentBalance.
    const StudentBalance b = in.balance.value_or(StudentBalance{});
    std::vector<WidgetPtr> body{
        paragraph(opening(c) + QStringLiteral(", atteste que la scolarité de l'élève ") + in.pupil.fullName() +
                      QStringLiteral(", matricule ") + in.pupil.matricule + QStringLiteral(", classe de ") +
                      in.classText() + QStringLiteral(", présente la situation suivante au titre de l'année ") +
                      c.academicYear + QStringLiteral(" :"),
                  kBody),
        gap(8),
        infoBox({T::champ(QStringLiteral("Total dû"), amount(b.totalExpected())),
                 T::champ(QStringLiteral("Total versé"), amount(b.totalPaid())),
                 T::champ(QStringLiteral("Reste à payer"), amount(b.remaining()), true)}),
    };
    // Tested on the real balance rather than b, so a missing balance never prints the fully-paid
    // sentence, whatever the default's remainder is.
    if (in.balance && in.balance->remaining() == 0) {
        body.push_back(gap(7));
        body.push_back(paragraph(QStringLiteral("La scolarité est intégralement réglée."), kBody));
    }
    return body;
}

std::vector<WidgetPtr> certificatRadiation(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    std::vector<WidgetPtr> body{
        paragraph(opening(c) + QStringLiteral(", certifie que l'élève ") + in.pupil.fullName() + birthPhrase(in) +
                      QStringLiteral(", matricule ") + in.pupil.matricule + QStringLiteral(", a été rayé") + in.e() +
                      QStringLiteral(" des effectifs de notre établissement, où ") +
                      (in.girl() ? QStringLiteral("elle") : QStringLiteral("il")) + QStringLiteral(" était inscrit") +
                      in.e() + QStringLiteral(" en classe de ") + in.classText() + QStringLiteral("."),
                  kBody),
        gap(7),
    };
    // Destination and Reliquat are independent lines. The remainder is shown only when strictly
    // positive, so zero or a credit omits it.
    if (in.params.destination) body.push_back(T::champ(QStringLiteral("Destination"), *in.params.destination));
    if (in.balance && in.balance->remaining() > 0)
        body.push_back(T::champ(QStringLiteral("Reliquat"), amount(in.balance->remaining()), true));
    body.push_back(gap(7));
    body.push_back(paragraph(
        QStringLiteral("Le présent certificat lui est délivré pour servir et valoir ce que de droit."), kBody));
    return body;
}

std::vector<WidgetPtr> convocationParent(const Inputs& in) {
    const DocumentParams& p = in.params;
    std::vector<WidgetPtr> lines;
    // Date, time and reason each add a line only when given; with none of them the info box is
    // empty.
    if (p.meetingDate) lines.push_back(T::champ(QStringLiteral("Date"), Formatters::dateLongue(*p.meetingDate), true));
    if (!p.meetingTime.isEmpty()) lines.push_back(T::champ(QStringLiteral("Heure"), p.meetingTime));
    if (p.reason) lines.push_back(T::champ(QStringLiteral("Motif"), *p.reason));
    return {paragraph(QStringLiteral("Le Directeur de ") + in.config.name +
                          QStringLiteral(" prie le parent ou tuteur de l'élève ") + in.pupil.fullName() +
                          QStringLiteral(", classe de ") + in.classText() +
                          QStringLiteral(", de bien vouloir se présenter à l'établissement."),
                      kBody),
            gap(8), infoBox(std::move(lines)), gap(7),
            paragraph(QStringLiteral("Nous comptons sur votre présence."), kBody)};
}

// The slips return no body here. build sends them to smallSlip instead, so demiPage never reaches
// these cases.
std::vector<WidgetPtr> corpsCompact(const Inputs& in) {
    switch (in.kind) {
        case K::certificatScolarite:
            return certificatScolarite(in);
        case K::attestationPaiement:
            return attestationPaiement(in);
        case K::certificatRadiation:
            return certificatRadiation(in);
        case K::convocationParent:
            return convocationParent(in);
        case K::billetAbsence:
        case K::billetRetard:
            break;
    }
    return {};
}

// A frame of fixed height kHalfPage whatever the body's length. It holds a header with city,
// school matricule and year joined by dots, then the clipped body, then the signature block at the
// bottom.
WidgetPtr demiPage(const Inputs& in) {
    const SchoolConfigModel& c = in.config;
    QStringList info;
    // City and matricule are dropped when empty, but the year always appears, so info is never
    // empty.
    if (!c.city.isEmpty()) info << c.city;
    if (!c.matricule.isEmpty()) info << QStringLiteral("Mat. ") + c.matricule;
    info << QStringLiteral("Année ") + c.academicYear;
    // The body takes the height the box leaves; a body longer than that is cut at its edge
    // rather than drawn over the signature.
    return box({.border = Border::all(0.7, T::ruleGrey),
                .radius = 4,
                .padding = Insets::all(14),
                .height = kHalfPage,
                .fullWidth = true},
               column({T::entete(T::couleur(c.logo), in.logo, c.name, info.join(QStringLiteral("  ·  ")),
                                 OfficialDocumentX::title(in.kind)),
                       gap(10), expanded(box({.clip = true}, column(corpsCompact(in), Cross::stretch))), gap(6),
                       T::signature(in.seal, c.city, c.director, in.signature)},
                      Cross::stretch));
}

// Unlike the access sheet's helper, the label column is 108 wide and rows align at the start. A
// value wrapping onto two lines therefore stays level with its label's first line.
WidgetPtr kv(const QString& label, const QString& value, bool bold = false) {
    return padded({0, 1.5, 0, 1.5},
                  row({sized(108, std::nullopt, text(label + QStringLiteral(" :"), {.size = 9, .color = T::grey})),
                       expanded(text(value, {.size = 9.5, .bold = bold}))},
                      Cross::start));
}

WidgetPtr smallSlip(const Inputs& in, const QString& copyLabel) {
    const SchoolConfigModel& c = in.config;
    const DocumentParams& p = in.params;
    // Only billetRetard counts as late. billetAbsence takes the other branches and shows an end
    // date instead of minutes.
    const bool late = in.kind == K::billetRetard;
    std::vector<WidgetPtr> right{
        kv(QStringLiteral("Date"), Formatters::dateLongue(p.date.value_or(QDate::currentDate())))};
    if (late && p.lateMinutes)
        right.push_back(kv(QStringLiteral("Retard"), QString::number(*p.lateMinutes) + QStringLiteral(" minutes")));
    if (!late && p.endDate) right.push_back(kv(QStringLiteral("Jusqu'au"), Formatters::dateLongue(*p.endDate)));
    // A reason that is present but empty counts as absent, dropping both its gap and its Motif
    // line.
    const bool reason = p.reason && !p.reason->isEmpty();
    // With a seal, the seal image is drawn. Without one, a 90-wide box with a top rule and the
    // word Cachet marks where to stamp.
    auto stamp = in.seal ? picture(*in.seal, std::nullopt, 26)
                         : box({.border = Border::topOnly(1, T::ruleGrey),
                                .padding = {0, 11, 0, 0},
                                .width = 90,
                                .align = Alignment::topCenter()},
                               text(QStringLiteral("Cachet"), {.size = 6, .color = T::grey}, TextAlign::center));
    return box(
        {.border = Border::all(0.8, T::ruleGrey), .radius = 4, .padding = Insets::all(11), .fullWidth = true},
        column({row({T::vignette(c, in.logo, 22), gap(7),
                     expanded(column({text(c.name.toUpper(), {.size = 8.5, .bold = true, .color = T::navy}),
                                      text(copyLabel, {.size = 6, .color = T::grey})})),
                     text(OfficialDocumentX::title(in.kind),
                          {.size = 11, .bold = true, .color = T::accent, .letterSpacing = 0.6})},
                    Cross::center),
                gap(6), rule(1.1, T::accent), gap(8),
                // The box's inner space between the halves keeps a long name clear of "Date :".
                row({expanded(column({kv(QStringLiteral("Élève"), in.pupil.fullName().toUpper(), true),
                                      kv(QStringLiteral("Classe"), in.classText())})),
                     gap(11), expanded(column(std::move(right)))},
                    Cross::center),
                reason ? gap(6) : nullptr, reason ? kv(QStringLiteral("Motif"), *p.reason) : nullptr, gap(8),
                text(QStringLiteral("L'élève est autorisé") + in.e() +
                         (late ? QStringLiteral(" à rejoindre sa classe.") : QStringLiteral(" à reprendre les cours.")),
                     {.size = 8.5}),
                gap(9),
                row({text(QStringLiteral("Visa de la Direction"), {.size = 7.5, .color = T::grey}), spacer(), stamp},
                    Cross::center)},
               Cross::stretch));
}

}  // namespace

// Selects the two-slip layout in build; every other kind goes through demiPage.
bool OfficialDocumentX::isSmall(OfficialDocument kind) {
    return kind == K::billetAbsence || kind == K::billetRetard;
}

QString OfficialDocumentX::title(OfficialDocument kind) {
    switch (kind) {
        case K::certificatScolarite:
            return QStringLiteral("CERTIFICAT DE SCOLARITÉ");
        case K::billetAbsence:
            return QStringLiteral("BILLET D'ABSENCE");
        case K::billetRetard:
            return QStringLiteral("BILLET DE RETARD");
        case K::attestationPaiement:
            return QStringLiteral("ATTESTATION DE PAIEMENT");
        case K::certificatRadiation:
            return QStringLiteral("CERTIFICAT DE RADIATION");
        case K::convocationParent:
            return QStringLiteral("CONVOCATION");
    }
    // Reached only for a value outside the six enumerators, giving an empty title.
    return {};
}

BuiltDocument DocumentsPdf::build(const std::optional<StudentBalance>& balance, const SchoolConfigModel& config,
                                  const std::optional<ClassModel>& schoolClass, const DocumentParams& params,
                                  const StudentModel& pupil, OfficialDocument kind) {
    // The three images start empty and are filled just below. Each is read once and shared by both
    // copies of a slip.
    Inputs in{balance, config, schoolClass, params, pupil, kind, {}, {}, {}};
    in.signature = PdfTheme::image(config.directorSignature);
    in.seal = PdfTheme::image(config.seal);
    in.logo = PdfTheme::logoEcole(config);

    Document doc;
    if (OfficialDocumentX::isSmall(kind)) {
        // Two slips with the same content, the pupil's copy above and the school's stub below,
        // then a cut line under the pair.
        doc.addPage(PageFormat::a4Portrait(Insets::all(22)),
                    column({smallSlip(in, QStringLiteral("EXEMPLAIRE ÉLÈVE")), gap(8),
                            smallSlip(in, QStringLiteral("SOUCHE ÉCOLE")), gap(12), PdfTheme::traitDecoupe()},
                           Cross::stretch));
    } else {
        // One framed half page followed by a cut line; the rest of the sheet below stays blank.
        doc.addPage(PageFormat::a4Portrait({34, 26, 34, 26}),
                    column({demiPage(in), gap(10), PdfTheme::traitDecoupe()}, Cross::stretch));
    }
    return doc.build();
}

}  // namespace tav
