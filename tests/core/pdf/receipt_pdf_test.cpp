/*
 * Tests the payment receipt: one page holding a family copy above a school copy, with the same
 * amounts, balance figures and optional lines in each. Text checks read the saved PDF through
 * PdfTools and flatten its whitespace. Layout checks use a pdf::DrawingLog kept alive while build
 * runs; its page(1) lists the drawn strokes, fills, images and texts. expectCopiesAlike then pairs
 * the two copies item by item. The guardian and balance helpers are local; the payment comes from
 * the shared fixtures.
 */
#include "core/pdf/receipt_pdf.h"
#include "core/pdf/pdf_theme.h"
#include "pdf_fixtures.h"
#include "platform/pdf/drawing_log.h"
#include "support/pdf_tools.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tav {
namespace {

using test::PdfTools;

using test::payment;

ParentModel guardian() {
    ParentModel g;
    g.firstName = QStringLiteral("Ousmane");
    g.lastName = QStringLiteral("Diallo");
    g.phone = QStringLiteral("77 555 66 77");
    return g;
}

// With the shared payment, the text test expects a total paid of 35 000, which is the registration
// paid plus the monthly paid, and a remainder of 155 000, which is the 190 000 due less that.
StudentBalance balance() {
    StudentBalance b;
    b.registrationDue = 10000;
    b.monthlyDue = 15000;
    b.monthlyServicesDue = 5000;
    b.registrationPaid = 10000;
    b.monthlyPaid = 25000;
    return b;
}

QString flat(const QString& s) {
    return s.simplified();
}

TEST(ReceiptPdf, TwoCopiesWithAmountsAndBalance) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    // With seal and signature pictures present, the "Cachet et signature" placeholder must not be
    // printed, as the last check confirms.
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    config.directorSignature = test::pictureFile(dir.path(), "signature.png", QColor(20, 20, 20), {200, 60});
    const QByteArray bytes =
        ReceiptPdf::build(balance(), config, test::schoolClass(), guardian(), payment(), test::pupil()).bytes;
    test::dumpPdf(bytes, "recu");
    PdfTools pdf(bytes);
    ASSERT_EQ(pdf.pages(), 1);
    const QString text = flat(pdf.text());

    // Each shared line below must appear exactly twice, once per copy. Only the copy labels
    // differ, with the family copy first.
    EXPECT_EQ(text.count("REÇU DE PAIEMENT"), 2);
    EXPECT_EQ(text.count("EXEMPLAIRE FAMILLE"), 1);
    EXPECT_EQ(text.count("EXEMPLAIRE ÉCOLE"), 1);
    EXPECT_LT(text.indexOf("EXEMPLAIRE FAMILLE"), text.indexOf("EXEMPLAIRE ÉCOLE"));
    for (const char* line : {"N° REC-2024-0042", "5 novembre 2024", "Élève : AÏSSATOU DIALLO", "Classe : CM2 A",
                             "Matricule : ELV-2024-0007", "Année : 2024-2025", "Mensualité Novembre Espèces 25 000 F",
                             "MONTANT REÇU 25 000 FCFA", "Total dû", "190 000 F", "Total payé", "35 000 F",
                             "Reste à payer", "155 000 F", "Versé par : Ousmane Diallo • 77 555 66 77",
                             "Encaissé par : Fatou Sarr", "Quartier Escale, rue 12 • Thiès • Tél : 77 123 45 67",
                             "Ce reçu doit être conservé. Aucun remboursement sans présentation de ce document."}) {
        EXPECT_EQ(text.count(QString::fromUtf8(line)), 2) << line << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains("Cachet et signature"));
}

// Balance, class, guardian, receiver, address and phone are left out. Each copy then shows a dash
// for class and receiver and the seal placeholder, and no payer, totals or phone line.
TEST(ReceiptPdf, OptionalPartsLeftOut) {
    PaymentModel wave = payment();
    wave.method = PaymentMethod::wave;
    wave.reference = QStringLiteral("WV-889911");
    wave.receivedBy.reset();
    SchoolConfigModel config = test::school();
    config.address.clear();
    config.phone.clear();
    const QByteArray bytes =
        ReceiptPdf::build(std::nullopt, config, std::nullopt, std::nullopt, wave, test::pupil()).bytes;
    test::dumpPdf(bytes, "recu_sans_solde");
    const QString text = flat(PdfTools(bytes).text());
    EXPECT_EQ(text.count("Wave"), 2);
    EXPECT_EQ(text.count("WV-889911"), 2);
    EXPECT_EQ(text.count("Classe : —"), 2);
    EXPECT_EQ(text.count("Encaissé par : —"), 2);
    EXPECT_EQ(text.count("Cachet et signature"), 2);
    EXPECT_FALSE(text.contains("Versé par"));
    EXPECT_FALSE(text.contains("Total dû"));
    EXPECT_FALSE(text.contains("Tél"));
    // methodText puts the reference on its own line after the method name, and gives the method
    // name alone when there is no reference.
    EXPECT_EQ(ReceiptPdf::methodText(wave), "Wave\nWV-889911");
    EXPECT_EQ(ReceiptPdf::methodText(payment()), "Espèces");
}

TEST(ReceiptPdf, SettledBalanceAndOtherPayments) {
    // A fully paid registration with nothing else due shows "À jour" under Situation instead of a
    // remainder. A guardian without a phone still keeps the bullet after the name.
    StudentBalance settled;
    settled.registrationDue = 10000;
    settled.registrationPaid = 10000;
    ParentModel noPhone = guardian();
    noPhone.phone.clear();
    QString text = flat(
        PdfTools(
            ReceiptPdf::build(settled, test::school(), test::schoolClass(), noPhone, payment(), test::pupil()).bytes)
            .text());
    EXPECT_EQ(text.count("Situation"), 2) << text.toStdString();
    EXPECT_EQ(text.count("À jour"), 2);
    EXPECT_FALSE(text.contains("Reste à payer"));
    EXPECT_EQ(text.count("Versé par : Ousmane Diallo •"), 2);

    // Other payments count in the total paid but not against what remains.
    StudentBalance other;
    other.registrationDue = 10000;
    other.otherPaid = 2000;
    text = flat(
        PdfTools(
            ReceiptPdf::build(other, test::school(), test::schoolClass(), std::nullopt, payment(), test::pupil()).bytes)
            .text());
    // Traced: 10 000 is due and 2 000 paid, yet the remainder stays 10 000 rather than 8 000. The
    // pattern must match the header-and-figures row once in each copy.
    EXPECT_EQ(text.count(QRegularExpression("Total dû Total payé Reste à payer 10 000 F 2 000 F 10 000 F")), 2)
        << text.toStdString();
}

// A copy's drawn items: what it shows within its frame.
std::vector<pdf::DrawnItem> within(const std::vector<pdf::DrawnItem>& items, const pdf::DrawnItem& frame) {
    // Keeps the items lying vertically within the frame, with 1e-6 of slack for rounding. Items
    // with `cut` set are left out, so they are never paired.
    std::vector<pdf::DrawnItem> out;
    for (const pdf::DrawnItem& i : items)
        if (!i.cut && i.y >= frame.y - 1e-6 && i.bottom() <= frame.bottom() + 1e-6) out.push_back(i);
    return out;
}

// Each copy's frame, and the items within it in the log's drawing order.
struct Copies {
    pdf::DrawnItem upperFrame, lowerFrame;
    std::vector<pdf::DrawnItem> upper, lower;
};

// The two copies of a receipt's page, by their frames (the strokes as wide as the page's
// content), after checking that they hold the same boxes, pictures, lines and texts one under
// the other, but for the copy label.
Copies expectCopiesAlike(const std::vector<pdf::DrawnItem>& items) {
    // The A4 width in points less 24 on each side: 595.28 − 48 = 547.28.
    const double contentWidth = 595.28 - 2 * 24;
    std::vector<pdf::DrawnItem> frames;
    // Frames are the strokes of exactly that width. Any count other than two fails at once and
    // returns empty copies.
    for (const pdf::DrawnItem& i : items)
        if (i.kind == pdf::DrawnItem::Kind::stroke && std::abs(i.width - contentWidth) < 1e-6) frames.push_back(i);
    if (frames.size() != 2u) {
        ADD_FAILURE() << frames.size() << " frames";
        return {};
    }
    Copies c{frames[0], frames[1], within(items, frames[0]), within(items, frames[1])};
    // The upper copy must end above where the lower one starts, and the lower frame must stay
    // inside the bottom 24-point margin of the A4 height of 841.89.
    EXPECT_LT(c.upperFrame.bottom(), c.lowerFrame.y);
    EXPECT_LE(c.lowerFrame.bottom(), 841.89 - 24 + 1e-6);
    // Every item of the lower copy must sit this far below its upper twin. Pairing by index
    // requires both copies to be drawn in the same order.
    const double shift = c.lowerFrame.y - c.upperFrame.y;
    EXPECT_EQ(c.upper.size(), c.lower.size());
    for (std::size_t k = 0; k < std::min(c.upper.size(), c.lower.size()); ++k) {
        const pdf::DrawnItem &a = c.upper[k], &b = c.lower[k];
        const bool label = a.text == "EXEMPLAIRE FAMILLE";
        EXPECT_EQ(a.kind, b.kind) << k;
        EXPECT_NEAR(a.y + shift, b.y, 1e-6) << k << " " << a.text.toStdString();
        EXPECT_NEAR(a.height, b.height, 1e-6) << k << " " << a.text.toStdString();
        EXPECT_TRUE(a.color == b.color) << k;
        EXPECT_EQ(a.fontSize, b.fontSize) << k;
        // The label pair is still checked for kind, y, height, colour and font size above; only
        // its x, width and text are exempt.
        if (label) {
            EXPECT_EQ(b.text, "EXEMPLAIRE ÉCOLE");
            continue;  // centred in pills of one width
        }
        EXPECT_NEAR(a.x, b.x, 1e-6) << k << " " << a.text.toStdString();
        EXPECT_NEAR(a.width, b.width, 1e-6) << k << " " << a.text.toStdString();
        EXPECT_EQ(a.text, b.text) << k;
    }
    return c;
}

// Returns the gap between the closing note's bottom and the upper frame's bottom, or -1 when the
// note is absent, so a missing note fails any check of at least 16.
double noteClearance(const Copies& c) {
    const auto note = std::find_if(c.upper.begin(), c.upper.end(),
                                   [](const pdf::DrawnItem& i) { return i.text.startsWith("Ce reçu doit"); });
    if (note == c.upper.end()) return -1;
    return c.upperFrame.bottom() - note->bottom();
}

TEST(ReceiptPdf, BothCopiesAreSetAlikeForANameOnThreeLines) {
    QTemporaryDir dir;
    SchoolConfigModel config = test::school();
    config.seal = test::pictureFile(dir.path(), "cachet.png", QColor(200, 30, 30), {90, 90});
    config.directorSignature = test::pictureFile(dir.path(), "signature.png", QColor(20, 20, 20), {200, 60});
    PaymentModel wave = payment();
    wave.method = PaymentMethod::wave;
    wave.reference = QStringLiteral("WV-889911");
    const StudentModel pupil = test::longNamedPupil();
    // The log must exist before build runs so that the receipt's drawing is recorded; page(1) is
    // then the receipt's only page.
    pdf::DrawingLog log;
    const QByteArray bytes = ReceiptPdf::build(balance(), config, test::schoolClass(), guardian(), wave, pupil).bytes;
    test::dumpPdf(bytes, "recu_nom_trois_lignes");
    ASSERT_EQ(PdfTools(bytes).pages(), 1);
    const Copies copies = expectCopiesAlike(log.page(1));
    const std::vector<pdf::DrawnItem>& upper = copies.upper;

    // The name takes three lines, and each copy keeps everything below it whole: the seal and
    // the signature at their sizes, the signature line, the closing note inside the frame.
    const QString name = pupil.fullName().toUpper();
    // Counts the bold texts longer than three characters that occur in the upper-cased full name,
    // one for each line the name wraps onto.
    EXPECT_EQ(
        std::count_if(upper.begin(), upper.end(),
                      [&](const pdf::DrawnItem& i) { return i.bold && i.text.size() > 3 && name.contains(i.text); }),
        3);
    std::vector<double> pictures;
    for (const pdf::DrawnItem& i : upper)
        if (i.kind == pdf::DrawnItem::Kind::image) pictures.push_back(i.height);
    // The two pictures appear in drawing order, at 42 points high and then 34.
    EXPECT_EQ(pictures, (std::vector<double>{42, 34}));
    // Exactly one fill of 96 by 0.7 points in ruleGrey is drawn per copy.
    EXPECT_EQ(std::count_if(upper.begin(), upper.end(),
                            [](const pdf::DrawnItem& i) {
                                return i.kind == pdf::DrawnItem::Kind::fill && i.width == 96 && i.height == 0.7 &&
                                       i.color == PdfTheme::ruleGrey;
                            }),
              1);
    EXPECT_GE(noteClearance(copies), 16 - 1e-6);  // the frame's inner space
}

// Names longer still are set smaller in both copies alike; past what any setting can hold,
// both copies are cut at the same height.
TEST(ReceiptPdf, LongerNamesAreSetSmallerInBothCopiesAlike) {
    // This name has enough given names to need at least four lines, each of which must be set
    // below 8.5 points.
    StudentModel manyLines = test::longNamedPupil();
    manyLines.firstName = QStringLiteral(
        "Marie-Thérèse Aïssatou Ndèye Fatoumata Bérénice Coumba Mariama Khadidiatou "
        "Ramatoulaye Adja Awa Sokhna Mame Diarra Bousso Rokhaya Astou Penda Seynabou Yacine Dieynaba Oumou "
        "Kalsoum Maïmouna Ndella Fatou Binetou Mbayang Ngoné Thioro");
    StudentModel endless = test::pupil();
    // A single 16000-letter word: for this name only the one page and the matching copies are
    // checked.
    endless.firstName = QString(16000, QLatin1Char('m'));
    for (const StudentModel* pupil : {&manyLines, &endless}) {
        pdf::DrawingLog log;
        const QByteArray bytes =
            ReceiptPdf::build(balance(), test::school(), test::schoolClass(), guardian(), payment(), *pupil).bytes;
        ASSERT_EQ(PdfTools(bytes).pages(), 1);
        const Copies copies = expectCopiesAlike(log.page(1));
        // Only the many-lines name goes on to the line-count, font-size and note-clearance checks.
        if (pupil != &manyLines) continue;
        test::dumpPdf(bytes, "recu_nom_tres_long");
        const QString name = pupil->fullName().toUpper();
        int lines = 0;
        for (const pdf::DrawnItem& i : copies.upper)
            if (i.bold && i.text.size() > 3 && name.contains(i.text)) {
                EXPECT_LT(i.fontSize, 8.5) << i.text.toStdString();
                ++lines;
            }
        EXPECT_GE(lines, 4);
        EXPECT_GE(noteClearance(copies), 16 - 1e-6);
    }
}

}  // namespace
}  // namespace tav
