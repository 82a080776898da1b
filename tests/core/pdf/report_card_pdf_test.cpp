/*
 * Tests ReportCardPdf::build by rendering report cards from the shared fixtures and reading the
 * result back through PdfTools: the page count, the page size, the extracted text, the font list
 * and the PDF version. Each test passes a card, a school configuration, a class, a pupil and a
 * term number, then takes the build result's bytes. test::dumpPdf is given a name for each
 * document built. Together the tests cover a full card with pictures, an empty unranked card with
 * missing contacts and images, a 40-subject card that must stay on one page, the rank and term
 * label helpers, and builds running concurrently on worker threads.
 */
#include "core/pdf/report_card_pdf.h"
#include "core/pdf/formatters.h"
#include "pdf_fixtures.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PdfTools;

// pdftotext -layout spreads columns with runs of spaces: compare on single spaces.
QString flat(const QString& s) {
    // simplified() also turns line breaks into single spaces, so a check can run across lines of
    // the layout. Checks that need the line breaks, such as the regular expression on Matricule,
    // use the raw text instead.
    return s.simplified();
}

TEST(ReportCardPdf, KeyLines) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    // The pictures are written into the temporary directory, which exists until the test ends, so
    // the files are there when build reads them.
    config.logoImage = test::pictureFile(dir.path(), "logo.png", QColor(0, 105, 199));
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30));
    // Only the signature is given an explicit size; the logo and seal use the helper's default.
    config.directorSignature = test::pictureFile(dir.path(), "signature.png", QColor(20, 20, 20), {200, 60});

    // Term 1 gives "Premier trimestre", as LabelsByRule confirms through termName.
    const QByteArray bytes = ReportCardPdf::build(test::card(), config, test::schoolClass(), test::pupil(), 1).bytes;
    test::dumpPdf(bytes, "bulletin");
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    // 595.28 x 841.89 points is A4 portrait in the page-size line that info() returns.
    EXPECT_TRUE(pdf.info().contains("595.28 x 841.89 pts (A4)"));
    const QString text = flat(pdf.text());
    for (const char* line :
         {"GROUPE SCOLAIRE LES PALMIERS", "Quartier Escale, rue 12, Thiès", "Tél : 77 123 45 67 • contact@palmiers.sn",
          "BULLETIN DE NOTES", "Premier trimestre — Année scolaire 2024-2025", "Élève : AÏSSATOU DIALLO",
          "Classe : CM2 A", "Date de naissance : 3 mars 2013", "Niveau : CM2 (Primaire)", "Sexe : Féminin",
          "Matière Coef. Moyenne Points Appréciation", "Français 1 6.50 6.50 Très insuffisant",
          "Mathématiques 2 8.25 16.50 Insuffisant", "EPS 2 18.75 37.50 Très bien", "1er / 32", "11.23 / 20",
          "Le Directeur", "Mamadou Ndiaye", "Document généré par Le Tavelune • QUENROD"}) {
        // On failure, the message prints the missing line and then the whole flattened text.
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    // The school's number stands at the right, its label on the line above it.
    EXPECT_TRUE(pdf.text().contains(QRegularExpression("Matricule *\n.* AGR-2019-044\n"))) << pdf.text().toStdString();
    // The expected date is built with the same formatter and today's date, so the check does not
    // depend on the day the test runs.
    EXPECT_TRUE(text.contains("Fait à Thiès, le " + Formatters::dateLongue(QDate::currentDate())));
    // The TOTAL row's first figure must be 15, and its second figure need only be a number with
    // two decimals.
    EXPECT_TRUE(text.contains(QRegularExpression("TOTAL 15 \\d+\\.\\d\\d")));
}

TEST(ReportCardPdf, EmptyUnrankedCardWithoutPicturesOrContacts) {
    // A default ReportCard has no subjects and no rank, so every total and average is expected to
    // read zero or a dash.
    ReportCard card;
    SchoolConfigModel config = test::school();
    config.address.clear();
    config.phone.clear();
    config.email.clear();
    config.matricule.clear();
    config.logoImage = QStringLiteral("/nulle/part/logo.png");  // missing file: initials badge
    StudentModel boy = test::pupil();
    boy.gender = Gender::m;
    // With no birth date, the document prints a dash, which counts among the four dashes below.
    boy.birthDate.reset();
    const QByteArray bytes = ReportCardPdf::build(card, config, test::schoolClass(), boy, 2).bytes;
    test::dumpPdf(bytes, "bulletin_vide");
    const QString text = flat(PdfTools(bytes).text());
    for (const char* line : {"Deuxième trimestre", "TOTAL 0 0.00", "0.00 / 20", "Travail insuffisant", "RANG",
                             "MOYENNE DE CLASSE", "Date de naissance : —", "Sexe : Masculin", "GS"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("Matricule AGR"));
    // \b makes sure "Thiès" ends as a whole word right after the badge initials.
    EXPECT_TRUE(text.contains(QRegularExpression("GS Thiès\\b"))) << text.toStdString();
    EXPECT_EQ(text.count("—"), 4);  // the term line, the birth date, the rank and the class average
    // Clearing the phone removes the whole contact line, label included.
    EXPECT_FALSE(text.contains("Tél"));
}

TEST(ReportCardPdf, ManySubjectsStillFitOnePage) {
    // test::card(40) gives forty subjects, the last of which is "EPS 39"; the page count must
    // still be one.
    const QByteArray bytes =
        ReportCardPdf::build(test::card(40), test::school(), test::schoolClass(), test::pupil(), 3).bytes;
    test::dumpPdf(bytes, "bulletin_40");
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    const QString text = flat(pdf.text());
    EXPECT_TRUE(text.contains("EPS 39")) << text.toStdString();     // the last subject
    EXPECT_TRUE(text.contains("Document généré par Le Tavelune"));  // and the footer after it
    EXPECT_TRUE(text.contains("Troisième trimestre"));
}

TEST(ReportCardPdf, LabelsByRule) {
    ReportCard c;
    // With rank unset on a default card, the label is a single dash.
    EXPECT_EQ(ReportCardPdf::rankLabel(c), "—");
    c.rank = 1;
    c.classSize = 32;
    // Rank 1 takes the suffix "er"; every other rank shown here takes "e", including 11.
    EXPECT_EQ(ReportCardPdf::rankLabel(c), "1er / 32");
    c.rank = 2;
    EXPECT_EQ(ReportCardPdf::rankLabel(c), "2e / 32");
    c.rank = 11;
    EXPECT_EQ(ReportCardPdf::rankLabel(c), "11e / 32");

    EXPECT_EQ(ReportCardPdf::termName(1), "Premier trimestre");
    EXPECT_EQ(ReportCardPdf::termName(2), "Deuxième trimestre");
    EXPECT_EQ(ReportCardPdf::termName(3), "Troisième trimestre");
    // A term above 3 still gives the third term's name.
    EXPECT_EQ(ReportCardPdf::termName(7), "Troisième trimestre");
}

TEST(ReportCardPdf, BuildsOnWorkerThreads) {
    // Documents may be produced away from the interface thread, several at once.
    const QList<int> terms{1, 2, 3, 1, 2, 3, 1, 2};
    // blockingMapped runs the lambda on the global thread pool and returns the results in the
    // order of the input list, which lets docs[i] be paired with terms[i] below.
    const QList<QByteArray> docs = QtConcurrent::blockingMapped(terms, [](int term) {
        return ReportCardPdf::build(test::card(), test::school(), test::schoolClass(), test::pupil(), term).bytes;
    });
    ASSERT_EQ(docs.size(), terms.size());
    for (int i = 0; i < docs.size(); ++i)
        EXPECT_TRUE(PdfTools(docs[i]).text().contains(ReportCardPdf::termName(terms[i]))) << i;
}

TEST(ReportCardPdf, OnlyTheStandardFontsNotEmbedded) {
    PdfTools pdf(ReportCardPdf::build(test::card(), test::school(), test::schoolClass(), test::pupil(), 1).bytes);
    // The first two lines of the font listing are dropped before the font rows are read; exactly
    // two fonts are expected.
    const QStringList lines = pdf.fonts().split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith("Helvetica ") || line.startsWith("Helvetica-Bold ")) << line.toStdString();
        // Each font must use the WinAnsi encoding and must not be embedded.
        EXPECT_TRUE(line.contains(QRegularExpression("WinAnsi\\s+no"))) << line.toStdString();
    }
    EXPECT_TRUE(pdf.info().contains(QRegularExpression("PDF version:\\s+1\\.5")));
}

}  // namespace
}  // namespace tav
