/*
 * Checks the official documents built by DocumentsPdf: certificates, the payment attestation and
 * the parent convocation on a half page, and absence and late tickets printed twice on one page. A
 * table of cases pairs each kind, pupil, balance and set of parameters with sentences that must or
 * must not appear in the extracted text; this checks both the feminine and the masculine wording.
 * Other tests cover the school information line dropping empty fields, pictures replacing
 * placeholders, an overlong body being cut above the signature, and which kinds count as small.
 */
#include "core/pdf/documents_pdf.h"
#include "core/pdf/formatters.h"
#include "core/pdf/pdf_theme.h"
#include "pdf_fixtures.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PdfTools;
using K = OfficialDocument;

// No birth date and a male pupil, so the documents drop the "né le … à" part and use the masculine
// forms.
StudentModel boy() {
    StudentModel s = test::pupil();
    s.firstName = QStringLiteral("Mamadou");
    s.lastName = QStringLiteral("Ndiaye");
    s.gender = Gender::m;
    s.birthDate.reset();
    s.birthPlace = QStringLiteral("Kaolack");  // not shown without a birth date
    return s;
}

StudentModel girl() {
    StudentModel s = test::pupil();
    s.birthPlace = QStringLiteral("Thiès");
    return s;
}

// Due is 10 000 + 9 × 15 000 = 145 000 and 42 500 is paid; the remaining 105 000 is 145 000 less
// the 10 000 and 30 000 payments, with the 2 500 of other payments not counted against it.
StudentBalance owing() {
    StudentBalance b;
    b.registrationDue = 10000;
    b.monthlyDue = 15000;
    b.registrationPaid = 10000;
    b.monthlyPaid = 30000;
    b.otherPaid = 2500;
    return b;
}

// simplified() folds line breaks and repeated spaces, so sentences wrapped across lines can be
// matched whole.
QString textOf(const QByteArray& bytes) {
    return PdfTools(bytes).text().simplified();
}

TEST(DocumentsPdf, HalfPageDocumentsWithTheirWordingForAGirlAndABoy) {
    // The issue date is today, so the expected line is computed at run time.
    const QString today = Formatters::dateLongue(QDate::currentDate());
    // The registration is paid in full and nothing else is due, so the remaining amount is zero.
    StudentBalance settled;
    settled.registrationDue = 10000;
    settled.registrationPaid = 10000;
    DocumentParams meeting;
    meeting.meetingDate = QDate(2025, 3, 14);
    meeting.meetingTime = QStringLiteral("10h30");
    meeting.reason = QStringLiteral("Résultats du trimestre");
    DocumentParams leaving;
    leaving.destination = QStringLiteral("Lycée Malick Sy");

    // Expected lines must be found in the text and absent ones must not; the cases are numbered
    // from 1 in failure messages.
    const struct {
        K kind;
        StudentModel pupil;
        std::optional<StudentBalance> balance;
        DocumentParams params;
        std::vector<const char*> expected;
        std::vector<const char*> absent;
    } cases[] = {
        {K::certificatScolarite,
         girl(),
         std::nullopt,
         {},
         {"CERTIFICAT DE SCOLARITÉ",
          "Je soussigné Mamadou Ndiaye, Directeur de Groupe Scolaire Les Palmiers, certifie que l'élève Aïssatou "
          "Diallo née le 03/03/2013 à Thiès, matricule ELV-2024-0007, est régulièrement inscrite dans notre "
          "établissement en classe de CM2 A au titre de l'année scolaire 2024-2025.",
          "En foi de quoi le présent certificat lui est délivré pour servir et valoir ce que de droit."},
         {}},
        {K::certificatScolarite,
         boy(),
         std::nullopt,
         {},
         {"certifie que l'élève Mamadou Ndiaye, matricule ELV-2024-0007, est régulièrement inscrit dans notre"},
         {"Kaolack", " né "}},
        {K::attestationPaiement,
         girl(),
         owing(),
         {},
         {"ATTESTATION DE PAIEMENT",
          "atteste que la scolarité de l'élève Aïssatou Diallo, matricule ELV-2024-0007, classe de CM2 A, présente la "
          "situation suivante au titre de l'année 2024-2025 :",
          "Total dû : 145 000 FCFA", "Total versé : 42 500 FCFA", "Reste à payer : 105 000 FCFA"},
         {"intégralement"}},
        {K::attestationPaiement,
         girl(),
         settled,
         {},
         {"Reste à payer : 0 FCFA", "La scolarité est intégralement réglée."},
         {}},
        {K::attestationPaiement,
         girl(),
         std::nullopt,
         {},
         {"Total dû : 0 FCFA", "Total versé : 0 FCFA", "Reste à payer : 0 FCFA"},
         {"intégralement"}},
        {K::certificatRadiation,
         girl(),
         owing(),
         leaving,
         {"CERTIFICAT DE RADIATION",
          "l'élève Aïssatou Diallo née le 03/03/2013 à Thiès, matricule ELV-2024-0007, a été rayée des effectifs de "
          "notre établissement, où elle était inscrite en classe de CM2 A.",
          "Destination : Lycée Malick Sy", "Reliquat : 105 000 FCFA",
          "Le présent certificat lui est délivré pour servir et valoir ce que de droit."},
         {}},
        {K::certificatRadiation,
         boy(),
         settled,
         {},
         {"a été rayé des effectifs de notre établissement, où il était inscrit en classe de CM2 A."},
         {"Reliquat", "Destination"}},
        {K::convocationParent,
         boy(),
         std::nullopt,
         meeting,
         {"CONVOCATION",
          "Le Directeur de Groupe Scolaire Les Palmiers prie le parent ou tuteur de l'élève Mamadou Ndiaye, classe de "
          "CM2 A, de bien vouloir se présenter à l'établissement.",
          "Date : 14 mars 2025", "Heure : 10h30", "Motif : Résultats du trimestre",
          "Nous comptons sur votre présence."},
         {}},
        {K::convocationParent,
         boy(),
         std::nullopt,
         {},
         {"Nous comptons sur votre présence."},
         {"Date :", "Heure", "Motif"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QByteArray bytes =
            DocumentsPdf::build(c.balance, test::school(), test::schoolClass(), c.params, c.pupil, c.kind).bytes;
        // Each case's PDF is dumped under a numbered name for inspection.
        test::dumpPdf(bytes, QString("document_%1").arg(++n));
        PdfTools pdf(bytes);
        EXPECT_EQ(pdf.pages(), 1);
        const QString text = pdf.text().simplified();
        // The shared heading and signature of every half-page document.
        for (const QString& line :
             {QString("GROUPE SCOLAIRE LES PALMIERS"), QString("Thiès · Mat. AGR-2019-044 · Année 2024-2025"),
              "Thiès, le " + today, QString("Le Directeur")})
            EXPECT_TRUE(text.contains(line)) << n << " " << line.toStdString() << "\n" << text.toStdString();
        for (const char* line : c.expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << n << " " << line << "\n" << text.toStdString();
        for (const char* line : c.absent) EXPECT_FALSE(text.contains(QString::fromUtf8(line))) << n << " " << line;
    }
}

TEST(DocumentsPdf, TicketsComeTwiceWithTheirCopyLabels) {
    DocumentParams late;
    late.date = QDate(2025, 1, 20);
    late.lateMinutes = 25;
    late.reason = QStringLiteral("Transport");
    QString text = textOf(
        DocumentsPdf::build(std::nullopt, test::school(), test::schoolClass(), late, test::pupil(), K::billetRetard)
            .bytes);
    // Each ticket appears twice, the pupil's copy before the school stub, so every line is counted
    // twice.
    EXPECT_EQ(text.count("BILLET DE RETARD"), 2) << text.toStdString();
    // Tickets print the pupil's name in capitals.
    EXPECT_EQ(text.count("Élève : AÏSSATOU DIALLO"), 2);
    EXPECT_EQ(text.count("Classe : CM2 A"), 2);
    EXPECT_EQ(text.count("Date : 20 janvier 2025"), 2);
    EXPECT_EQ(text.count("Retard : 25 minutes"), 2);
    EXPECT_EQ(text.count("Motif : Transport"), 2);
    EXPECT_EQ(text.count("L'élève est autorisée à rejoindre sa classe."), 2);
    EXPECT_EQ(text.count("Visa de la Direction"), 2);
    EXPECT_EQ(text.count("Cachet"), 2);
    EXPECT_LT(text.indexOf("EXEMPLAIRE ÉLÈVE"), text.indexOf("SOUCHE ÉCOLE"));

    // An absence ticket for a boy, until a given day, without class, reason or day.
    DocumentParams absence;
    absence.endDate = QDate(2025, 1, 24);
    absence.reason = QString();
    text =
        textOf(DocumentsPdf::build(std::nullopt, test::school(), std::nullopt, absence, boy(), K::billetAbsence).bytes);
    EXPECT_EQ(text.count("BILLET D'ABSENCE"), 2);
    // Without a class the field shows a dash, and without a date the ticket is dated today.
    EXPECT_EQ(text.count("Classe : —"), 2);
    EXPECT_EQ(text.count("Date : " + Formatters::dateLongue(QDate::currentDate())), 2);
    EXPECT_EQ(text.count("Jusqu'au : 24 janvier 2025"), 2);
    EXPECT_EQ(text.count("L'élève est autorisé à reprendre les cours."), 2);
    EXPECT_FALSE(text.contains("Motif"));
    EXPECT_FALSE(text.contains("Retard"));

    // A late ticket without minutes has only its date on the right.
    text = textOf(DocumentsPdf::build(std::nullopt, test::school(), std::nullopt, {}, boy(), K::billetRetard).bytes);
    EXPECT_FALSE(text.contains("Retard :"));
    EXPECT_FALSE(text.contains("Jusqu'au"));
}

TEST(DocumentsPdf, InformationLineDropsWhatIsEmptyAndPicturesReplaceThePlaceholders) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    config.matricule.clear();
    QString text =
        textOf(DocumentsPdf::build(std::nullopt, config, test::schoolClass(), {}, test::pupil(), K::certificatScolarite)
                   .bytes);
    // With the matricule cleared, its segment and one separator vanish from the information line.
    EXPECT_TRUE(text.contains("Thiès · Année 2024-2025")) << text.toStdString();
    config.city.clear();
    text =
        textOf(DocumentsPdf::build(std::nullopt, config, test::schoolClass(), {}, test::pupil(), K::certificatScolarite)
                   .bytes);
    EXPECT_TRUE(text.contains("Année 2024-2025")) << text.toStdString();
    // With the city cleared as well, only the year remains and no separator is left.
    EXPECT_FALSE(text.contains(" · ")) << text.toStdString();

    config = test::school();
    // Pictures in distinct colours and sizes for the seal, the logo and the signature.
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    config.logoImage = test::pictureFile(dir.path(), "logo.png", QColor(0, 105, 199));
    config.directorSignature = test::pictureFile(dir.path(), "signature.png", QColor(20, 20, 20), {200, 60});
    const QByteArray ticket =
        DocumentsPdf::build(std::nullopt, config, test::schoolClass(), {}, test::pupil(), K::billetAbsence).bytes;
    test::dumpPdf(ticket, "billet_images");
    EXPECT_FALSE(textOf(ticket).contains("Cachet"));  // the seal stands in the stamp's place
    // Dumped only for inspection; no assertion is made on this attestation.
    test::dumpPdf(
        DocumentsPdf::build(owing(), config, test::schoolClass(), {}, test::pupil(), K::attestationPaiement).bytes,
        "attestation_images");
}

TEST(DocumentsPdf, ABodyTooLongForItsHalfPageIsCutAboveTheSignature) {
    DocumentParams meeting;
    // Eighty repeats make the reason far longer than the half page can hold.
    meeting.reason = QString("Comportement en classe et travail personnel à revoir ensemble. ").repeated(80);
    const QByteArray bytes =
        DocumentsPdf::build(std::nullopt, test::school(), test::schoolClass(), meeting, boy(), K::convocationParent)
            .bytes;
    test::dumpPdf(bytes, "convocation_longue");
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    // Keeps the top of the last "Directeur" word found, which is the signature label.
    double signature = 0;
    for (const test::PdfWord& w : pdf.words())
        if (w.text == "Directeur") signature = w.yMin;
    // The signature keeps its place at the foot of the half page ...
    EXPECT_GT(signature, 26 + 374.94 - 60);
    EXPECT_LT(signature, 26 + 374.94);
    // ... and nothing of the body is drawn below the cut line.
    QTemporaryDir dir;
    // At 36 dpi, one pixel covers two points.
    constexpr int dpi = 36;
    const QImage page(pdf.render(dir.filePath("page"), dpi));
    ASSERT_FALSE(page.isNull());
    // (26 + 374.94 + 30) × 36 / 72 = 215.47, so scanning starts at pixel row 215, 30 points below
    // the signature's lower bound.
    const int below = static_cast<int>((26 + 374.94 + 30) * dpi / 72);
    int inked = 0;
    for (int y = below; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) inked += page.pixelColor(x, y).lightness() < 250;
    EXPECT_EQ(inked, 0);
}

TEST(DocumentsPdf, KindsAndTheirLayout) {
    // The two tickets are the small kinds, the ones printed twice on a page.
    EXPECT_TRUE(OfficialDocumentX::isSmall(K::billetAbsence));
    EXPECT_TRUE(OfficialDocumentX::isSmall(K::billetRetard));
    for (K kind : {K::certificatScolarite, K::attestationPaiement, K::certificatRadiation, K::convocationParent})
        EXPECT_FALSE(OfficialDocumentX::isSmall(kind));
    EXPECT_EQ(OfficialDocumentX::title(K::convocationParent), "CONVOCATION");
}

}  // namespace
}  // namespace tav
