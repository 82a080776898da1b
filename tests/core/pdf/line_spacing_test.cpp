// Wrapped and stacked lines of the documents never touch: the accents of a line clear the
// descenders of the line above it. pdftotext -bbox boxes a word from the font's capital
// height to its descender line (0.925 of the size), so two lines whose boxes merely touch
// would put an "É" into the letters above it.
#include "core/pdf/documents_pdf.h"
#include "core/pdf/receipt_pdf.h"
#include "core/pdf/report_card_pdf.h"
#include "pdf_fixtures.h"
#include "platform/pdf/drawing_log.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace tav {
namespace {

using test::PdfTools;
using test::PdfWord;

const QString kLongName =
    QStringLiteral("Groupe Scolaire Privé Cheikh Ahmadou Bamba de Thiès Établissement Élémentaire");

double fontSize(const PdfWord& w) {
    return (w.yMax - w.yMin) / 0.925;
}

// The first word with that text on page 1 (the upper copy of a receipt).
PdfWord first(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

// "É" rises 0.213 of its size above the capitals; "ç", "g" go 0.018 below the descender line.
void expectClear(const PdfWord& above, const PdfWord& below) {
    const double room = below.yMin - above.yMax;
    const double needed = 0.213 * fontSize(below) + 0.018 * fontSize(above);
    EXPECT_GE(room, needed - 0.02) << above.text.toStdString() << " / " << below.text.toStdString() << ": " << room
                                   << " < " << needed;
}

// The lines of a wrapped text, each by one of its words, top to bottom: the words of that
// text in the size of its first word, within a few lines under it.
std::vector<PdfWord> linesOf(const std::vector<PdfWord>& words, const QStringList& text) {
    const PdfWord top = first(words, text.first());
    std::map<long, PdfWord> byLine;
    for (const PdfWord& w : words) {
        if (w.page == 1 && text.contains(w.text) && std::abs(fontSize(w) - fontSize(top)) < 0.3 &&
            w.yMin > top.yMin - 1 && w.yMin < top.yMin + 4 * fontSize(top))
            byLine.emplace(std::lround(w.yMin * 10), w);
    }
    std::vector<PdfWord> lines;
    for (const auto& [y, w] : byLine)
        if (lines.empty() || w.yMin - lines.back().yMin > 1) lines.push_back(w);
    return lines;
}

// The school's name wraps over two lines, the second starting with "É", above the address.
void expectNameClear(const std::vector<PdfWord>& words, const QString& schoolName) {
    const std::vector<PdfWord> name = linesOf(words, schoolName.toUpper().split(' '));
    ASSERT_EQ(name.size(), 2u);
    expectClear(name[0], name[1]);
    expectClear(name[1], first(words, "Quartier"));
}

TEST(LineSpacing, ReceiptHeaderAndStackedLinesDoNotTouch) {
    SchoolConfigModel config = test::school();
    config.name = kLongName;
    PaymentModel pay;
    pay.receiptNumber = QStringLiteral("REC-2024-0042");
    pay.amount = 25000;
    pay.method = PaymentMethod::wave;
    pay.reference = QStringLiteral("WV-889911");
    pay.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    pay.receivedBy = QStringLiteral("Fatou Sarr");
    ParentModel guardian;
    guardian.firstName = QStringLiteral("Ousmane");
    guardian.lastName = QStringLiteral("Diallo");
    guardian.phone = QStringLiteral("77 555 66 77");
    const QByteArray bytes =
        ReceiptPdf::build(std::nullopt, config, test::schoolClass(), guardian, pay, test::pupil()).bytes;
    test::dumpPdf(bytes, "recu_nom_long");
    const std::vector<PdfWord> words = PdfTools(bytes).words();

    expectNameClear(words, kLongName);
    expectClear(first(words, "Versé"), first(words, "Encaissé"));
    expectClear(first(words, "Wave"), first(words, "WV-889911"));
    expectClear(first(words, "Élève"), first(words, "Matricule"));
}

TEST(LineSpacing, ReportCardHeaderDoesNotTouch) {
    SchoolConfigModel config = test::school();
    config.name = kLongName + QStringLiteral(" et Moyen");
    const QByteArray bytes = ReportCardPdf::build(test::card(), config, test::schoolClass(), test::pupil(), 1).bytes;
    test::dumpPdf(bytes, "bulletin_nom_long");
    const std::vector<PdfWord> words = PdfTools(bytes).words();
    expectNameClear(words, config.name);
    expectClear(first(words, "Quartier"), first(words, "Tél"));
    expectClear(first(words, "DIALLO"), first(words, "ELV-2024-0007"));
    expectClear(first(words, "ELV-2024-0007"), first(words, "mars"));
}

TEST(LineSpacing, AReceiptForANameOfSixteenThousandLettersIsCutInsideItsBox) {
    StudentModel s = test::pupil();
    s.firstName = QString(16000, QLatin1Char('m'));
    PaymentModel pay;
    pay.amount = 1000;
    const QByteArray bytes = ReceiptPdf::build(std::nullopt, test::school(), std::nullopt, std::nullopt, pay, s).bytes;
    PdfTools pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    int pieces = 0;
    for (const PdfWord& w : pdf.words()) {
        if (!w.text.startsWith("MMM")) continue;
        ++pieces;
        EXPECT_LE(w.xMax, 595.28 - 24) << w.text.size();
    }
    EXPECT_GT(pieces, 10);
}

// A long bold name wraps in the left half of a pupil block and stays clear of the right half's
// first label ("Classe :", or "Date :" on a ticket) by the block's inner space: a name of
// several words, and one whose compound first name is wider than the half, so that it is cut
// where it fills the line.
TEST(LineSpacing, AWrappedNameKeepsClearOfTheRightHalf) {
    StudentModel compound = test::pupil();
    compound.firstName = QStringLiteral("Marie-Thérèse-Aïssatou-Ndèye-Fatoumata-Bérénice");
    PaymentModel pay;
    pay.receiptNumber = QStringLiteral("REC-2024-0042");
    pay.amount = 25000;
    pay.paidAt = QDateTime(QDate(2024, 11, 5), QTime(10, 30));
    DocumentParams late;
    late.date = QDate(2025, 1, 20);
    late.lateMinutes = 25;
    struct Case {
        const char* document;
        std::function<QByteArray(const StudentModel&)> build;
        const char* label;
        double gutter;
    };
    const Case cases[] = {
        {"bulletin",
         [](const StudentModel& s) {
             return ReportCardPdf::build(test::card(), test::school(), test::schoolClass(), s, 1).bytes;
         },
         "Classe :", 10},
        {"recu",
         [&](const StudentModel& s) {
             return ReceiptPdf::build(std::nullopt, test::school(), test::schoolClass(), std::nullopt, pay, s).bytes;
         },
         "Classe :", 9},
        {"billet_retard",
         [&](const StudentModel& s) {
             return DocumentsPdf::build(std::nullopt, test::school(), test::schoolClass(), late, s,
                                        OfficialDocument::billetRetard)
                 .bytes;
         },
         "Date :", 11},
    };
    const std::pair<const char*, StudentModel> pupils[] = {{"nom_long", test::longNamedPupil()},
                                                           {"prenom_compose", compound}};
    for (const auto& [kind, pupil] : pupils) {
        const QString name = pupil.fullName().toUpper();
        for (const Case& c : cases) {
            pdf::DrawingLog log;
            const QByteArray bytes = c.build(pupil);
            test::dumpPdf(bytes, QStringLiteral("%1_%2").arg(c.document, kind));
            std::vector<pdf::DrawnItem> lines, labels;
            for (const pdf::DrawnItem& i : log.page(1)) {
                if (i.bold && i.text.size() > 3 && name.contains(i.text)) lines.push_back(i);
                if (i.text == c.label) labels.push_back(i);
            }
            ASSERT_GE(lines.size(), 2u) << c.document;
            ASSERT_FALSE(labels.empty()) << c.document;
            for (const pdf::DrawnItem& line : lines) {
                double nearest = 1e9;
                for (const pdf::DrawnItem& label : labels)
                    if (label.x > line.x) nearest = std::min(nearest, label.x - line.right());
                EXPECT_GE(nearest, c.gutter - 1e-6) << c.document << ": " << line.text.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace tav
