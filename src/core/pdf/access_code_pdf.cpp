/*
 * Lays out the portal access sheet as two copies of one card stacked on an A4 page around a cut
 * line. build bundles its arguments and the school logo into Inputs, asks fiche for both copies at
 * a density k, and measures the result. k scales only vertical gaps and paddings, so text sizes
 * and widths stay fixed while the card gets shorter. The first density whose layout fits the
 * page's content height is kept.
 */
#include "core/pdf/access_code_pdf.h"

#include "core/app_settings.h"
#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "data/models/access_code_model.h"
#include "data/models/school_config_model.h"
#include "data/models/student_model.h"
#include "platform/pdf/document.h"

namespace tav {

using namespace pdf;

namespace {

using T = PdfTheme;

// How tightly the cards are set. The first density is the normal look; the others keep a
// large family's two cards on the one page by closing up the vertical space.
constexpr double kDensities[] = {1, 0.75, 0.55, 0.4, 0.3};

// Holds references to build's arguments, so it must not outlive that call; only the logo is owned.
struct Inputs {
    const AccessCode& code;
    const SchoolConfigModel& config;
    const std::vector<StudentModel>& children;
    const QString& holder;
    std::optional<Image> logo;
};

// A label/value line. The label sits in a fixed 100-wide column so every value starts at the same
// x, and the value takes the rest of the row.
WidgetPtr kv(const QString& label, const QString& value, bool gras = false) {
    return padded({0, 1.5, 0, 1.5},
                  row({sized(100, std::nullopt, text(label + QStringLiteral(" :"), {.size = 8.5, .color = T::grey})),
                       expanded(text(value, {.size = 9.5, .bold = gras}))},
                      Cross::center));
}

// One card. parent decides the title and the third sign-in step; any role other than
// PortalRole::parent gets the teacher wording.
WidgetPtr fiche(const Inputs& in, const QString& copyLabel, double k) {
    const SchoolConfigModel& c = in.config;
    const bool parent = in.code.role == PortalRole::parent;
    const TextStyle step{.size = 8.5};

    // The header row and several inner gaps (10, 5, 4) are not multiplied by k, so they keep their
    // size at every density.
    std::vector<WidgetPtr> items{
        row({T::vignette(c, in.logo, 30, 11), gap(10),
             expanded(text(c.name.toUpper(), {.size = 11.5, .bold = true, .color = T::navy})),
             text(copyLabel, {.size = 6.5, .color = T::grey})},
            Cross::center),
        gap(10 * k),
        rule(1.4, T::accent),
        gap(12 * k),
        text(parent ? QStringLiteral("ACCÈS ESPACE PARENT") : QStringLiteral("ACCÈS ESPACE ENSEIGNANT"),
             {.size = 13, .bold = true, .color = T::accent, .letterSpacing = 0.8}),
        gap(10 * k),
        kv(QStringLiteral("Titulaire"), in.holder, true),
        kv(QStringLiteral("Année scolaire"), in.code.academicYear),
        kv(QStringLiteral("Valable jusqu'au"), Formatters::dateLongue(in.code.expiresAt)),
    };
    // The children block appears only for a non-empty list, so a teacher's code shows none.
    if (!in.children.empty()) {
        items.push_back(gap(6 * k));
        items.push_back(text(QStringLiteral("Enfants concernés"), {.size = 8, .color = T::grey}));
        items.push_back(gap(3 * k));
        for (const StudentModel& child : in.children) {
            items.push_back(
                padded({0, 0, 0, 1.5}, text(QStringLiteral("• ") + child.fullName() + QStringLiteral("   (") +
                                                child.matricule + QStringLiteral(")"),
                                            {.size = 9})));
        }
    }
    items.push_back(gap(12 * k));
    items.push_back(box({.fill = T::paleBlue,
                         .border = Border::all(1.2, T::accent),
                         .radius = 5,
                         .padding = {0, 14 * k, 0, 14 * k},
                         .fullWidth = true,
                         .align = Alignment::topCenter()},
                        column({text(QStringLiteral("VOTRE CODE D'ACCÈS"), {.size = 7, .color = T::grey}), gap(5),
                                text(in.code.code, {.size = 20, .bold = true, .color = T::navy, .letterSpacing = 3})},
                               Cross::center)));
    items.push_back(gap(12 * k));
    items.push_back(box(
        {.border = Border::all(0.6, T::ruleGrey), .radius = 4, .padding = Insets::symmetric(9, 9 * k)},
        column({text(QStringLiteral("Comment se connecter"), {.size = 8.5, .bold = true}), gap(4),
                text(QStringLiteral("1.  Ouvrez ") + QString::fromUtf8(settings::kPortalAddress) +
                         QStringLiteral(" dans un navigateur"),
                     step),
                text(QStringLiteral("2.  Saisissez le code ci-dessus"), step),
                text(parent ? QStringLiteral("3.  Consultez les notes, bulletins, absences et paiements de vos enfants")
                            : QStringLiteral("3.  Consultez vos classes et saisissez vos notes"),
                     step)})));
    items.push_back(gap(8 * k));
    items.push_back(text(QStringLiteral("Ce code est personnel. Ne le communiquez à personne. En cas de perte, "
                                        "demandez-en un nouveau à l'établissement."),
                         {.size = 7, .color = T::grey}));
    // Horizontal padding stays 18 at every density; only top and bottom follow k, e.g. 18 × 0.4 =
    // 7.2 at the fourth density.
    return box({.border = Border::all(0.8, T::ruleGrey),
                .radius = 6,
                .padding = Insets::symmetric(18, 18 * k),
                .fullWidth = true},
               column(std::move(items)));
}

}  // namespace

BuiltDocument AccessCodePdf::build(const AccessCode& code, const SchoolConfigModel& config,
                                   const std::vector<StudentModel>& children, const QString& holder) {
    Inputs in{code, config, children, holder, PdfTheme::logoEcole(config)};
    const PageFormat format = PageFormat::a4Portrait(Insets::all(34));
    const Size area = format.content();
    // The sheet is one page: a family with many children gets its cards set tighter.
    WidgetPtr content;
    // Tries 1, 0.75, 0.55, 0.4 and 0.3 in turn, rebuilding content each time and breaking on the
    // first fit. If even 0.3 is too tall, that last layout is still placed on the page as is.
    for (const double k : kDensities) {
        content = column({fiche(in, QStringLiteral("EXEMPLAIRE REMIS"), k), gap(18 * k), PdfTheme::ligneDecoupe(),
                          gap(18 * k), fiche(in, QStringLiteral("SOUCHE ÉCOLE"), k)},
                         Cross::center);
        // Measured at exactly the content width with no height bound, so the returned height is
        // the pair's natural height, compared against the page's.
        if (content->layout({area.width, area.width, 0, kInfinity}).height <= area.height) break;
    }
    Document doc;
    doc.addPage(format, content);
    return doc.build();
}

}  // namespace tav
