/*
 * Builds a one-page A4 payment receipt that holds two copies of the same content, the family's and
 * the school's, with a cut line between them. build() gathers its arguments into Inputs, loading
 * the seal, signature and logo once, and every block builder reads that struct. copy() assembles
 * one copy from heading(), the pupil box, the payment table, the amount received, balanceRow() and
 * signatureRow(). build() tries each Fit in kFits in turn until both copies stand in half a page,
 * and clips them otherwise. Inputs holds references, so it only lives during one call to build().
 */
#include "core/pdf/receipt_pdf.h"

#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/class_model.h"
#include "data/models/parent_model.h"
#include "data/models/payment_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "platform/pdf/document.h"

#include <QStringList>

#include <algorithm>

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;

struct Inputs {
    const std::optional<StudentBalance>& balance;
    const SchoolConfigModel& config;
    const std::optional<ClassModel>& schoolClass;
    const std::optional<ParentModel>& guardian;
    const PaymentModel& payment;
    const StudentModel& pupil;
    // The images are the only owned members; each is read from its file once and then shared by
    // both copies.
    std::optional<Image> seal, signature, logo;
    double labelWidth = 0;  // the copy label's pill, as wide for both copies
};

// How tightly a copy is set. The first is the normal look; the others only serve a copy too
// tall for its half of the page (a pupil's name over several lines): the space between the
// blocks shrinks first, then the name. Both copies always take the same one.
struct Fit {
    double space;     // scale of the gaps between the blocks of the copy
    double nameSize;  // the pupil's name
};
// The loop in build() takes the first entry that fits, so the order matters. With space 0.6, a
// 10-point gap becomes 6 points.
constexpr Fit kFits[] = {{1, 8.5}, {0.8, 8.5}, {0.6, 8.5}, {0.45, 8.5}, {0.45, 7.5}, {0.45, 6.5}};

constexpr TextStyle kLabelStyle{.size = 6.5, .bold = true, .color = T::accent};

// The label column is 56 points wide; size lets the pupil's name follow the current Fit while
// other values stay at 8.5.
WidgetPtr kv(const QString& label, const QString& value, bool bold = false, double size = 8.5) {
    return padded({0, 1, 0, 1},
                  row({sized(56, std::nullopt, text(label + QStringLiteral(" :"), {.size = 8, .color = T::grey})),
                       expanded(text(value, {.size = size, .bold = bold}))},
                      Cross::center));
}

// The white text relies on the table's navy header fill.
WidgetPtr th(const QString& s, TextAlign align = TextAlign::center) {
    return box({.padding = Insets::symmetric(6, 5),
                .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
               text(s, {.size = 7.5, .bold = true, .color = T::white}, align));
}

WidgetPtr td(const QString& s, TextAlign align = TextAlign::center, bool bold = false) {
    return box({.padding = Insets::symmetric(6, 5),
                .align = align == TextAlign::left ? Alignment::topLeft() : Alignment::topCenter()},
               text(s, {.size = 8.5, .bold = bold}, align));
}

// Pale amber marks the highlighted box, which balanceRow uses for an amount still owed.
WidgetPtr mini(const QString& label, const QString& value, bool highlight = false) {
    return box(
        {.fill = highlight ? T::paleAmber : T::white,
         .border = Border::all(0.6, T::ruleGrey),
         .radius = 4,
         .padding = Insets::all(7)},
        column({text(label, {.size = 6.5, .color = T::grey}), gap(2), text(value, {.size = 9.5, .bold = true})}));
}

WidgetPtr heading(const Inputs& in, const QString& label) {
    const SchoolConfigModel& c = in.config;
    QStringList info;
    if (!c.address.isEmpty()) info << c.address;
    // The city is always listed, even when empty, while the address and the phone are listed only
    // when present: address A, city C and no phone give "A  •  C".
    info << c.city;
    if (!c.phone.isEmpty()) info << QStringLiteral("Tél : ") + c.phone;
    // The pill is labelWidth wide in both copies, so the school's name column gets the same width
    // and wraps alike.
    return row({T::vignette(c, in.logo, 32), gap(10),
                expanded(column({text(c.name.toUpper(), {.size = 12, .bold = true, .color = T::navy}),
                                 text(info.join(QStringLiteral("  •  ")), {.size = 7.5, .color = T::grey})})),
                box({.fill = T::paleBlue,
                     .radius = 10,
                     .padding = Insets::symmetric(7, 3),
                     .width = in.labelWidth,
                     .align = Alignment::topCenter()},
                    text(label, kLabelStyle))},
               Cross::start);
}

WidgetPtr balanceRow(const StudentBalance& b) {
    const qint64 remaining = b.remaining();
    // A positive remainder shows as owed, e.g. 15000 gives "15 000 F" on amber. Zero or a negative
    // remainder shows "À jour".
    auto last = remaining > 0
                    ? mini(QStringLiteral("Reste à payer"), Formatters::montant(remaining) + QStringLiteral(" F"), true)
                    : mini(QStringLiteral("Situation"), QStringLiteral("À jour"));
    return row(
        {expanded(mini(QStringLiteral("Total dû"), Formatters::montant(b.totalExpected()) + QStringLiteral(" F"))),
         gap(6),
         expanded(mini(QStringLiteral("Total payé"), Formatters::montant(b.totalPaid()) + QStringLiteral(" F"))),
         gap(6), expanded(last)},
        Cross::center);
}

WidgetPtr signatureRow(const Inputs& in) {
    const TextStyle small{.size = 8, .color = T::grey};
    // With no cashier recorded, a dash is shown instead.
    const QString cashier = in.payment.receivedBy ? *in.payment.receivedBy : QStringLiteral("—");
    std::vector<WidgetPtr> items;
    // The "Versé par" line appears only when a guardian is given.
    items.push_back(column({in.guardian ? text(QStringLiteral("Versé par : ") + in.guardian->fullName() +
                                                   QStringLiteral("  •  ") + in.guardian->phone,
                                               small)
                                        : nullptr,
                            text(QStringLiteral("Encaissé par : ") + cashier, small)}));
    items.push_back(spacer());
    if (in.seal) {
        items.push_back(picture(*in.seal, std::nullopt, 42));
        items.push_back(gap(10));
    }
    // Three cases: a signature image gives the image, a rule and the director's name; a seal alone
    // stands by itself; with neither, an empty signing area with a top rule is drawn.
    if (in.signature) {
        items.push_back(
            column({sized(std::nullopt, 34, picture(*in.signature, std::nullopt, 34), Alignment::center()),
                    rule(0.7, T::ruleGrey, 96), gap(2), text(in.config.director, {.size = 6.5, .color = T::grey})},
                   Cross::center));
    } else if (!in.seal) {
        items.push_back(
            box({.border = Border::topOnly(1, T::ruleGrey),
                 .padding = {0, 22, 0, 0},
                 .width = 108,
                 .align = Alignment::topCenter()},
                text(QStringLiteral("Cachet et signature"), {.size = 7, .color = T::grey}, TextAlign::center)));
    }
    // Cross::end aligns the bottoms of the payer lines, the seal and the signature.
    return row(std::move(items), Cross::end);
}

WidgetPtr copy(const Inputs& in, const QString& label, const Fit& fit) {
    const PaymentModel& pay = in.payment;
    // With no class, a dash is shown instead.
    const QString className = in.schoolClass ? in.schoolClass->name : QStringLiteral("—");
    // Every gap between blocks goes through this, so the Fit can shrink them all together.
    auto space = [&](double points) { return gap(points * fit.space); };
    // The two halves keep the box's inner space between them, so that a long name wrapping
    // in the left one never runs up to "Classe :".
    auto pupilBox =
        box({.fill = T::paleBlue, .radius = 5, .padding = Insets::all(9), .fullWidth = true},
            row({expanded(column({kv(QStringLiteral("Élève"), in.pupil.fullName().toUpper(), true, fit.nameSize),
                                  kv(QStringLiteral("Matricule"), in.pupil.matricule)})),
                 gap(9),
                 expanded(
                     column({kv(QStringLiteral("Classe"), className), kv(QStringLiteral("Année"), pay.academicYear)}))},
                Cross::center));
    // Columns are weighted 3:2:2, giving the designation the widest share; the amount cell is
    // bold.
    auto payments = table({TableColumn::weighted(3), TableColumn::weighted(2), TableColumn::weighted(2)},
                          {{{th(QStringLiteral("Désignation"), TextAlign::left), th(QStringLiteral("Mode de paiement")),
                             th(QStringLiteral("Montant"))}},
                           {{td(pay.label(), TextAlign::left), td(ReceiptPdf::methodText(pay)),
                             td(Formatters::montant(pay.amount) + QStringLiteral(" F"), TextAlign::center, true)}}},
                          {.lineWidth = 0.6, .lineColor = T::ruleGrey, .headerRows = 1, .headerFill = T::navy});
    auto received = box(
        {.border = Border::all(1.2, T::accent), .radius = 5, .padding = Insets::symmetric(12, 8), .fullWidth = true},
        row({text(QStringLiteral("MONTANT REÇU"), {.size = 8, .color = T::grey}), spacer(),
             text(Formatters::montant(pay.amount) + QStringLiteral(" FCFA"),
                  {.size = 15, .bold = true, .color = T::accent})},
            Cross::center));
    return box(
        {.border = Border::all(0.8, T::ruleGrey), .radius = 6, .padding = Insets::all(16), .fullWidth = true},
        column({
            heading(in, label),
            space(10),
            rule(1.4, T::accent),
            space(10),
            row({text(QStringLiteral("REÇU DE PAIEMENT"),
                      {.size = 13, .bold = true, .color = T::accent, .letterSpacing = 0.8}),
                 spacer(),
                 column({text(QStringLiteral("N° ") + pay.receiptNumber, {.size = 10, .bold = true}),
                         text(Formatters::dateLongue(pay.paidAt), {.size = 8, .color = T::grey})},
                        Cross::end)},
                Cross::end),
            space(10),
            pupilBox,
            space(10),
            payments,
            space(8),
            received,
            in.balance ? space(8) : nullptr,
            in.balance ? balanceRow(*in.balance) : nullptr,
            space(10),
            signatureRow(in),
            space(6),
            text(QStringLiteral("Ce reçu doit être conservé. Aucun remboursement sans présentation de ce document."),
                 {.size = 6.5, .color = T::grey}),
        }));
}

}  // namespace

QString ReceiptPdf::methodText(const PaymentModel& payment) {
    const QString name = PaymentMethodX::displayName(payment.method);
    // The reference goes on a second line of the same cell, and only when it is present and not
    // empty.
    if (payment.reference && !payment.reference->isEmpty()) return name + QLatin1Char('\n') + *payment.reference;
    return name;
}

BuiltDocument ReceiptPdf::build(const std::optional<StudentBalance>& balance, const SchoolConfigModel& config,
                                const std::optional<ClassModel>& schoolClass,
                                const std::optional<ParentModel>& guardian, const PaymentModel& payment,
                                const StudentModel& pupil) {
    // The images start empty and are loaded just below.
    Inputs in{balance, config, schoolClass, guardian, payment, pupil, {}, {}, {}};
    in.seal = PdfTheme::image(config.seal);
    in.signature = PdfTheme::image(config.directorSignature);
    in.logo = PdfTheme::logoEcole(config);

    const QString family = QStringLiteral("EXEMPLAIRE FAMILLE");
    const QString school = QStringLiteral("EXEMPLAIRE ÉCOLE");
    const Constraints loose = Constraints::loose(kInfinity, kInfinity);
    // Pills of one width, so that the school's name wraps the same way in both copies.
    in.labelWidth =
        std::max(text(family, kLabelStyle)->layout(loose).width, text(school, kLabelStyle)->layout(loose).width) + 14;

    const PageFormat format = PageFormat::a4Portrait(Insets::all(24));
    const Size area = format.content();
    const Constraints across{area.width, area.width, 0, kInfinity};
    WidgetPtr cut = PdfTheme::ligneDecoupe();
    // With content height H and cut line height c, each copy gets (H − 28 − c) / 2, the 28 being
    // the two 14-point gaps placed around the cut in the page column.
    const double half = (area.height - 2 * 14 - cut->layout(across).height) / 2;

    // Both copies are set alike: the first fit that lets one copy stand in its half serves both.
    WidgetPtr upper, lower;
    bool fits = false;
    for (const Fit& fit : kFits) {
        upper = copy(in, family, fit);
        lower = copy(in, school, fit);
        // The 1e-6 tolerance keeps floating-point rounding from rejecting a copy that exactly
        // fills its half.
        fits = upper->layout(across).height <= half + 1e-6 && lower->layout(across).height <= half + 1e-6;
        if (fits) break;
    }
    // This is reached only after the last, tightest fit has failed, with upper and lower still
    // built from that fit.
    if (!fits) {
        // Texts too long for any fit: each copy is cut at the same height rather than one of
        // them being squeezed by the other.
        upper = box({.height = half, .fullWidth = true, .clip = true}, upper);
        lower = box({.height = half, .fullWidth = true, .clip = true}, lower);
    }

    Document doc;
    // The 14-point gaps here must match the 2 * 14 subtracted when computing half.
    doc.addPage(format, column({upper, gap(14), cut, gap(14), lower}, Cross::center));
    return doc.build();
}

}  // namespace tav
