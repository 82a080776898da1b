/*
 * Tests PdfTheme's building blocks: loading images from optional paths, the square badge that
 * shows a logo or the school's initials, and the header, field, signature and cut-line blocks of
 * official documents. Each block is laid on an A4 page, saved, and read back as text through
 * PdfTools.
 */
#include "core/pdf/pdf_theme.h"
#include "pdf_fixtures.h"
#include "platform/pdf/document.h"
#include "support/pdf_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The setup makes a readable PNG, a JPEG, and a text file with a .png name, so the loader is shown
// to judge by content rather than by extension.
TEST(PdfTheme, PictureLoaderLeavesOutWhatItCannotRead) {
    QTemporaryDir dir;
    const QString png = test::pictureFile(dir.path(), "logo.png", Qt::blue);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString jpg = dir.filePath("sceau.jpg");
    ASSERT_TRUE(photo.save(jpg));
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("pas une image");
    text.close();

    EXPECT_TRUE(PdfTheme::image(png));
    EXPECT_TRUE(PdfTheme::image(jpg));
    // Each case it cannot read gives an empty optional instead of an error or a blank image.
    EXPECT_FALSE(PdfTheme::image(std::nullopt));
    EXPECT_FALSE(PdfTheme::image(QString()));
    EXPECT_FALSE(PdfTheme::image(dir.filePath("absent.png")));
    EXPECT_FALSE(PdfTheme::image(dir.path()));  // a folder
    EXPECT_FALSE(PdfTheme::image(text.fileName()));
}

TEST(PdfTheme, BadgeIsTheLogoOrTheInitials) {
    SchoolConfigModel config = test::school();
    QTemporaryDir dir;
    const auto logo = PdfTheme::image(test::pictureFile(dir.path(), "logo.png", Qt::blue));
    ASSERT_TRUE(logo);

    // Lays the badge alone on a page and returns the page's words; the badge must measure 42
    // points square whether it holds a picture or initials.
    auto badge = [&](const std::optional<pdf::Image>& picture) {
        pdf::Document doc;
        auto w = PdfTheme::vignette(config, picture, 42);
        doc.addPage(pdf::PageFormat::a4Portrait(pdf::Insets::all(30)), pdf::column({w}));
        EXPECT_DOUBLE_EQ(w->size().width, 42);
        EXPECT_DOUBLE_EQ(w->size().height, 42);
        return test::PdfTools(doc.save()).text().simplified();
    };
    EXPECT_EQ(badge(std::nullopt), "GS");
    // With a logo the badge draws the picture and no text at all.
    EXPECT_EQ(badge(logo), "");
    config.name = QStringLiteral("   ");
    // A name made only of spaces falls back to "?", as Formatters::initiales does.
    EXPECT_EQ(badge(std::nullopt), "?");
}

TEST(PdfTheme, OfficialDocumentBlocks) {
    pdf::Document doc;
    doc.addPage(
        pdf::PageFormat::a4Portrait(pdf::Insets::all(34)),
        pdf::column(
            {PdfTheme::entete(PdfTheme::accent, std::nullopt, QStringLiteral("Les Palmiers"),
                              QStringLiteral("Thiès  ·  Année 2024-2025"), QStringLiteral("Certificat de scolarité")),
             PdfTheme::champ(QStringLiteral("Motif"), QStringLiteral("Réunion"), true),
             PdfTheme::signature(std::nullopt, QStringLiteral("Thiès"), QStringLiteral("M. Ndiaye"), std::nullopt),
             PdfTheme::traitDecoupe()}));
    // simplified() joins the extracted lines with single spaces, so the subtitle's double spaces
    // around the dot match the single-space expectation.
    const QString text = test::PdfTools(doc.save()).text().simplified();
    // The header prints the school name and title in capitals and the field prints as label,
    // colon, value. The signature block gives a place line ending in today's long date, a "Le
    // Directeur" caption, and the given name.
    for (const QString& line : {QStringLiteral("LES PALMIERS"), QStringLiteral("CERTIFICAT DE SCOLARITÉ"),
                                QStringLiteral("Thiès · Année 2024-2025"), QStringLiteral("Motif : Réunion"),
                                QStringLiteral("Thiès, le ") + PdfTheme::dateDuJour(), QStringLiteral("Le Directeur"),
                                QStringLiteral("M. Ndiaye")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
}

}  // namespace
}  // namespace tav
