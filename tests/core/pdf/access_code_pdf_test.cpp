/*
 * Checks the access-code sheet PDF by extracting its text and word boxes with PdfTools. Each sheet
 * holds two copies of the same content, the handed-out copy above the school's stub, so most lines
 * are expected exactly twice. Parent sheets list the children; teacher sheets list none and have
 * their own third step, and a missing logo file is replaced by the school's initials.
 */
#include "core/pdf/access_code_pdf.h"
#include "core/app_settings.h"
#include "core/pdf/formatters.h"
#include "data/models/access_code_model.h"
#include "pdf_fixtures.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PdfTools;

AccessCode code(PortalRole role) {
    AccessCode c;
    // Parent and teacher codes differ, so each test finds its own code in the text.
    c.code = role == PortalRole::parent ? QStringLiteral("PAR-7KQ2-M9XD") : QStringLiteral("ENS-4HTW-2RPC");
    c.role = role;
    c.academicYear = QStringLiteral("2024-2025");
    c.expiresAt = QDateTime(QDate(2025, 7, 31), QTime(23, 59));
    return c;
}

TEST(AccessCodePdf, ParentSheetListsTheChildrenInBothCopies) {
    const std::vector<StudentModel> children = test::pupils(4);
    // Drops the first of four fixture pupils, leaving the three whose matricules 0002 to 0004 are
    // expected below.
    const std::vector<StudentModel> three(children.begin() + 1, children.end());
    const QByteArray bytes =
        AccessCodePdf::build(code(PortalRole::parent), test::school(), three, QStringLiteral("Ousmane Ŋaari Ɗiallo"))
            .bytes;
    test::dumpPdf(bytes, "acces_parent");
    PdfTools pdf(bytes);
    ASSERT_TRUE(bytes.startsWith("%PDF-1.5"));
    EXPECT_EQ(pdf.pages(), 1);
    EXPECT_TRUE(pdf.info().contains("595.28 x 841.89 pts (A4)"));
    const QString text = pdf.text().simplified();
    const QString portal = QString::fromUtf8(settings::kPortalAddress);
    // The special letters in the holder's name and a child's name come back as plain N and D in
    // the extracted text, as these expectations require.
    for (const QString& line :
         {QString("GROUPE SCOLAIRE LES PALMIERS"), QString("ACCÈS ESPACE PARENT"),
          QString("Titulaire : Ousmane Naari Diallo"), QString("Année scolaire : 2024-2025"),
          QString("Valable jusqu'au : 31 juillet 2025"), QString("Enfants concernés"),
          QString("• Mamadou Ndiaye (ELV-2024-0002)"), QString("• Fatou Sarr (ELV-2024-0003)"),
          QString("• Buubu Naari Diallo (ELV-2024-0004)"), QString("VOTRE CODE D'ACCÈS"), QString("PAR-7KQ2-M9XD"),
          QString("Comment se connecter"), "1. Ouvrez " + portal + " dans un navigateur",
          QString("2. Saisissez le code ci-dessus"),
          QString("3. Consultez les notes, bulletins, absences et paiements de vos enfants"),
          QString("Ce code est personnel. Ne le communiquez à personne. En cas de perte, demandez-en un nouveau à "
                  "l'établissement.")}) {
        EXPECT_EQ(text.count(line), 2) << line.toStdString() << "\n" << text.toStdString();
    }
    // The handed-out copy is drawn before the school's stub.
    EXPECT_LT(text.indexOf("EXEMPLAIRE REMIS"), text.indexOf("SOUCHE ÉCOLE"));
    // The children appear in the order given, within the first copy, before the stub label.
    EXPECT_TRUE(text.contains(QRegularExpression("ELV-2024-0002.*ELV-2024-0003.*ELV-2024-0004.*SOUCHE")));
    // Every word's bottom stays more than 34 points above the A4 page height of 841.89, so nothing
    // runs into the bottom margin.
    for (const test::PdfWord& w : pdf.words()) EXPECT_LT(w.yMax, 841.89 - 34) << w.text.toStdString();
}

TEST(AccessCodePdf, ALargeFamilyStillFitsOnePage) {
    // Eight children must still fit on one page, each listed in both copies, without pushing the
    // notice's last sentence off the page.
    const std::vector<StudentModel> children = test::pupils(8);
    const QByteArray bytes =
        AccessCodePdf::build(code(PortalRole::parent), test::school(), children, QStringLiteral("Mame Diarra Sow"))
            .bytes;
    test::dumpPdf(bytes, "acces_famille_8");
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    const QString text = pdf.text().simplified();
    for (const StudentModel& child : children)
        EXPECT_EQ(text.count(child.matricule), 2) << child.matricule.toStdString();
    EXPECT_EQ(text.count("demandez-en un nouveau à l'établissement."), 2);
    for (const test::PdfWord& w : pdf.words()) EXPECT_LT(w.yMax, 841.89 - 34) << w.text.toStdString();
}

TEST(AccessCodePdf, TeacherSheetHasNoChildrenAndItsOwnStep) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    config.logoImage = dir.filePath("supprime.png");  // chosen once, deleted since: the initials stand in
    const QString text =
        PdfTools(AccessCodePdf::build(code(PortalRole::enseignant), config, {}, QStringLiteral("Awa Diop")).bytes)
            .text()
            .simplified();
    EXPECT_EQ(text.count("ACCÈS ESPACE ENSEIGNANT"), 2) << text.toStdString();
    EXPECT_EQ(text.count("3. Consultez vos classes et saisissez vos notes"), 2);
    EXPECT_EQ(text.count("ENS-4HTW-2RPC"), 2);
    // The two initials stand in for the deleted logo, once per copy.
    EXPECT_EQ(text.count("GS"), 2);
    EXPECT_FALSE(text.contains("Enfants concernés"));
    EXPECT_FALSE(text.contains("paiements de vos enfants"));
}

}  // namespace
}  // namespace tav
