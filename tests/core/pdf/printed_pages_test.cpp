// The program's own reader of its documents, which prints them where no PDF engine is at hand (Windows): every
// kind of document it writes is drawn as Qt Pdf draws it, and a file it cannot follow is refused whole.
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
#include "platform/pdf_print/pdf_pages.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTemporaryFile>

#if __has_include(<QPdfDocument>)
#include <QPdfDocument>
#define TAV_HAVE_QT_PDF 1
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tav {
namespace {

using pdfprint::PdfPages;

struct Document {
    const char* name;
    std::function<QByteArray(const QDir& pictures)> build;
};

SchoolConfigModel schoolWithPictures(const QDir& dir) {
    SchoolConfigModel config = test::school();
    config.seal = test::pictureFile(dir, "cachet.png", QColor(200, 30, 30, 180), {90, 90});
    config.directorSignature = test::pictureFile(dir, "signature.png", QColor(20, 20, 120), {200, 60});
    config.logo = test::pictureFile(dir, "logo.png", QColor(15, 110, 86), {120, 120});
    return config;
}

using test::payment;

AccessCode accessCode() {
    AccessCode c;
    c.code = QStringLiteral("PAR-7KQ2-M9XD");
    c.role = PortalRole::parent;
    c.academicYear = QStringLiteral("2024-2025");
    c.expiresAt = QDateTime(QDate(2025, 7, 31), QTime(23, 59));
    return c;
}

std::vector<Document> documents() {
    const QDateTime day(QDate(2024, 11, 5), QTime(8, 0));
    return {
        {"receipt",
         [](const QDir& dir) {
             StudentBalance balance;
             balance.registrationDue = 10000;
             balance.monthlyDue = 15000;
             balance.monthlyPaid = 25000;
             return ReceiptPdf::build(balance, schoolWithPictures(dir), test::schoolClass(), std::nullopt, payment(),
                                      test::longNamedPupil());
         }},
        {"report card",
         [](const QDir& dir) {
             return ReportCardPdf::build(test::card(12), schoolWithPictures(dir), test::schoolClass(), test::pupil(),
                                         2);
         }},
        {"roll call over pages",
         [day](const QDir& dir) {
             return RollCallPdf::build(schoolWithPictures(dir), day, test::schoolClass(), {}, test::pupils(70), {});
         }},
        {"timetable",
         [](const QDir& dir) {
             return TimetablePdf::build({test::schoolClass()}, schoolWithPictures(dir), false, {}, {}, {},
                                        QStringLiteral("CM2 A"));
         }},
        {"access sheet",
         [](const QDir& dir) {
             return AccessCodePdf::build(accessCode(), schoolWithPictures(dir), test::pupils(3),
                                         QStringLiteral("Ousmane Ŋaari Ɗiallo"));
         }},
        {"certificate",
         [](const QDir& dir) {
             return DocumentsPdf::build(std::nullopt, schoolWithPictures(dir), test::schoolClass(), {}, test::pupil(),
                                        OfficialDocument::certificatScolarite);
         }},
    };
}

QImage ourPage(const PdfPages& pages, int index, QSize pixels) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_EQ(pages.paint(index, painter, QRectF(QPointF(0, 0), QSizeF(pixels))), QString());
    return image;
}

TEST(PrintedPages, EveryDocumentIsReadWhole) {
    QTemporaryDir dir;
    for (const Document& document : documents()) {
        SCOPED_TRACE(document.name);
        QString error;
        const PdfPages pages = PdfPages::read(document.build(dir.path()), &error);
        EXPECT_EQ(error, QString());
        ASSERT_GE(pages.count(), 1);
        // A4, upright or lying (the timetable).
        const QSizeF size = pages.pageSize(0);
        EXPECT_NEAR(std::min(size.width(), size.height()), 595.28, 0.01);
        EXPECT_NEAR(std::max(size.width(), size.height()), 841.89, 0.01);
    }
}

#ifdef TAV_HAVE_QT_PDF
// Grey levels of two pages of one size, compared whole and by squares of 24 pixels, so that a missing picture,
// box or line shows even where the rest agrees; the two draw Helvetica with different fonts, which the whole
// page and each square bear.
struct Difference {
    double whole = 0;
    double worstSquare = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    constexpr int kSquare = 24;
    Difference d;
    double total = 0;
    for (int top = 0; top < a.height(); top += kSquare) {
        for (int left = 0; left < a.width(); left += kSquare) {
            double square = 0;
            int count = 0;
            for (int y = top; y < std::min(top + kSquare, a.height()); ++y) {
                for (int x = left; x < std::min(left + kSquare, a.width()); ++x) {
                    square += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) / 255.0;
                    ++count;
                }
            }
            total += square;
            d.worstSquare = std::max(d.worstSquare, square / count);
        }
    }
    d.whole = total / (double(a.width()) * a.height());
    return d;
}

TEST(PrintedPages, DrawnAsQtPdfDrawsThem) {
    QTemporaryDir dir;
    for (const Document& document : documents()) {
        const QByteArray bytes = document.build(dir.path());
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(bytes);
        file.close();
        QPdfDocument reference;
        ASSERT_EQ(reference.load(file.fileName()), QPdfDocument::Error::None);
        QString error;
        const PdfPages pages = PdfPages::read(bytes, &error);
        ASSERT_EQ(pages.count(), reference.pageCount()) << document.name;
        for (int i = 0; i < pages.count(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1, page %2").arg(QLatin1String(document.name)).arg(i + 1).toStdString());
            const QSize pixels = (pages.pageSize(i) * 100.0 / 72.0).toSize();
            QImage expected(pixels, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter(&expected).drawImage(0, 0, reference.render(i, pixels));
            const Difference d = compare(ourPage(pages, i, pixels), expected);
            EXPECT_LT(d.whole, 0.02);
            EXPECT_LT(d.worstSquare, 0.25);
        }
    }
}

TEST(PrintedPages, TheComparisonSeesAMissingPicture) {
    // The measure's own check: the receipt drawn without its pictures is told apart from the one with them.
    QTemporaryDir with;
    QTemporaryDir without;
    const QByteArray withPictures = documents()[0].build(with.path());
    StudentBalance balance;
    const QByteArray withoutPictures = ReceiptPdf::build(balance, test::school(), test::schoolClass(), std::nullopt,
                                                         payment(), test::longNamedPupil());
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(withPictures);
    file.close();
    QPdfDocument reference;
    ASSERT_EQ(reference.load(file.fileName()), QPdfDocument::Error::None);
    const PdfPages pages = PdfPages::read(withoutPictures, nullptr);
    const QSize pixels = (pages.pageSize(0) * 100.0 / 72.0).toSize();
    QImage expected(pixels, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, reference.render(0, pixels));
    EXPECT_GT(compare(ourPage(pages, 0, pixels), expected).worstSquare, 0.25);
}
#endif

TEST(PrintedPages, WhatCannotBeFollowedIsRefusedWhole) {
    const QByteArray page =
        "%PDF-1.5\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /MediaBox [0 0 200 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >> "
        "endobj\n5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n";
    const auto withContent = [&page](const QByteArray& content) {
        return page + "4 0 obj << /Length " + QByteArray::number(content.size()) + " >> stream\n" + content +
               "\nendstream endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;  // nullptr: read; empty: refused, whatever the reason
    };
    const std::vector<Case> cases = {
        {"a plain page", withContent("0.2 0.4 0.6 rg 10 10 50 20 re f BT /F1 12 Tf 10 60 Td (\xc9l\xe8ve) Tj ET"),
         nullptr},
        {"not a PDF", "Bonjour", "ce n'est pas un fichier PDF"},
        {"nothing", "", "ce n'est pas un fichier PDF"},
        {"cut short", withContent("0 0 1 rg 10 10 50 20 re f").left(200), ""},
        {"an operation of another writer", withContent("/P0 sh"), "opération « sh » non prise en charge"},
        {"a font of another writer", withContent("BT /F2 12 Tf (a) Tj ET"), "ressource F2 introuvable"},
        {"text outside a text block", withContent("/F1 12 Tf (a) Tj"), "texte hors d'un bloc de texte"},
        {"an operand of the wrong kind", withContent("(a) 10 m"), "opérande numérique attendu"},
        {"an unterminated string", withContent("BT /F1 12 Tf (abc Tj ET"), "chaîne non terminée"},
        {"nested too deep", withContent(QByteArray(100, '[') + " 1 m"), "objets imbriqués trop profondément"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const PdfPages pages = PdfPages::read(c.bytes, &error);
        if (!c.reason) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(pages.count(), 1);
        } else {
            EXPECT_EQ(pages.count(), 0);
            EXPECT_TRUE(error.startsWith(QStringLiteral("Le document PDF n'a pas pu être lu pour l'impression")))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        }
    }
}

}  // namespace
}  // namespace tav
