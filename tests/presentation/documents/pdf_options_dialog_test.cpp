#include "presentation/documents/pdf_options_dialog.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace tav {
namespace {

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) g_warnings << message;
}

// The application's font may be set in pixels (the theme does) or in points: the heading is
// larger than the dialog's text either way, and Qt has nothing to complain about.
TEST(PdfOptionsDialog, TheHeadingStandsAboveTheBodyWhateverUnitTheFontIsSetIn) {
    const QFont before = QApplication::font();
    QFont pixels = before;
    pixels.setPixelSize(14);
    QFont points = before;
    points.setPointSizeF(10.5);
    for (const QFont& font : {pixels, points}) {
        QApplication::setFont(font);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        PdfOptionsDialog dialog(QStringLiteral("Reçu REC-2024-0042"), QStringLiteral("Recus"));
        qInstallMessageHandler(previous);

        const auto* heading = dialog.findChild<QLabel*>(QStringLiteral("pdfOptionsTitle"));
        ASSERT_TRUE(heading);
        EXPECT_TRUE(heading->font().bold());
        const double body = QFontInfo(dialog.font()).pointSizeF();
        EXPECT_GT(QFontInfo(heading->font()).pointSizeF() / body, 1.1) << font.toString().toStdString();
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }
    QApplication::setFont(before);
}

}  // namespace
}  // namespace tav
