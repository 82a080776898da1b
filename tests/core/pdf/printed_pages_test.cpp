// What reaches the printer: every kind of document the program prints, drawn again from its layout onto a picture
// that stands for the printer's page, looks like its saved PDF file as poppler draws it.
#include "core/pdf/access_code_pdf.h"
#include "core/pdf/documents_pdf.h"
#include "core/pdf/receipt_pdf.h"
#include "core/pdf/report_card_pdf.h"
#include "core/pdf/roll_call_pdf.h"
#include "core/pdf/timetable_pdf.h"
#include "data/models/access_code_model.h"
#include "data/models/attendance_model.h"
#include "data/models/subject_model.h"
#include "data/models/teacher_model.h"
#include "data/models/timetable_model.h"
#include "pdf_fixtures.h"
#include "platform/pdf/device_painter.h"
#include "support/pdf_tools.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tav {
namespace {

// The same resolution is used for pdftoppm's render and for the Qt paint. PDF points are 1/72
// inch, so an A4 page of 595.28 × 841.89 points becomes about 827 × 1169 pixels.
constexpr double kDpi = 100;

// One document type under test: a label for SCOPED_TRACE and a builder that is given the folder
// where its picture files are written.
struct Kind {
    const char* name;
    std::function<pdf::BuiltDocument(const QDir& pictures)> build;
};

// Seal, signature and logo all point to real PNG files, so the image paths through each layout are
// drawn. The seal's colour has alpha 180, which puts partial transparency into the comparison.
SchoolConfigModel schoolWithPictures(const QDir& dir) {
    SchoolConfigModel config = test::school();
    config.seal = test::pictureFile(dir, "cachet.png", QColor(200, 30, 30, 180), {90, 90});
    config.directorSignature = test::pictureFile(dir, "signature.png", QColor(20, 20, 120), {200, 60});
    config.logo = test::pictureFile(dir, "logo.png", QColor(15, 110, 86), {120, 120});
    return config;
}

StudentBalance someBalance() {
    StudentBalance balance;
    balance.registrationDue = 10000;
    balance.monthlyDue = 15000;
    balance.monthlyPaid = 25000;
    return balance;
}

AccessCode accessCode() {
    AccessCode c;
    c.code = QStringLiteral("PAR-7KQ2-M9XD");
    c.role = PortalRole::parent;
    c.academicYear = QStringLiteral("2024-2025");
    c.expiresAt = QDateTime(QDate(2025, 7, 31), QTime(23, 59));
    return c;
}

// Twelve records for elv_1 to elv_12 with statuses cycling by i mod 4, starting at absent for
// elv_1. Late records get 10 minutes and absent ones a reason, so those fields are filled for some
// rows.
QHash<QString, AttendanceModel> someRecords() {
    QHash<QString, AttendanceModel> records;
    const AttendanceStatus statuses[] = {AttendanceStatus::present, AttendanceStatus::absent, AttendanceStatus::retard,
                                         AttendanceStatus::excuse};
    for (int i = 1; i <= 12; ++i) {
        AttendanceModel r;
        r.studentId = QStringLiteral("elv_%1").arg(i);
        r.status = statuses[i % 4];
        if (r.status == AttendanceStatus::retard) r.lateMinutes = 10;
        if (r.status == AttendanceStatus::absent) r.reason = QStringLiteral("Malade");
        records.insert(r.studentId, r);
    }
    return records;
}

// A one-hour lesson beginning `start` minutes after midnight, always with the same teacher and
// room.
TimetableSlot lesson(int weekday, int start, const char* subject) {
    TimetableSlot s;
    s.classId = QStringLiteral("cls_1");
    s.weekday = weekday;
    s.startMinutes = start;
    s.endMinutes = start + 60;
    s.subjectId = QString::fromLatin1(subject);
    s.teacherId = QStringLiteral("ens_1");
    s.room = QStringLiteral("Salle 3");
    return s;
}

pdf::BuiltDocument timetable(const QDir& dir) {
    std::vector<TimetableSlot> week;
    // Days 1 to 6: odd days step two hours (8 and 10) and teach mat_fr, even days fill every hour
    // from 8 to 11 with mat_ma, so the week mixes taken and free hours.
    for (int day = 1; day <= 6; ++day)
        for (int hour = 8; hour < 12; hour += 1 + day % 2)
            week.push_back(lesson(day, hour * 60, day % 2 ? "mat_fr" : "mat_ma"));
    TeacherModel teacher;
    teacher.id = QStringLiteral("ens_1");
    teacher.lastName = QStringLiteral("Diop");
    teacher.gender = Gender::f;
    return TimetablePdf::build({test::schoolClass()}, schoolWithPictures(dir), false, week,
                               {{.id = "mat_fr", .name = "Français"}, {.id = "mat_ma", .name = "Mathématiques"}},
                               {teacher}, QStringLiteral("CM2 A"));
}

pdf::BuiltDocument official(const QDir& dir, OfficialDocument kind) {
    DocumentParams params;
    params.date = QDate(2024, 11, 5);
    params.reason = QStringLiteral("Rendez-vous médical");
    params.meetingDate = QDate(2024, 11, 12);
    return DocumentsPdf::build(someBalance(), schoolWithPictures(dir), test::schoolClass(), params, test::pupil(),
                               kind);
}

std::vector<Kind> kinds() {
    const QDateTime day(QDate(2024, 11, 5), QTime(8, 0));
    // Each builder runs inside the test with the temporary folder, so pictures are written fresh
    // for each kind. The receipt must stay first, because TheComparisonSeesAMissingPicture takes
    // kinds()[0].
    return {
        {"receipt",
         [](const QDir& dir) {
             return ReceiptPdf::build(someBalance(), schoolWithPictures(dir), test::schoolClass(), std::nullopt,
                                      test::payment(), test::longNamedPupil());
         }},
        {"report card",
         [](const QDir& dir) {
             return ReportCardPdf::build(test::card(12), schoolWithPictures(dir), test::schoolClass(), test::pupil(),
                                         2);
         }},
        {"blank roll call over pages",
         [day](const QDir& dir) {
             return RollCallPdf::build(schoolWithPictures(dir), day, test::schoolClass(), {}, test::pupils(70), {});
         }},
        {"roll call of a day taken",
         [day](const QDir& dir) {
             return RollCallPdf::build(schoolWithPictures(dir), day, test::schoolClass(), someRecords(),
                                       test::pupils(12), {});
         }},
        {"timetable", timetable},
        {"access sheet",
         [](const QDir& dir) {
             return AccessCodePdf::build(accessCode(), schoolWithPictures(dir), test::pupils(3),
                                         QStringLiteral("Ousmane Ŋaari Ɗiallo"));
         }},
        {"certificate", [](const QDir& dir) { return official(dir, OfficialDocument::certificatScolarite); }},
        {"payment certificate", [](const QDir& dir) { return official(dir, OfficialDocument::attestationPaiement); }},
        {"absence ticket", [](const QDir& dir) { return official(dir, OfficialDocument::billetAbsence); }},
        {"convocation", [](const QDir& dir) { return official(dir, OfficialDocument::convocationParent); }},
    };
}

// Every page of the file as poppler draws it.
std::vector<QImage> popplerPages(const QByteArray& bytes, int count) {
    // PdfTools gives the bytes a file path for pdftoppm. `out` must outlive the loop below, since
    // the PNGs are read back from it.
    const test::PdfTools file(bytes);
    QTemporaryDir out;
    // "-r kDpi" puts poppler's pictures at the same scale that printedPage paints at.
    test::PdfTools::run("pdftoppm", {"-png", "-r", QString::number(kDpi), file.path(), out.filePath("page")});
    std::vector<QImage> pages;
    for (int i = 1; i <= count; ++i) {
        // pdftoppm numbers its pictures with as many digits as the last page number takes.
        const QString number = QString::number(i).rightJustified(QString::number(count).size(), QLatin1Char('0'));
        pages.push_back(
            QImage(out.filePath(QStringLiteral("page-%1.png").arg(number))).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

// The page drawn from its layout onto a picture of the same size, at the same scale.
QImage printedPage(const pdf::Pages& pages, int index, QSize pixels) {
    // The image is filled white before painting, so areas the layout leaves empty match poppler's
    // white paper. The target rectangle is the page size in points scaled to kDpi, which matches
    // the pixel size passed in.
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const pdf::Size size = pages.size(index);
    pdf::paintPage(pages, index, painter, QRectF(0, 0, size.width * kDpi / 72, size.height * kDpi / 72));
    return image;
}

// Grey levels of two pages of one size, compared whole and by squares of 24 pixels, so that a missing picture,
// box or line shows even where the rest agrees; the glyphs' own edges, drawn by two engines, the whole page and
// each square bear.
struct Difference {
    // Mean grey difference over all pixels, from 0 to 1.
    double whole = 0;
    // Largest mean grey difference of any one square, from 0 to 1.
    double worstSquare = 0;
};

// Both images must be the same size and 32-bit. Squares at the right and bottom edges are cut
// short, and `count` keeps their mean fair. Each pixel adds |gray(a) − gray(b)| / 255, so black
// over white adds 1, and a square that is half black against white scores 0.5.
Difference compare(const QImage& a, const QImage& b) {
    constexpr int kSquare = 24;
    Difference d;
    double total = 0;
    for (int top = 0; top < a.height(); top += kSquare) {
        for (int left = 0; left < a.width(); left += kSquare) {
            double square = 0;
            int count = 0;
            for (int y = top; y < std::min(top + kSquare, a.height()); ++y) {
                const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
                for (int x = left; x < std::min(left + kSquare, a.width()); ++x) {
                    square += std::abs(qGray(lineA[x]) - qGray(lineB[x])) / 255.0;
                    ++count;
                }
            }
            total += square;
            d.worstSquare = std::max(d.worstSquare, square / count);
        }
    }
    // The summed differences are divided by the pixel count, so a whole of 0.02 means an average
    // grey difference of 2%.
    d.whole = total / (double(a.width()) * a.height());
    return d;
}

// For each kind, the saved file must have as many pages as the layout. Then each page that
// pdf::paintPage paints is compared with pdftoppm's picture of the same page. An ASSERT failure
// ends the whole test at the first mismatch.
TEST(PrintedPages, EveryKindOfDocumentIsPrintedAsItsFileShowsIt) {
    QTemporaryDir dir;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const pdf::BuiltDocument document = kind.build(dir.path());
        const int count = document.pages.count();
        ASSERT_EQ(test::PdfTools(document.bytes).pages(), count);
        const std::vector<QImage> expected = popplerPages(document.bytes, count);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            ASSERT_FALSE(expected[i].isNull());
            const QImage printed = printedPage(document.pages, i, expected[i].size());
            const Difference d = compare(printed, expected[i]);
            // 0.02 leaves room for glyph-edge noise spread over the page. 0.25 per square is the
            // bound that TheComparisonSeesAMissingPicture shows a missing picture crosses.
            EXPECT_LT(d.whole, 0.02);
            EXPECT_LT(d.worstSquare, 0.25);
        }
    }
}

TEST(PrintedPages, TheComparisonSeesAMissingPicture) {
    // The measure's own check: the receipt printed without its pictures is told apart from the file with them.
    QTemporaryDir dir;
    const pdf::BuiltDocument withPictures = kinds()[0].build(dir.path());
    // These are the same receipt inputs as kinds()[0], except that test::school() gives no seal or
    // signature file and a colour text as logo.
    const pdf::BuiltDocument withoutPictures = ReceiptPdf::build(someBalance(), test::school(), test::schoolClass(),
                                                                 std::nullopt, test::payment(), test::longNamedPupil());
    const QImage expected = popplerPages(withPictures.bytes, 1).front();
    ASSERT_FALSE(expected.isNull());
    // The picture-less paint must go past the per-square bound somewhere, while the matching paint
    // stays under it; this shows that 0.25 separates the two cases.
    EXPECT_GT(compare(printedPage(withoutPictures.pages, 0, expected.size()), expected).worstSquare, 0.25);
    EXPECT_LT(compare(printedPage(withPictures.pages, 0, expected.size()), expected).worstSquare, 0.25);
}

}  // namespace
}  // namespace tav
