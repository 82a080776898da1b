/*
 * These tests build a Document from layout widgets with addPage or addFlow, save it, and read the
 * bytes back through PdfTools: page size and version, the font list, the text of each page and the
 * boxes of its words. The DrawingLog tests create a log before saving and check what each page
 * drew, with kind, colour, position and size. The checks show that the innermost live log on the
 * thread takes the items and that a log on one thread gets nothing from another. Laid-out
 * positions are thus checked twice, against the log and against what a reader of the file finds.
 */
#include "platform/pdf/document.h"
#include "platform/error/error.h"
#include "platform/pdf/drawing_log.h"
#include "platform/pdf/font_metrics.h"
#include "platform/pdf/painter.h"
#include "platform/pdf/widgets.h"
#include "platform/pdf/win_ansi.h"
#include "support/pdf_tools.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace tav::pdf {
namespace {

using test::PdfTools;

constexpr Color kNavy = Color::rgb(0x012259);
constexpr Color kRule = Color::rgb(0xDDE3EC);

// A 60 by 40 picture filled with alpha 128, so the page has to draw an image that carries
// transparency; the dereference relies on fromBytes accepting a PNG that QImage has just written.
Image translucentLogo() {
    QImage img(60, 40, QImage::Format_ARGB32);
    img.fill(QColor(0, 105, 199, 128));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return *Image::fromBytes(png);
}

// The heading mixes letters outside Latin-1 but inside WinAnsi (’ — • œ €), and the test finds
// them whole in the extracted text, so no other font is needed for them.
TEST(Document, OnePageIsPdf15A4WithTheTwoStandardFontsOnly) {
    Document doc;
    auto content = column({
        text("Élève : Aïssatou N’Diaye — reçu • œuvre 25 000 € °", {.size = 12, .bold = true, .color = kNavy}),
        gap(8),
        paragraph(QString("Je soussigné certifie que l'élève est régulièrement inscrite. ").repeated(6),
                  {.size = 9, .lineSpacing = 1.9}),
        gap(8),
        row({box({.fill = Color::rgb(0xE3F0FC),
                  .border = Border::all(0.8, kRule),
                  .radius = 6,
                  .padding = Insets::all(10)},
                 text("Encadré")),
             spacer(), picture(translucentLogo(), std::nullopt, 30, 0.85)},
            Cross::center),
        spacer(),
        rule(1, kRule),
        text("Pied de page", {.size = 7}, TextAlign::center),
    });
    doc.addPage(PageFormat::a4Portrait(Insets::all(32)), content);
    const QByteArray bytes = doc.save();
    test::dumpPdf(bytes, "one_page");
    ASSERT_TRUE(bytes.startsWith("%PDF-1.5"));

    PdfTools pdf(bytes);
    const QString info = pdf.info();
    EXPECT_TRUE(info.contains(QRegularExpression("PDF version:\\s+1\\.5"))) << info.toStdString();
    EXPECT_TRUE(info.contains("595.28 x 841.89 pts (A4)")) << info.toStdString();

    // The first two lines of the font listing are dropped as its heading, leaving one line per
    // font; exactly two must remain, the plain and the bold face.
    const QStringList fontLines = pdf.fonts().split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fontLines.size(), 2);
    for (const QString& line : fontLines) {
        EXPECT_TRUE(line.startsWith("Helvetica ") || line.startsWith("Helvetica-Bold ")) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression("Type 1\\s+WinAnsi\\s+no"))) << line.toStdString();
    }

    const QString text = pdf.text(false);
    EXPECT_TRUE(text.contains("Élève : Aïssatou N’Diaye — reçu • œuvre 25 000 € °")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pied de page"));
}

TEST(Document, LandscapePage) {
    Document doc;
    doc.addPage(PageFormat::a4Landscape(Insets::all(28)), text("EMPLOI DU TEMPS"));
    PdfTools pdf(doc.save());
    EXPECT_TRUE(pdf.info().contains("841.89 x 595.28 pts (A4)"));
}

// 120 numbered rows under one navy header row force at least three pages; the footer needs the
// page count, so it is built only once every page is known.
TEST(Document, FlowBreaksTablesBetweenRowsWithHeaderFooterAndPageNumbers) {
    std::vector<TableRow> rows;
    rows.push_back({{text("N°", {.bold = true, .color = kWhite}), text("Nom", {.bold = true, .color = kWhite})}});
    for (int i = 1; i <= 120; ++i)
        rows.push_back({{text(QString::number(i)), padded(Insets::all(4), text(QString("Ligne %1").arg(i)))}});
    const TableStyle style{
        .lineWidth = 0.6, .lineColor = kRule, .headerRows = 1, .headerFill = kNavy, .zebraFill = Color::rgb(0xF5F7FA)};
    auto body = table({TableColumn::fixedWidth(30), TableColumn::weighted(1)}, rows, style);

    Document doc;
    doc.addFlow(
        PageFormat::a4Portrait({36, 32, 36, 32}), {gap(14), body, gap(16), text("Légende : fin du tableau")},
        [](int, int) {
            return column({text("EN-TÊTE DE LISTE", {.size = 13, .bold = true}), gap(9)});
        },
        [](int n, int count) {
            return row({text("Le Tavelune", {.size = 7}), spacer(),
                        text(QString("Page %1 / %2").arg(n).arg(count), {.size = 7})});
        });
    const QByteArray bytes = doc.save();
    test::dumpPdf(bytes, "flow");
    PdfTools pdf(bytes);
    const int pages = pdf.pages();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(doc.pageCount(), pages);

    QString all;
    for (int p = 1; p <= pages; ++p) {
        const QString page = pdf.text(true, p);
        EXPECT_TRUE(page.contains("EN-TÊTE DE LISTE")) << p;
        EXPECT_TRUE(page.contains(QString("Page %1 / %2").arg(p).arg(pages))) << p;
        // repeatHeader is not set here, so the header row appears only on the page where the table
        // begins.
        EXPECT_EQ(page.contains(QRegularExpression("N°\\s+Nom")), p == 1) << p;  // heading row once
        all += page;
    }
    // Each row must appear exactly once across all pages, with none lost or doubled at a break; \b
    // stops "Ligne 1" from also matching "Ligne 12" or "Ligne 120".
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(all.count(QRegularExpression(QString("Ligne %1\\b").arg(i))), 1) << i;
    EXPECT_TRUE(pdf.text(true, pages).contains("Légende : fin du tableau"));
}

// With repeatHeader the single header row "Titre" is drawn again at the top of every page the 100
// rows run onto.
TEST(Document, FlowCanRepeatTheHeadingRows) {
    std::vector<TableRow> rows{{{text("Titre")}}};
    for (int i = 0; i < 100; ++i) rows.push_back({{padded(Insets::all(5), text("rang"))}});
    Document doc;
    doc.addFlow(PageFormat::a4Portrait(Insets::all(30)),
                {table({TableColumn::weighted(1)}, rows, {.headerRows = 1, .repeatHeader = true})});
    PdfTools pdf(doc.save());
    ASSERT_GE(pdf.pages(), 2);
    for (int p = 1; p <= pdf.pages(); ++p) EXPECT_TRUE(pdf.text(true, p).contains("Titre")) << p;
}

// The drawing callback runs while the page is written, which `painted` proves; an empty document
// still saves as a readable file of one page.
TEST(Document, DrawingsAndEmptyDocuments) {
    Document doc;
    bool painted = false;
    doc.addPage(PageFormat::a4Portrait(Insets::all(20)), column({drawing({20, 20}, [&](Painter& p, Point at, Size s) {
                    painted = true;
                    p.circle(at.x + s.width / 2, at.y + s.height / 2, 5);
                    p.strokePath(kNavy, 1);
                })}));
    EXPECT_EQ(PdfTools(doc.save()).pages(), 1);
    EXPECT_TRUE(painted);

    Document empty;
    EXPECT_EQ(PdfTools(empty.save()).pages(), 1);  // a valid file, one blank page
}

TEST(Document, ClippedBoxesCutTheirChildAndLeaveTheTextStateAsItWas) {
    Document doc;
    const TextStyle plain{.size = 10};
    // The box is 12 points high while one line of Helvetica at 10 points is 11.56 high, so only
    // "dedans" fits and the second line is cut by the clip.
    doc.addPage(PageFormat::a4Portrait(Insets::all(30)),
                column({text("ESPACE", {.size = 10, .letterSpacing = 4}),
                        box({.height = 12, .clip = true}, text("dedans\nligne coupee", plain)), text("Apres", plain)}));
    const QByteArray bytes = doc.save();
    test::dumpPdf(bytes, "clip");
    PdfTools pdf(bytes);
    bool found = false;
    for (const test::PdfWord& w : pdf.words()) {
        if (w.text != "Apres") continue;
        found = true;
        // Drawn without the spacing of the text before the clipped box.
        EXPECT_NEAR(w.xMax - w.xMin, FontMetrics::width(Font::helvetica, "Apres", 10), 0.05);
    }
    EXPECT_TRUE(found);
}

TEST(Document, WriterErrorsBecomeFrenchErrors) {
    Document doc;
    // Font sizes above the writer's limit are refused by libharu itself.
    doc.addPage(PageFormat{}, text("x", {.size = 5000}));
    EXPECT_THROW(doc.save(), Error);
    EXPECT_THROW(doc.build(), Error);
    // Called once more to read the message: the failure is reported again, not only on the first
    // save, and FAIL is reached only if save returns.
    try {
        doc.save();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Le document PDF n'a pas pu être produit")) << e.what();
    }
}

// The log lives from before save to the end of the test, so it holds every page of the flow; its y
// values run down from the top of the page.
TEST(DrawingLog, ReportsWhatEachPageDrawsWhereTheReaderFindsIt) {
    DrawingLog log;
    std::vector<TableRow> rows;
    for (int i = 1; i <= 80; ++i) rows.push_back({{padded(Insets::all(4), text(QString("Élève %1").arg(i)))}});
    Document doc;
    doc.addFlow(PageFormat::a4Portrait(Insets::all(30)),
                {box({.fill = kNavy, .border = Border::all(1, kRule), .padding = Insets::all(6)},
                     text("Reçu — œuvre", {.size = 12, .bold = true, .color = kWhite})),
                 table({TableColumn::weighted(1)}, rows, {.lineWidth = 0.6, .lineColor = kRule})});
    const QByteArray bytes = doc.save();
    ASSERT_GE(doc.pageCount(), 2);

    const std::vector<DrawnItem> first = log.page(1);
    ASSERT_FALSE(first.empty());
    const DrawnItem& fill = first.front();
    EXPECT_EQ(fill.kind, DrawnItem::Kind::fill);
    EXPECT_EQ(fill.color, kNavy);
    // The box fill starts at the page margin, 30 by 30; the title below it starts at 36, that
    // margin plus the box's padding of 6.
    EXPECT_DOUBLE_EQ(fill.x, 30);
    EXPECT_DOUBLE_EQ(fill.y, 30);
    const auto title = std::find_if(first.begin(), first.end(), [](const DrawnItem& i) { return !i.text.isEmpty(); });
    ASSERT_NE(title, first.end());
    EXPECT_EQ(title->text, "Reçu — œuvre");
    EXPECT_TRUE(title->bold);
    EXPECT_DOUBLE_EQ(title->x, 36);
    EXPECT_DOUBLE_EQ(title->y, 36);
    // The logged width is the bold width of the encoded bytes at 12 points, so the log measures
    // what the file draws, not the Unicode text.
    EXPECT_NEAR(title->width, FontMetrics::width(Font::helveticaBold, encodeWinAnsi("Reçu — œuvre"), 12), 1e-9);
    const auto border =
        std::find_if(first.begin(), first.end(), [](const DrawnItem& i) { return i.kind == DrawnItem::Kind::stroke; });
    ASSERT_NE(border, first.end());
    // The border stroke and the fill share their right and bottom edges, so the outline is drawn
    // on the filled area, not outside it.
    EXPECT_DOUBLE_EQ(border->right(), fill.right());
    EXPECT_DOUBLE_EQ(border->bottom(), fill.bottom());

    // Every text drawn is where the reader of the file finds it, page by page.
    const std::vector<test::PdfWord> words = PdfTools(bytes).words();
    int checked = 0;
    for (const DrawnItem& item : log.items()) {
        if (item.kind != DrawnItem::Kind::text || !item.text.startsWith("Élève")) continue;
        // The reader splits on spaces, so only the number is compared: "Élève 12" gives "12".
        const QString number = item.text.section(' ', 1);
        for (const test::PdfWord& w : words) {
            if (w.page != item.page || w.text != number) continue;
            EXPECT_NEAR(w.xMax, item.right(), 0.05) << item.text.toStdString();
            EXPECT_GT(w.yMin, item.y);
            EXPECT_LT(w.yMax, item.bottom());
            ++checked;
        }
    }
    // 80 rows give 80 matches: every logged row text was found once on the page the log gives, and
    // no number matched twice there.
    EXPECT_EQ(checked, 80);
    EXPECT_FALSE(log.page(doc.pageCount()).empty());
    EXPECT_TRUE(log.page(doc.pageCount() + 1).empty());
}

// While `inner` exists it takes all items and `outer` gets none; a document saved on another
// thread finds no active log.
TEST(DrawingLog, NestsAndStaysOnItsThread) {
    DrawingLog outer;
    {
        DrawingLog inner;
        Document doc;
        doc.addPage(PageFormat{}, text("dedans"));
        doc.save();
        EXPECT_EQ(inner.items().size(), 1u);
    }
    EXPECT_TRUE(outer.items().empty());
    std::thread other([] {
        Document doc;
        doc.addPage(PageFormat{}, text("ailleurs"));
        doc.save();
        EXPECT_EQ(DrawingLog::active(), nullptr);
    });
    other.join();
    EXPECT_TRUE(outer.items().empty());
    Document doc;
    doc.addPage(PageFormat{}, column({rule(1, kRule, 100), drawing({10, 10}, [](Painter& p, Point at, Size) {
                                          p.circle(at.x + 5, at.y + 5, 4);
                                          p.fillPath(kNavy);
                                      })}));
    doc.save();
    // Once `inner` is gone, `outer` receives this page's rule and dot, and the text "dedans" saved
    // earlier was not added afterwards.
    ASSERT_EQ(outer.items().size(), 2u);
    EXPECT_EQ(outer.items()[0].kind, DrawnItem::Kind::fill);  // a rule is a filled band
    EXPECT_DOUBLE_EQ(outer.items()[0].width, 100);
    const DrawnItem& dot = outer.items()[1];
    EXPECT_EQ(dot.kind, DrawnItem::Kind::fill);
    // The circle has radius 4, so its filled area is 8 wide.
    EXPECT_DOUBLE_EQ(dot.width, 8);
    // The rule is 1 high and takes the first point below the top margin; the circle's top is at
    // at.y + 5 - 4, one point further down.
    EXPECT_DOUBLE_EQ(dot.y, PageFormat{}.margins.top + 1 + 1);
}

// Only the line the 12-point box cannot hold is marked cut; the text after the box is drawn in
// full.
TEST(DrawingLog, MarksWhatClippingCuts) {
    DrawingLog log;
    Document doc;
    const TextStyle plain{.size = 10};
    doc.addPage(PageFormat::a4Portrait(Insets::all(20)),
                column({box({.height = 12, .clip = true}, text("dedans\nligne coupée", plain)), text("après", plain)}));
    doc.save();
    std::vector<std::pair<QString, bool>> seen;
    for (const DrawnItem& i : log.items()) seen.emplace_back(i.text, i.cut);
    EXPECT_EQ(seen,
              (std::vector<std::pair<QString, bool>>{{"dedans", false}, {"ligne coupée", true}, {"après", false}}));
}

}  // namespace
}  // namespace tav::pdf
