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
    std::optional<Image> seal, signature, logo;
};

WidgetPtr kv(const QString& label, const QString& value, bool bold = false) {
    return padded({0, 1, 0, 1},
                  row({sized(56, std::nullopt, text(label + QStringLiteral(" :"), {.size = 8, .color = T::grey})),
                       expanded(text(value, {.size = 8.5, .bold = bold}))},
                      Cross::center));
}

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
    info << c.city;
    if (!c.phone.isEmpty()) info << QStringLiteral("Tél : ") + c.phone;
    return row({T::vignette(c, in.logo, 32), gap(10),
                expanded(column({text(c.name.toUpper(), {.size = 12, .bold = true, .color = T::navy}),
                                 text(info.join(QStringLiteral("  •  ")), {.size = 7.5, .color = T::grey})})),
                box({.fill = T::paleBlue, .radius = 10, .padding = Insets::symmetric(7, 3)},
                    text(label, {.size = 6.5, .bold = true, .color = T::accent}))},
               Cross::start);
}

WidgetPtr balanceRow(const StudentBalance& b) {
    const qint64 remaining = b.remaining();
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
    const QString cashier = in.payment.receivedBy ? *in.payment.receivedBy : QStringLiteral("—");
    std::vector<WidgetPtr> items;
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
    return row(std::move(items), Cross::end);
}

WidgetPtr copy(const Inputs& in, const QString& label) {
    const PaymentModel& pay = in.payment;
    const QString className = in.schoolClass ? in.schoolClass->name : QStringLiteral("—");
    auto pupilBox = box({.fill = T::paleBlue, .radius = 5, .padding = Insets::all(9), .fullWidth = true},
                        row({expanded(column({kv(QStringLiteral("Élève"), in.pupil.fullName().toUpper(), true),
                                              kv(QStringLiteral("Matricule"), in.pupil.matricule)})),
                             expanded(column({kv(QStringLiteral("Classe"), className),
                                              kv(QStringLiteral("Année"), pay.academicYear)}))},
                            Cross::center));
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
            gap(10),
            rule(1.4, T::accent),
            gap(10),
            row({text(QStringLiteral("REÇU DE PAIEMENT"),
                      {.size = 13, .bold = true, .color = T::accent, .letterSpacing = 0.8}),
                 spacer(),
                 column({text(QStringLiteral("N° ") + pay.receiptNumber, {.size = 10, .bold = true}),
                         text(Formatters::dateLongue(pay.paidAt), {.size = 8, .color = T::grey})},
                        Cross::end)},
                Cross::end),
            gap(10),
            pupilBox,
            gap(10),
            payments,
            gap(8),
            received,
            in.balance ? gap(8) : nullptr,
            in.balance ? balanceRow(*in.balance) : nullptr,
            gap(10),
            signatureRow(in),
            gap(6),
            text(QStringLiteral("Ce reçu doit être conservé. Aucun remboursement sans présentation de ce document."),
                 {.size = 6.5, .color = T::grey}),
        }));
}

}  // namespace

QString ReceiptPdf::methodText(const PaymentModel& payment) {
    const QString name = PaymentMethodX::displayName(payment.method);
    if (payment.reference && !payment.reference->isEmpty()) return name + QLatin1Char('\n') + *payment.reference;
    return name;
}

QByteArray ReceiptPdf::build(const std::optional<StudentBalance>& balance, const SchoolConfigModel& config,
                             const std::optional<ClassModel>& schoolClass, const std::optional<ParentModel>& guardian,
                             const PaymentModel& payment, const StudentModel& pupil) {
    Inputs in{balance, config, schoolClass, guardian, payment, pupil, {}, {}, {}};
    in.seal = PdfTheme::image(config.seal);
    in.signature = PdfTheme::image(config.directorSignature);
    in.logo = PdfTheme::logoEcole(config);

    Document doc;
    doc.addPage(PageFormat::a4Portrait(Insets::all(24)),
                column({copy(in, QStringLiteral("EXEMPLAIRE FAMILLE")), gap(14), PdfTheme::ligneDecoupe(), gap(14),
                        copy(in, QStringLiteral("EXEMPLAIRE ÉCOLE"))},
                       Cross::center));
    return doc.save();
}

}  // namespace tav
